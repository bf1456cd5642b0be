#pragma once
// The settings store's file format, read and written by this one codec: the
// INI format of QSettings, so that files written by QSettings (and by every
// build of the programs) read unchanged, and QSettings reads what this writes.
//
// Keys name values from the store's root, groups joined by "/"
// ("Settings/url", "InterfaceLanguage"). In the file the first group is the
// section ("[Settings]"; values of the root stand under "[General]") and the
// rest is the key, "/" written as "\" and every character but ASCII letters,
// digits, "-", "_" and "." as %XX or %UXXXX. Sections and keys are told apart
// by letter case, as QSettings does on Linux.
//
// Values: a string as it is, with C-style escapes for control characters,
// quotes and backslashes, in double quotes when it holds ";", "," or "=" or
// starts or ends with a blank, with a leading "@" doubled, and as
// "@String(...)" when it holds a NUL; a byte array as "@ByteArray(...)" of its
// Latin-1 text with \x escapes beyond ASCII; a number as its decimal text
// (it reads back as that text). Values of kinds the programs never store
// (QSettings' "@Variant(...)", "@DateTime(...)", "@Rect(...)", "@Size(...)"
// and "@Point(...)") read as no value.
//
// The file is read through the INI module (base/ini/ini_document.h), whose
// lines this codec interprets, and changed line by line through it: every line
// a change does not name keeps its bytes. One line holds one value: the two
// ways QSettings lets a hand-edited value run on into the next line (a
// backslash at the line's end, a line end inside quotes) are not followed;
// QSettings never writes either.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

class TIniDocument;

// A key's or a section name's text in the file, and back.
QString Settings_Key_Text(QStringView key);
QString Settings_Key_From_Text(QStringView text);

// The text after "=" that stores a string and a byte array.
QString Settings_String_Text(const QString &value);
QString Settings_Bytes_Text(const QByteArray &value);
// The value the text after "=" holds, as QSettings reads it: a QString, a
// QByteArray, a QStringList or QVariantList (text with "," outside quotes),
// or an invalid QVariant (see above). Any text is safe to give.
QVariant Settings_Value_From_Text(QStringView text);

// The store's values as one read of its file found them. Where a key stands
// more than once, the last one counts, as for QSettings.
class TSettingsValues {
public:
    TSettingsValues() = default; // an empty store
    explicit TSettingsValues(const TIniDocument &document);

    bool Contains(const QString &key) const { return m_texts.contains(key); }
    QVariant Value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // Whether any value lies in the group or in a subgroup of it.
    bool ContainsGroup(const QString &group) const;
    // Every key, sorted.
    QList<QString> Keys() const { return m_texts.keys(); }

private:
    QMap<QString, QString> m_texts; // key -> the text after "=", decoded when asked for
};

// Changes of the store, applied to its file's lines in the order given.
class TSettingsChanges {
public:
    void SetString(const QString &key, const QString &value);
    void SetBytes(const QString &key, const QByteArray &value);
    void SetNumber(const QString &key, qint64 value);
    void Remove(const QString &key);
    // Removes every value of the group and of its subgroups.
    void RemoveGroup(const QString &group);
    bool IsEmpty() const { return m_changes.isEmpty(); }

    // A value set replaces the line a read takes it from, in place, and drops
    // every other line of that key; a new key goes at the end of its section's
    // values (a new section at the end of the file).
    void ApplyTo(TIniDocument &document) const;

private:
    struct Change {
        QString Key;
        std::optional<QString> Text; // as written after "="; none: removed
        bool Group = false;
    };
    QList<Change> m_changes;
};
