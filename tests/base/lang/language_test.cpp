// The interface language: which languages the data folder offers, loading and
// switching them, and the stored choice.
#include "base/text/analysis_text_table.h"
#include "base/lang/language.h"
#include "base/settings/reg_location.h"
#include "base/settings/stored_settings.h"
#include "tests/support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The build tree's data folder, where the build puts the languages.
const QString kBuiltGerman = QStringLiteral(PW_BUILD_SHARE_DIR "/lang/pagewright_de.qm");

// A data folder of the test's own, named by PAGEWRIGHT_DATA_DIR.
class LanguageFolder : public ::testing::Test {
protected:
    // Points the data folder at an empty temporary one with a lang subfolder, saving the
    // variable's old value first.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("lang"));
        saved_ = qgetenv("PAGEWRIGHT_DATA_DIR");
        qputenv("PAGEWRIGHT_DATA_DIR", dir_.path().toUtf8());
    }
    void TearDown() override
    {
        // English is loaded back first so that a language a test switched to does not carry into
        // later tests; a null saved value means the variable was unset.
        LoadInterfaceLanguage(ENGLISH_LANGUAGE);
        if (saved_.isNull())
            qunsetenv("PAGEWRIGHT_DATA_DIR");
        else
            qputenv("PAGEWRIGHT_DATA_DIR", saved_);
    }
    // Copies a file into the lang folder under the given name, by default the German build output,
    // so a file named for French may hold German texts.
    void Add(const QString &name, const QString &from = kBuiltGerman)
    {
        ASSERT_TRUE(QFile::copy(from, dir_.path() + "/lang/" + name)) << name.toStdString();
    }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST(LanguageFileNames, NameComesFromTheLanguageCode)
{
    struct TCase {
        const char *file;
        const char *name;
    };
    // The language code after the underscore gives the name, and a region such as BR is ignored;
    // an empty or unknown code, another extension or another prefix gives an empty name.
    for (const TCase &c : {TCase{"pagewright_de.qm", "German"}, TCase{"pagewright_fr.qm", "French"},
                           TCase{"pagewright_pt_BR.qm", "Portuguese"}, TCase{"pagewright_.qm", ""},
                           TCase{"pagewright_de.ts", ""}, TCase{"other_de.qm", ""},
                           TCase{"pagewright_xx.qm", ""}})
        EXPECT_EQ(Language_Name_Of_File(c.file), QString(c.name)) << c.file;
}

TEST_F(LanguageFolder, AvailableLanguagesAreEnglishAndTheFilesPresent)
{
    EXPECT_EQ(AvailableLanguages(), QStringList{"English"});
    Add("pagewright_fr.qm");
    Add("pagewright_de.qm");
    Add("notes.qm");
    // notes.qm does not follow the file name pattern and is ignored, and English, which needs no
    // file, comes first.
    EXPECT_EQ(AvailableLanguages(), (QStringList{"English", "French", "German"}));
    // The name is matched regardless of case; English and unknown names have no file.
    EXPECT_EQ(Language_File("german"), dir_.path() + "/lang/pagewright_de.qm");
    EXPECT_TRUE(Language_File("English").isEmpty());
    EXPECT_TRUE(Language_File("Italian").isEmpty());
}

TEST_F(LanguageFolder, LoadingSwitchesTheNamedTextsAndEnglishUnloads)
{
    Add("pagewright_de.qm");
    const QString english = AnalysisText(TAnalysisText::strValidation_Valid);
    EXPECT_EQ(english, "No errors");

    ASSERT_TRUE(LoadInterfaceLanguage("German"));
    EXPECT_EQ(CurrentInterfaceLanguage(), "German");
    EXPECT_EQ(AnalysisText(TAnalysisText::strValidation_Valid), "Keine Fehler");
    // Another thread keeps texts of its own and sees the same language.
    QString onThread;
    // The worker thread looks up a different text, which must also come out German.
    std::unique_ptr<QThread> thread(
        QThread::create([&] { onThread = AnalysisText(TAnalysisText::strValidation_Fail); }));
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    EXPECT_EQ(onThread, "Seite nicht gefunden");

    // Loading the same language again replaces the translator, it does not stack.
    ASSERT_TRUE(LoadInterfaceLanguage("German"));
    // An empty name is expected to load English.
    ASSERT_TRUE(LoadInterfaceLanguage(""));
    EXPECT_EQ(CurrentInterfaceLanguage(), "English");
    EXPECT_EQ(AnalysisText(TAnalysisText::strValidation_Valid), english);
}

