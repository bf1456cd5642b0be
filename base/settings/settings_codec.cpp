#include "base/settings/settings_codec.h"

#include <QStringList>

#include <vector>

#include "base/ini/ini_document.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int octalDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'7' ? u - u'0' : -1;
}

// What a backslash and `c` stand for when they are one of the C escapes;
// 0 when they are not.
char16_t simpleEscape(char16_t c)
{
    switch (c) {
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'v':
        return u'\v';
    case u'"':
    case u'?':
    case u'\'':
    case u'\\':
        return c;
    default:
        return 0;
    }
}

// A value's text escaped: control characters, quotes and backslashes
// escaped, text with ";", "," or "=" or with blanks at either end quoted.
// `wide`: characters beyond ASCII are written as they are (a string);
// otherwise as \x escapes (a byte array's Latin-1 form).
QString escapedValue(const QString &text, bool wide)
{
    QString out;
    bool needsQuotes = false;
    // After \0 or \xNN a hex digit written as it is would extend the escape.
    bool escapeNextIfDigit = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexDigitValue(qc) >= 0) {
            out += QStringLiteral("\\x") + QString::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        if (c == 0) {
            out += QStringLiteral("\\0");
            escapeNextIfDigit = true;
        } else if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += qc;
        } else if (c == u'\a' || c == u'\b' || c == u'\f' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v') {
            static const char16_t letters[] = u"abtnvfr"; // '\a' is 7, '\r' is 13
            out += u'\\';
            out += QChar(letters[c - u'\a']);
        } else if (c <= 0x1F || (c >= 0x7F && !wide)) {
            out += QStringLiteral("\\x") + QString::number(c, 16);
            escapeNextIfDigit = true;
        } else {
            out += qc;
        }
    }
    if (needsQuotes || out.startsWith(u' ') || out.endsWith(u' '))
        out = u'"' + out + u'"';
    return out;
}

// The part of a value's text that is read: a ";" outside quotes starts a
// comment.
QStringView withoutComment(QStringView text)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i; // the next character is escaped
        else if (text[i] == u'"')
            inQuotes = !inQuotes;
        else if (text[i] == u';' && !inQuotes)
            return text.first(i);
    }
    return text;
}

// Undoes the escaping and the quoting. Returns true when the text is a list
// (a "," outside quotes), given in `list`; else the one string is in `item`.
// Blanks around an item are dropped unless they are quoted or escaped.
bool unescapedText(QStringView text, QString &item, QStringList &list)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool isList = false;
    bool inQuotes = false;
    bool itemIsQuoted = false;
    qsizetype keptUpTo = 0; // trailing blanks are dropped back to here at most
    const auto skipBlanks = [&] {
        while (i < size && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        keptUpTo = item.size();
    };
    const auto dropTrailingBlanks = [&] {
        while (item.size() > keptUpTo && (item.back() == u' ' || item.back() == u'\t'))
            item.chop(1);
    };
    const auto finish = [&] {
        if (isList)
            list.append(item);
        return isList;
    };

    skipBlanks();
    while (i < size) {
        const char16_t c = text[i].unicode();
        if (c == u'\\') {
            if (++i >= size)
                return finish(); // a backslash at the end stands for nothing, blanks before it stay
            const char16_t escaped = text[i++].unicode();
            if (const char16_t plain = simpleEscape(escaped)) {
                item += QChar(plain);
            } else if (escaped == u'x' || octalDigitValue(QChar(escaped)) >= 0) {
                // \xHHHH... or \OOO...: as many digits as follow, kept to 16 bits.
                const bool hex = escaped == u'x';
                if (hex && i >= size)
                    return finish();
                const auto digit = [hex](QChar d) { return hex ? hexDigitValue(d) : octalDigitValue(d); };
                if (!hex || digit(text[i]) >= 0) {
                    char16_t code = hex ? 0 : char16_t(octalDigitValue(QChar(escaped)));
                    for (; i < size && digit(text[i]) >= 0; ++i)
                        code = char16_t((code << (hex ? 4 : 3)) + digit(text[i]));
                    item += QChar(code);
                    if (i >= size)
                        return finish();
                }
                // "\x" without a digit stands for nothing.
            } else if ((escaped == u'\n' || escaped == u'\r') && i < size
                       && (text[i] == u'\n' || text[i] == u'\r') && text[i] != escaped) {
                ++i; // an escaped line end of two characters
            }
            // Any other escaped character is dropped with its backslash.
            keptUpTo = item.size();
        } else if (c == u'"') {
            ++i;
            itemIsQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == u',' && !inQuotes) {
            if (!itemIsQuoted)
                dropTrailingBlanks();
            isList = true;
            list.append(item);
            item.clear();
            itemIsQuoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype end = i + 1;
            while (end < size && text[end] != u'\\' && text[end] != u'"' && text[end] != u',')
                ++end;
            item += text.sliced(i, end - i);
            i = end;
        }
    }
    if (!itemIsQuoted)
        dropTrailingBlanks();
    return finish();
}

