#pragma once
// The interface language (QtCore only).
//
// A language is a Qt translation file in the data folder's lang/ folder named
// "pagewright_" + its ISO 639 code + ".qm" ("pagewright_de.qm"), built from
// share/lang/pagewright_<code>.ts. Its name is QLocale's English name of the
// code's language ("German"), the name the stored value "InterfaceLanguage"
// holds. English is compiled in and always available; an absent or empty
// stored value means English.
//
// A program loads the stored language once at start-up, after creating its
// application object:
//
//     QCoreApplication app(argc, argv);
//     LoadInterfaceLanguage(StoredInterfaceLanguage()); // base/settings/stored_settings.h
//
// Every named text (base/text/named_text.h) then reads the loaded language.
#include <QLocale>
#include <QString>
#include <QStringList>

inline constexpr char ENGLISH_LANGUAGE[] = "English";

// "English" first, then the name of every language file in lang/ (sorted).
QStringList AvailableLanguages();

// The language file of `name` (compared without regard to letter case); empty
// for English and for a name no file carries.
QString Language_File(const QString &name);

// The language name of a language file name ("pagewright_de.qm" -> "German");
// empty when the name is not one of a language file.
QString Language_Name_Of_File(const QString &fileName);

// Makes `name` the interface language: removes the translator loaded before
// and installs the language's one ("English" or empty: none). Returns false,
// keeping the language as it was, when `name` is neither English nor an
// available language, or its file does not load. Needs the application
// object; call it on the thread that runs it.
bool LoadInterfaceLanguage(const QString &name);

// The name of the language in effect ("English" until another is loaded).
QString CurrentInterfaceLanguage();

// The conventions that go with the interface language (decimal mark, date
// order): German for German, US English for English, so that a page never
// mixes the language of its words with another country's numbers.
QLocale Interface_Locale();

// The ISO 639 code of the interface language ("en", "de"), for <html lang>.
QString Interface_Language_Code();

// The language a language name is written in itself ("German" -> "Deutsch"),
// as the language list shows it; `name` itself for a name no locale knows.
QString Native_Language_Name(const QString &name);

// The first of the user's locale variables, in the order the C library reads
// them for messages (`language` = LANGUAGE, a colon-separated list; `lcAll` =
// LC_ALL; `lcMessages` = LC_MESSAGES; `lang` = LANG), that names one of `available` (language names as AvailableLanguages
// gives them); "English" when none does. "C" and "POSIX" mean English.
QString Language_From_Locale_Variables(const QString &language, const QString &lcAll,
                                       const QString &lcMessages, const QString &lang,
                                       const QStringList &available);

// The interface language a program starts with: the stored choice, or on a
// first start (no choice stored, `storedChoice` empty) the one the user's
// locale variables name.
QString Start_Interface_Language(const QString &storedChoice);
