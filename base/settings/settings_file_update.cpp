#include "base/settings/settings_file_update.h"

#include <QDir>
#include <QFileInfo>

#include "base/ini/ini_file.h"
#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"
#include "base/settings/settings_change_lock.h"

namespace {

// A key or group name as QSettings' INI format spells it: letters, digits,
// "-", "_" and "." as they are, "/" as "\", the rest %XX or %UXXXX.
QString escapedKey(QStringView key)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            out += u'\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                 || c == u'-' || c == u'.')
            out += qc;
        else if (c <= 0xFF)
            out += QStringLiteral("%") + QChar(hex[c >> 4]) + QChar(hex[c & 15]);
        else
            out += QStringLiteral("%U") + QChar(hex[c >> 12]) + QChar(hex[(c >> 8) & 15]) + QChar(hex[(c >> 4) & 15])
                   + QChar(hex[c & 15]);
    }
    return out;
}

// QSettings' escaping of a value: control characters, quotes and
// backslashes escaped, text with ";", "," or "=" or with blanks at either
// end quoted. `wide`: characters beyond ASCII are written as they are (a
// string); otherwise as \x escapes (a byte array's Latin-1 form).
QString escapedValue(const QString &text, bool wide)
{
    QString out;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit
            && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            out += QStringLiteral("\\x") + QString::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case 0:
            out += QStringLiteral("\\0");
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += QStringLiteral("\\a");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\v':
            out += QStringLiteral("\\v");
            break;
        case u'"':
        case u'\\':
            out += u'\\';
            out += qc;
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && !wide)) {
                out += QStringLiteral("\\x") + QString::number(c, 16);
                escapeNextIfDigit = true;
            } else {
                out += qc;
            }
        }
    }
    if (needsQuotes || out.startsWith(u' ') || out.endsWith(u' '))
        out = u'"' + out + u'"';
    return out;
}

// The section and the key of a QSettings key in its INI file.
std::pair<QString, QString> place(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("General"), escapedKey(key)};
    return {escapedKey(QStringView(key).first(slash)), escapedKey(QStringView(key).sliced(slash + 1))};
}

} // namespace

QString Settings_String_Text(const QString &value)
{
    QString text = value;
    if (text.contains(QChar(0)))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    return escapedValue(text, true);
}

QString Settings_Bytes_Text(const QByteArray &value)
{
    return escapedValue(QStringLiteral("@ByteArray(") + QString::fromLatin1(value) + u')', false);
}

void TSettingsChanges::SetString(const QString &key, const QString &value)
{
    m_changes.append({key, Settings_String_Text(value)});
}

void TSettingsChanges::SetBytes(const QString &key, const QByteArray &value)
{
    m_changes.append({key, Settings_Bytes_Text(value)});
}

void TSettingsChanges::SetNumber(const QString &key, qint64 value)
{
    m_changes.append({key, QString::number(value)});
}

void TSettingsChanges::Remove(const QString &key)
{
    m_changes.append({key, std::nullopt});
}

void TSettingsChanges::RemoveGroup(const QString &group)
{
    m_changes.append({group, std::nullopt, true});
}

void TSettingsChanges::ApplyTo(TIniDocument &document) const
{
    for (const Change &change : m_changes) {
        if (change.Group) {
            const auto [section, rest] = place(change.Key + QStringLiteral("/x"));
            const QString prefix = rest.chopped(1); // "sub\" for a subgroup, "" for a whole section
            if (prefix.isEmpty()) {
                document.EraseSection(section);
                continue;
            }
            for (const QString &key : document.ReadSection(section))
                if (key.startsWith(prefix))
                    document.DeleteKey(section, key);
            continue;
        }
        const auto [section, key] = place(change.Key);
        // QSettings reads the last of duplicated keys; only one is left.
        while (document.ValueExists(section, key) && document.ReadSection(section).count(key) > 1)
            document.DeleteKey(section, key);
        if (change.Value)
            document.WriteString(section, key, *change.Value);
        else
            document.DeleteKey(section, key);
    }
}

void Write_Settings_Changes(const TSettingsChanges &changes, bool secret)
{
    if (changes.IsEmpty())
        return;
    const QString fileName = Open_Reg_Location()->fileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TIniUpdateOptions options;
    // A store made now may receive a secret later: private from the start.
    options.OwnerOnly = secret || !QFileInfo::exists(fileName);
    try {
        Update_Ini_File(
            fileName,
            [&](TIniDocument &document) {
                changes.ApplyTo(document);
                // Readers notice a change by the file's size and time: the
                // new file must not share its time with the old one.
                Wait_Until_File_Time_Has_Passed(fileName);
                return true;
            },
            options);
    } catch (const IniFileError &error) {
        throw TRegistryError(error.what());
    }
}
