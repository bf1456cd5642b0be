#pragma once
// Changing the settings store. Every write goes through the one locked,
// atomic INI update (base/ini/ini_file.h) on the store's file, line by
// line: only the values named change, every other line keeps its bytes, and
// a full disk or a read-only folder leaves the file exactly as it was and is
// reported. Values are written as QSettings writes them in its INI format, so
// QSettings reads them back unchanged.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TIniDocument;

class TSettingsChanges {
public:
    // Keys as QSettings names them from the store's root ("Settings/url",
    // "InterfaceLanguage").
    void SetString(const QString &key, const QString &value);
    void SetBytes(const QString &key, const QByteArray &value);
    void SetNumber(const QString &key, qint64 value);
    void Remove(const QString &key);
    // Removes every value of the group and of its subgroups.
    void RemoveGroup(const QString &group);
    bool IsEmpty() const { return m_changes.isEmpty(); }
    // Applies the changes to the store's parsed file.
    void ApplyTo(TIniDocument &document) const;

private:
    struct Change {
        QString Key;
        std::optional<QString> Value; // as written in the file; none: removed
        bool Group = false;
    };
    QList<Change> m_changes;
};

// Writes the changes into the settings store's file. `secret`: a value among
// them is for the owner's eyes only, so the file is created 0600 (and made so
// when it exists). A new store is always created 0600. Throws TRegistryError
// naming the file and the reason.
void Write_Settings_Changes(const TSettingsChanges &changes, bool secret = false);

// The value text QSettings writes for a string and for a byte array.
QString Settings_String_Text(const QString &value);
QString Settings_Bytes_Text(const QByteArray &value);