TEST_F(LanguageFolder, UnknownOrBrokenLanguageKeepsTheLanguageInEffect)
{
    Add("pagewright_de.qm");
    QFile broken(dir_.path() + "/lang/pagewright_fr.qm");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation file");
    broken.close();

    ASSERT_TRUE(LoadInterfaceLanguage("German"));
    // Neither an unknown name nor a file that is not a valid translation may replace the German
    // already loaded.
    EXPECT_FALSE(LoadInterfaceLanguage("Klingon"));
    EXPECT_FALSE(LoadInterfaceLanguage("French"));
    EXPECT_EQ(CurrentInterfaceLanguage(), "German");
    EXPECT_EQ(AnalysisText(TAnalysisText::strValidation_Valid), "Keine Fehler");
}

TEST(StoredLanguage, ReadFromTheRootOfTheSettingsStore)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The settings store points at a fresh temporary folder, so nothing is stored at first and the
    // default English comes back.
    const TSettingsStoreAt storeAt(config.path());

    EXPECT_EQ(StoredInterfaceLanguage(), "English");
    {
        // Each QSettings lives only inside its braces and writes its values to the file when
        // destroyed, before the next read.
        QSettings store(Settings_File_Name(), QSettings::IniFormat); // as an older build wrote it
        // The language is not a value of the "Settings" group.
        store.setValue("Settings/InterfaceLanguage", "French");
        // An empty value at the root also reads as English.
        store.setValue("InterfaceLanguage", "");
    }
    EXPECT_EQ(StoredInterfaceLanguage(), "English");
    {
        QSettings store(Settings_File_Name(), QSettings::IniFormat);
        store.setValue("InterfaceLanguage", "German");
    }
    EXPECT_EQ(StoredInterfaceLanguage(), "German");
}

} // namespace

namespace {

TEST(StartLanguage, FirstStartFollowsTheLocaleVariablesInTheirOrder)
{
    // Only English and German are available, so every case resolves to one of them.
    const QStringList available{"English", "German"};
    struct TCase {
        const char *language, *lcAll, *lcMessages, *lang; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char *expected;
    };
    for (const TCase &c : {
             // LANGUAGE is a colon-separated list tried in order, but only when the locale is not
             // C. Otherwise LC_ALL, then LC_MESSAGES, then LANG decide, ignoring region, encoding
             // and modifier. An unavailable or missing language gives English.
             TCase{"", "", "", "de_DE.UTF-8", "German"},
             TCase{"", "", "", "de_AT.UTF-8@euro", "German"},
             TCase{"", "", "", "en_GB.UTF-8", "English"},
             TCase{"", "", "", "", "English"},
             TCase{"", "", "", "fr_FR.UTF-8", "English"}, // no French file
             TCase{"fr:de", "", "", "fr_FR.UTF-8", "German"}, // the first one there is
             TCase{"de", "", "", "C.UTF-8", "English"},       // LANGUAGE does not count under C
             TCase{"", "en_US.UTF-8", "", "de_DE.UTF-8", "English"}, // LC_ALL before LANG
             TCase{"", "", "de_CH.UTF-8", "en_US.UTF-8", "German"}, // LC_MESSAGES before LANG
             TCase{"en:de", "", "", "de_DE.UTF-8", "English"},
             TCase{"", "POSIX", "", "de_DE.UTF-8", "English"},
         })
        EXPECT_EQ(Language_From_Locale_Variables(c.language, c.lcAll, c.lcMessages, c.lang, available),
                  QLatin1String(c.expected))
            << c.language << "|" << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

TEST(StartLanguage, AStoredChoiceWinsOverTheLocale)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const TSettingsStoreAt storeAt(config.path());
    // LANG and LC_ALL are saved and restored at the end; LC_ALL is unset so that LANG decides.
    const QByteArray saved = qgetenv("LANG");
    const QByteArray savedAll = qgetenv("LC_ALL");
    qputenv("LANG", "de_DE.UTF-8");
    qunsetenv("LC_ALL");
    // With nothing stored the choice is empty, unlike StoredInterfaceLanguage, which reports
    // English, so the start follows the locale.
    EXPECT_EQ(StoredInterfaceLanguageChoice(), "");
    EXPECT_EQ(Start_Interface_Language(StoredInterfaceLanguageChoice()), "German");
    {
        QSettings store(Settings_File_Name(), QSettings::IniFormat);
        store.setValue("InterfaceLanguage", "English");
    }
    // A stored English wins even though LANG names German.
    EXPECT_EQ(Start_Interface_Language(StoredInterfaceLanguageChoice()), "English");
    if (saved.isNull())
        qunsetenv("LANG");
    else
        qputenv("LANG", saved);
    if (!savedAll.isNull())
        qputenv("LC_ALL", savedAll);
}

TEST(StartLanguage, TheListNamesEachLanguageInItself)
{
    EXPECT_EQ(Native_Language_Name("German"), "Deutsch");
    EXPECT_EQ(Native_Language_Name("English"), "English");
    EXPECT_EQ(Native_Language_Name("French"), QString::fromUtf8("Français"));
    // A name with no known native form comes back unchanged.
    EXPECT_EQ(Native_Language_Name("Klingon-ish"), "Klingon-ish");
}

} // namespace
