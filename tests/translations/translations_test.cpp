// The translations against the text tables: every language file translates
// every named text, keeps its markup and placeholders, and knows no id that
// the program does not have. And a report written in German reads German.
#include "base/text/analysis_text_table.h"
#include "base/lang/language.h"
#include "engine/report/report_builder.h"
#include "engine/report/report_numbers.h"
#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/history/history_text_table.h"
#include "engine/project/project_text_table.h"
#include "programs/pagewright/main_text_table.h"
#include "programs/tray/tray_text_table.h"
#include "engine/notify/notify_text_table.h"
#include "ui/about/about_text_table.h"
#include "ui/dialogs/dialog_text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

namespace {

// Source and translation of one message read from a .ts file.
struct TTranslation {
    QString source;
    QString translation;
};

// id -> source and translation of one .ts file; duplicates are reported.
std::map<QString, TTranslation> ReadTs(const QString &path, QStringList &problems)
{
    std::map<QString, TTranslation> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems << "cannot read " + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString id;
    TTranslation current;
    // State carries from element to element: id and current are reset at a message's start tag and
    // stored at its end tag.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            id = xml.attributes().value("id").toString();
            current = {};
        } else if (xml.isStartElement() && xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"translation") {
            // An unfinished translation is reported, but its text is still read and checked like
            // any other.
            if (xml.attributes().value("type") == u"unfinished")
                problems << id + ": translation unfinished";
            current.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"message") {
            // An absent id attribute reads as empty and is reported the same way.
            if (id.isEmpty())
                problems << "a message without an id: " + current.source;
            else if (!messages.emplace(id, current).second)
                problems << id + ": translated twice";
        }
    }
    // A parse error ends the loop at the broken spot; the messages read before it are still
    // returned.
    if (xml.hasError())
        problems << path + ": " + xml.errorString();
    return messages;
}

// What a translation must keep: the HTML tags in order, the entities, the
// numbered placeholders and template references, and the outer blanks.
QStringList Markup(const QString &text)
{
    // tags collects HTML tags and {$...} and {%...%} template references in the order they appear,
    // so a translation must keep that order.
    static const QRegularExpression tags(QStringLiteral(R"(<[^>]*>|\{\$[^}]*\}|\{%[^%]*%\})"));
    // counted collects %N placeholders and entities such as &amp; or &#169;. They are sorted
    // below, so a translator may reorder them.
    static const QRegularExpression counted(QStringLiteral(R"(%\d+|&#?\w+;)"));
    QStringList kept;
    for (auto m = tags.globalMatch(text); m.hasNext();)
        kept << m.next().captured();
    QStringList unordered;
    for (auto m = counted.globalMatch(text); m.hasNext();)
        unordered << m.next().captured();
    unordered.sort();
    // lead is the count of leading blanks: 0 when trimming removes nothing, otherwise where the
    // trimmed text starts. Example: "  ab " gives lead 2 and outer "[  | ]".
    const qsizetype lead = text.size() - text.trimmed().size() == 0 ? 0 : text.indexOf(text.trimmed());
    const QString outer = QStringLiteral("[%1|%2]").arg(text.left(lead), text.mid(lead + text.trimmed().size()));
    // The "--" marker splits the ordered part from the sorted part, so comparing two lists
    // compares each part on its own.
    return kept + QStringList{QStringLiteral("--")} + unordered + QStringList{outer};
}

// Every subsystem's table of named texts.
std::vector<std::span<const TNamedText>> Text_Tables()
{
    return {Analysis_Text_Table(), Report_Text_Table(), History_Text_Table(),
            Project_Text_Table(),  About_Text_Table(),  Dialog_Text_Table(),
            Main_Text_Table(),     Tray_Text_Table(),     Notify_Text_Table()};
}

