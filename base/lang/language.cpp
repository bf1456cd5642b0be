/*
 * Finds the interface translations in the application's lang folder and maps their file names to
 * English language names through QLocale. It installs the chosen one into the application together
 * with Qt's own qtbase translation for that language. A single process-wide TLoadedLanguage,
 * guarded by its mutex, owns the installed translators and the current name. LoadInterfaceLanguage
 * replaces both translators and then calls Named_Texts_Changed. At start, Start_Interface_Language
 * takes a stored choice or else derives one from the locale environment variables, limited to
 * languages whose files exist; English needs no file.
 */
#include "base/lang/language.h"

#include "base/text/named_text.h"
#include "base/files/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace {

constexpr char FILE_PREFIX[] = "pagewright_";
constexpr char FILE_SUFFIX[] = ".qm";

// The installed translators and the current name; name stays English while no translator is
// loaded. unique_ptr ownership deletes a translator once it is replaced.
struct TLoadedLanguage {
    QMutex lock;
    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<QTranslator> qtTexts; // Qt's own: dialog buttons, file dialogs
    QString name = QString::fromLatin1(ENGLISH_LANGUAGE);
};

TLoadedLanguage &Loaded()
{
    // A function-local static is built on first use, and its initialisation is thread-safe under
    // C++11 rules.
    static TLoadedLanguage loaded;
    return loaded;
}

QString Language_Folder()
{
    return Get_Application_Path() + QStringLiteral("lang/");
}

QStringList Language_Files()
{
    // Only regular files matching prefix*suffix, sorted by name; entries that name no known
    // language are dropped later by Language_Name_Of_File.
    return QDir(Language_Folder())
        .entryList({QLatin1String(FILE_PREFIX) + QLatin1Char('*') + QLatin1String(FILE_SUFFIX)}, QDir::Files,
                   QDir::Name);
}

bool Is_English(const QString &name)
{
    // An empty name counts as English, so an empty choice loads no translation.
    return name.isEmpty() || name.compare(QLatin1String(ENGLISH_LANGUAGE), Qt::CaseInsensitive) == 0;
}

} // namespace

QString Language_Name_Of_File(const QString &fileName)
{
    if (!fileName.startsWith(QLatin1String(FILE_PREFIX)) || !fileName.endsWith(QLatin1String(FILE_SUFFIX)))
        return QString();
    // The code lies between prefix and suffix; sizeof counts the terminating zero, hence the -1s.
    // For example, prefix + "de" + ".qm" gives "de".
    const QString code = fileName.mid(qsizetype(sizeof FILE_PREFIX - 1),
                                      fileName.size() - qsizetype(sizeof FILE_PREFIX - 1)
                                          - qsizetype(sizeof FILE_SUFFIX - 1));
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not know.
    if (code.isEmpty() || locale.language() == QLocale::C)
        return QString();
    // The English name of the language, e.g. "German" for both "de" and "de_AT", so two files of
    // one language give one name.
    return QLocale::languageToString(locale.language());
}