QVariant variantFromString(const QString &text)
{
    if (!text.startsWith(u'@'))
        return text;
    if (text.endsWith(u')')) {
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return QStringView(text).sliced(11).chopped(1).toLatin1();
        if (text.startsWith(QLatin1String("@String(")))
            return QStringView(text).sliced(8).chopped(1).toString();
        // Serialised Qt types: never stored by the programs, not read.
        for (const char *kind : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (text.startsWith(QLatin1String(kind)))
                return QVariant();
        if (text == QLatin1String("@Invalid()"))
            return QVariant();
    }
    if (text.startsWith(QLatin1String("@@")))
        return text.sliced(1);
    return text;
}

// A list of strings, unless an item is another kind of value: then a list of
// values.
QVariant variantFromList(const QStringList &list)
{
    QStringList strings = list;
    for (QString &item : strings) {
        if (!item.startsWith(u'@'))
            continue;
        if (item.size() < 2 || item[1] != u'@') {
            QVariantList values;
            for (const QString &each : list)
                values.append(variantFromString(each));
            return values;
        }
        item.remove(0, 1);
    }
    return strings;
}

// The key prefix of a section's values: empty for the root's, else the
// group and "/".
QString sectionPrefix(QStringView sectionName)
{
    if (sectionName.compare(u"general", Qt::CaseInsensitive) == 0)
        return {};
    // A group that is itself named "General".
    if (sectionName.compare(u"%general", Qt::CaseInsensitive) == 0)
        return sectionName.sliced(1).toString() + u'/';
    return Settings_Key_From_Text(sectionName) + u'/';
}

// The header name of the section for a group (empty: the root).
QString sectionNameFor(QStringView group)
{
    if (group.isEmpty())
        return QStringLiteral("General");
    const QString name = Settings_Key_Text(group);
    return name.compare(u"general", Qt::CaseInsensitive) == 0 ? u'%' + name : name;
}

// Visits every value line of the document with the key it holds (the
// section's prefix, and the key of the line) and the text after "=". Reads
// and changes find keys through this one walk.
template <class Visit>
void forEachStoredLine(const TIniDocument &document, Visit visit)
{
    // Position -1: lines before the first header belong to the root, as
    // QSettings reads them.
    for (int section = -1; section < document.SectionCount(); ++section) {
        const QString prefix = section < 0 ? QString() : sectionPrefix(document.SectionNameAt(section));
        document.ForEachValueLineAt(section, [&](int line, QStringView key, QStringView text) {
            if (!key.isEmpty())
                visit(section, line, prefix, prefix + Settings_Key_From_Text(key), text);
        });
    }
}

} // namespace

QString Settings_Key_Text(QStringView key)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(key.size());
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

QString Settings_Key_From_Text(QStringView text)
{
    QString key;
    key.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (text[i] == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (text[i] != u'%' || i == size - 1) {
            key += text[i++];
            continue;
        }
        const bool wide = text[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code = first + digits <= size ? text.sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            key += u'%'; // a "%" that starts no escape stands for itself
            ++i;
            continue;
        }
        key += QChar(code);
        i = first + digits;
    }
    return key;
}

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

QVariant Settings_Value_From_Text(QStringView text)
{
    QString item;
    QStringList list;
    if (unescapedText(withoutComment(text), item, list))
        return variantFromList(list);
    return variantFromString(item);
}

TSettingsValues::TSettingsValues(const TIniDocument &document)
{
    forEachStoredLine(document, [this](int, int, const QString &, const QString &key, QStringView text) {
        m_texts.insert(key, text.toString()); // a later line of the same key wins
    });
}

QVariant TSettingsValues::Value(const QString &key, const QVariant &defaultValue) const
{
    const auto found = m_texts.constFind(key);
    return found == m_texts.constEnd() ? defaultValue : Settings_Value_From_Text(*found);
}

bool TSettingsValues::ContainsGroup(const QString &group) const
{
    const QString prefix = group + u'/';
    const auto first = m_texts.lowerBound(prefix);
    return first != m_texts.constEnd() && first.key().startsWith(prefix);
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
    struct Place {
        int section;
        int line;
        qsizetype prefixLength; // of the key's section
    };
    for (const Change &change : m_changes) {
        const QString groupPrefix = change.Key + u'/';
        std::vector<Place> found; // in file order
        forEachStoredLine(document, [&](int section, int line, const QString &prefix, const QString &key, QStringView) {
            if (change.Group ? key.startsWith(groupPrefix) : key == change.Key)
                found.push_back({section, line, prefix.size()});
        });
        const auto keyLine = [&](qsizetype prefixLength) {
            return Settings_Key_Text(QStringView(change.Key).sliced(prefixLength)) + u'=' + *change.Text;
        };
        if (change.Text && !found.empty()) {
            // The line a read takes the value from gets the new one in place.
            const Place last = found.back();
            found.pop_back();
            document.ReplaceLineAt(last.section, last.line, keyLine(last.prefixLength));
        } else if (change.Text) {
            const qsizetype slash = change.Key.indexOf(u'/');
            const QString prefix = slash < 0 ? QString() : change.Key.first(slash + 1);
            int section = 0;
            while (section < document.SectionCount() && sectionPrefix(document.SectionNameAt(section)) != prefix)
                ++section;
            if (section == document.SectionCount())
                section = document.AppendSection(sectionNameFor(QStringView(prefix).chopped(slash < 0 ? 0 : 1)));
            document.AddLineAt(section, keyLine(prefix.size()));
        }
        // Later lines first, so that the positions of earlier ones hold.
        for (auto place = found.rbegin(); place != found.rend(); ++place)
            document.EraseLineAt(place->section, place->line);
    }
}