QString EntryFor(const TNamedText &text)
{
    // Escaped so that the English text can be pasted into the .ts XML as it stands.
    QString english = QString::fromUtf8(text.English).toHtmlEscaped();
    // A ready-to-paste message with "..." in place of the translation, gathered into the failure
    // message.
    return QStringLiteral("    <message id=\"%1\">\n        <source>%2</source>\n"
                          "        <translation>...</translation>\n    </message>\n")
        .arg(QLatin1String(text.Id), english);
}

TEST(Translations, EveryLanguageFileTranslatesEveryNamedTextAndNothingElse)
{
    std::map<QString, QString> english; // every id of every table
    QStringList problems;
    for (const auto &table : Text_Tables()) {
        for (const TNamedText &text : table) {
            // emplace keeps the first English text for an id. A second table with the same id and
            // the same text adds nothing, and a different text is a problem.
            const auto [it, added] = english.emplace(QLatin1String(text.Id), QString::fromUtf8(text.English));
            // A text two subsystems both show ("Keyword") is one translation.
            if (!added && it->second != QString::fromUtf8(text.English))
                problems << it->first + ": in two text tables with different English texts";
        }
    }
    // Fails at once when 90 or fewer ids were collected.
    ASSERT_GT(english.size(), 90u);

    // Every file matching pagewright_*.ts in PW_LANG_SOURCE_DIR is checked, and the German one
    // must be among them.
    const QStringList files = QDir(PW_LANG_SOURCE_DIR).entryList({"pagewright_*.ts"}, QDir::Files);
    ASSERT_TRUE(files.contains("pagewright_de.ts"));
    for (const QString &name : files) {
        const std::map<QString, TTranslation> ts = ReadTs(QStringLiteral(PW_LANG_SOURCE_DIR "/") + name, problems);
        QString missing;
        // Walks the tables rather than the id map, so all missing texts of one file are gathered
        // into a single problem.
        for (const auto &table : Text_Tables())
            for (const TNamedText &text : table)
                if (!ts.count(QLatin1String(text.Id)))
                    missing += EntryFor(text);
        if (!missing.isEmpty())
            problems << name + " lacks these texts; translate and add them:\n" + missing;
        for (const auto &[id, message] : ts) {
            const auto known = english.find(id);
            if (known == english.end()) {
                problems << name + ": " + id + " is no named text of the program";
                continue;
            }
            // The stored source must equal the current English exactly, so any change to an
            // English text flags it in each language until the source is copied over.
            if (message.source != known->second)
                problems << name + ": " + id + ": the English text changed; check the translation and copy the "
                                                   "new source: " + known->second;
            // Only a blank translation skips the markup check; for all others, the Markup lists of
            // translation and English must be equal.
            if (message.translation.trimmed().isEmpty())
                problems << name + ": " + id + ": empty translation";
            else if (Markup(message.translation) != Markup(known->second))
                problems << name + ": " + id + ": markup or placeholders differ: "
                                + Markup(message.translation).join(' ') + " vs " + Markup(known->second).join(' ');
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

TEST(Translations, MarkupCheckSeesWhatATranslatorCanBreak)
{
    const QString english = "<b>Note:</b> %1 of %2 &amp; more ";
    // %2 and %1 swap places, but their sorted part of Markup stays the same.
    EXPECT_EQ(Markup("<b>Hinweis:</b> %2 von %1 &amp; mehr "), Markup(english)); // reordered placeholders are fine
    // In turn: a bare &, a lost </b>, a dropped %2, a lost trailing blank, and <i> in place of
    // <b>.
    for (const char *broken : {"<b>Hinweis:</b> %1 von %2 & mehr ", "<b>Hinweis: %1 von %2 &amp; mehr ",
                               "<b>Hinweis:</b> %1 von &amp; mehr ", "<b>Hinweis:</b> %1 von %2 &amp; mehr",
                               "<i>Hinweis:</i> %1 von %2 &amp; mehr "})
        EXPECT_NE(Markup(broken), Markup(english)) << broken;
}

// A complete report with the shipped templates while German is loaded.
class GermanReport : public ::testing::Test {
protected:
    // Puts English back after each test, so that a failed assertion does not leave German loaded
    // for later tests.
    void TearDown() override { LoadInterfaceLanguage(ENGLISH_LANGUAGE); }

    QString FullReport()
    {
        clAnalyse_Result result;
        result.Add_Page();
        // Fills each page Add_Page created; reading Keywords[0] relies on a new page having at
        // least one keyword entry.
        for (const auto &page : result.Page) {
            page->wsURL = QStringLiteral("http://www.example.com/");
            page->wsBody = QStringLiteral("seo tools for everyone");
            page->Validation = {TValidationResult::Valid};
            page->Keywords[0]->wsKeyword = QStringLiteral("seo");
            page->Keywords[0]->wsColor = QStringLiteral("#FF0000");
        }
        EXPECT_TRUE(work.isValid());
        TReportEnvironment environment;
        environment.ApplicationPath = QStringLiteral(PW_SHARE_DIR "/");
        environment.WorkingDirectory = work.path();
        // A fixed year keeps the report from depending on the date of the run.
        environment.Year = 2026;
        // Generate_Report returns the name of the file it wrote, which is then read back whole.
        QFile file(Generate_Report(result, environment, Report_Section_Builders()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir work;
};

TEST_F(GermanReport, CarriesGermanTextsWhereverATextIsNamed)
{
    ASSERT_TRUE(AvailableLanguages().contains("German"));
    ASSERT_TRUE(LoadInterfaceLanguage("German"));
    const QString report = FullReport();
    // Titles, table labels, check values, suggestions and the footer.
    for (const char *german : {"Optimierungsbericht", "Qualität und Leistung", "Keyword-Dichte-Analyse",
                               "Verbesserungsvorschläge", "Keine Fehler", "Ergänzen Sie Text",
                               "Bericht erstellt mit", "0 Wörter", "Technische Prüfungen", "Lesbarkeit",
                               "<html lang=\"de\">", "k. A.", "META-Beschreibung</td>"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(german))) << german;
    // The English texts must be absent too. " words" has a leading blank, so it tests for the
    // English word after a number.
    for (const char *english : {"Optimization Report", "Quality and Performance", "Suggestions for improvement",
                                "No errors", "Add more text", "Report created with", " words", "Technical checks",
                                "Readability", "N/A", "META description</td>", "lang=\"en\""})
        EXPECT_FALSE(report.contains(QLatin1String(english))) << english;

    // The same report again after switching back shows that the switch works both ways.
    ASSERT_TRUE(LoadInterfaceLanguage(ENGLISH_LANGUAGE));
    const QString english = FullReport();
    EXPECT_TRUE(english.contains("Optimization Report"));
    EXPECT_TRUE(english.contains("<html lang=\"en\">"));
    EXPECT_FALSE(english.contains("Optimierungsbericht"));
}

// The conventions and Qt's own texts follow the interface language, so a
// German screen shows German numbers and German dialog buttons.
TEST_F(GermanReport, DecimalMarkDatesAndQtsOwnButtonsFollowTheLanguage)
{
    ASSERT_TRUE(LoadInterfaceLanguage("German"));
    // The decimal mark follows the interface language, and Remove_Zero then writes 2.5 as "2,5".
    EXPECT_EQ(User_Decimal_Separator(), QLatin1Char(','));
    EXPECT_EQ(Remove_Zero(2.5, User_Decimal_Separator()), "2,5");
    EXPECT_EQ(Interface_Language_Code(), "de");
    EXPECT_TRUE(Interface_Locale().dateFormat(QLocale::ShortFormat).startsWith("dd.MM."));
    // "Abbrechen" comes from Qt's own QPlatformTheme context, so loading German must load Qt's
    // translations as well.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    ASSERT_TRUE(LoadInterfaceLanguage(ENGLISH_LANGUAGE));
    EXPECT_EQ(User_Decimal_Separator(), QLatin1Char('.'));
    EXPECT_EQ(Interface_Language_Code(), "en");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

} // namespace