QStringList AvailableLanguages()
{
    QStringList names;
    for (const QString &file : Language_Files()) {
        const QString name = Language_Name_Of_File(file);
        // Duplicates appear once, and English files are skipped because English is prepended after
        // sorting.
        if (!name.isEmpty() && !Is_English(name) && !names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    names.prepend(QString::fromLatin1(ENGLISH_LANGUAGE));
    return names;
}

QString Language_File(const QString &name)
{
    if (Is_English(name))
        return QString();
    for (const QString &file : Language_Files()) {
        // The first file in name order whose language matches wins.
        if (Language_Name_Of_File(file).compare(name, Qt::CaseInsensitive) == 0)
            return Language_Folder() + file;
    }
    return QString();
}

bool LoadInterfaceLanguage(const QString &name)
{
    TLoadedLanguage &loaded = Loaded();
    std::unique_ptr<QTranslator> translator;
    QString newName = QString::fromLatin1(ENGLISH_LANGUAGE);
    if (!Is_English(name)) {
        const QString file = Language_File(name);
        // Each failure returns before the lock is taken, leaving the loaded language untouched.
        if (file.isEmpty())
            return false;
        translator = std::make_unique<QTranslator>();
        if (!translator->load(file))
            return false;
        // The stored name comes from the file, so a choice given in other letter case is kept in
        // the file's spelling.
        newName = Language_Name_Of_File(QDir(file).dirName());
    }

    // Qt's own texts in the same language where the system has them (the
    // buttons of message boxes and dialogs); without them they stay English.
    std::unique_ptr<QTranslator> qtTexts;
    if (translator) {
        qtTexts = std::make_unique<QTranslator>();
        // Looks for a qtbase translation for the translator's locale in Qt's translations folder;
        // when none loads, Qt's texts stay English and the load still succeeds.
        if (!qtTexts->load(QLocale(translator->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qtTexts.reset();
    }

    QMutexLocker locker(&loaded.lock);
    // The new translator is installed before the old ones are removed; if installing fails, the
    // old state stays and false is returned.
    if (translator && !QCoreApplication::installTranslator(translator.get()))
        return false;
    if (loaded.translator)
        QCoreApplication::removeTranslator(loaded.translator.get());
    if (loaded.qtTexts)
        QCoreApplication::removeTranslator(loaded.qtTexts.get());
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());
    loaded.translator = std::move(translator);
    loaded.qtTexts = std::move(qtTexts);
    loaded.name = newName;
    // Listeners are told only after the name and both translators are updated.
    Named_Texts_Changed();
    return true;
}

QString CurrentInterfaceLanguage()
{
    TLoadedLanguage &loaded = Loaded();
    QMutexLocker locker(&loaded.lock);
    return loaded.name;
}

QLocale Interface_Locale()
{
    TLoadedLanguage &loaded = Loaded();
    QMutexLocker locker(&loaded.lock);
    // A translator that records no language falls back to US English, as English itself does.
    if (loaded.translator && !loaded.translator->language().isEmpty())
        return QLocale(loaded.translator->language());
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString Interface_Language_Code()
{
    // With no "_" in the name, indexOf gives -1 and left(-1) returns the whole name.
    const QString name = Interface_Locale().name(); // "de_DE"
    return name.left(name.indexOf(QLatin1Char('_')));
}

QString Native_Language_Name(const QString &name)
{
    if (Is_English(name))
        return QString::fromLatin1(ENGLISH_LANGUAGE);
    // Walks every QLocale language, comparing the English name given.
    for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
        const auto id = QLocale::Language(language);
        if (QLocale::languageToString(id).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString native = QLocale(id).nativeLanguageName();
        if (native.isEmpty())
            return name;
        // native is not empty here, so its first character exists.
        native[0] = native[0].toUpper(); // some languages write their names in lower case
        return native;
    }
    return name;
}

QString Language_From_Locale_Variables(const QString &language, const QString &lcAll,
                                       const QString &lcMessages, const QString &lang,
                                       const QStringList &available)
{
    // LANGUAGE counts only where the locale is not "C" (as in gettext).
    QStringList candidates;
    // The first of LC_ALL, LC_MESSAGES and LANG that is set is the locale.
    const QString locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    const bool plain = locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C."))
                       || locale == QLatin1String("POSIX");
    // For example, LANGUAGE "fr:de" with LANG "de_DE.UTF-8" tries fr, de, then de_DE.UTF-8; with
    // LANG "C" only the locale is tried.
    if (!plain)
        candidates << language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    candidates << locale;
    for (const QString &candidate : candidates) {
        // "de_AT.UTF-8@euro" -> "de"
        QString code = candidate;
        // Each stop cuts at its first occurrence: "de_AT.UTF-8@euro" becomes "de_AT" at '.', then
        // "de" at '_'.
        for (const char stop : {'.', '@', '_', '-'}) {
            const qsizetype at = code.indexOf(QLatin1Char(stop));
            if (at >= 0)
                code.truncate(at);
        }
        if (code.isEmpty() || code == QLatin1String("C") || code == QLatin1String("POSIX"))
            continue;
        const QLocale::Language named = QLocale::codeToLanguage(code);
        if (named == QLocale::AnyLanguage || named == QLocale::C)
            continue;
        // English is returned even without a file, since it needs none.
        if (named == QLocale::English)
            return QString::fromLatin1(ENGLISH_LANGUAGE);
        const QString name = QLocale::languageToString(named);
        // A language without a file is passed over for the next candidate.
        for (const QString &known : available)
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return known;
    }
    return QString::fromLatin1(ENGLISH_LANGUAGE);
}

QString Start_Interface_Language(const QString &storedChoice)
{
    // A stored choice is returned as stored, not checked against AvailableLanguages;
    // LoadInterfaceLanguage returns false for a name with no file.
    if (!storedChoice.trimmed().isEmpty())
        return storedChoice;
    return Language_From_Locale_Variables(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                                          qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"),
                                          AvailableLanguages());
}
