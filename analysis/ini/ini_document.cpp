/*
 * Parses INI text into a vector of Line records, one per physical line, each keeping its original
 * text plus what it declares: a section header, a key=value pair, or neither. Lookups scan that
 * vector. findSection gives the range from the first matching header up to the next header of any
 * name, and findKey searches only inside that range, so keys under a later header of the same name
 * are never read. Edits replace, insert or erase whole Line records and parse only the line they
 * write, which is why toText reproduces every other line exactly as it was read.
 */
#include "analysis/ini/ini_document.h"

namespace {

// Used for both section and key names, so "[Main]" and "[MAIN]" are the same section and "Path"
// matches "path".
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Private-profile trimming: spaces and tabs only.
QString trimBlanks(QStringView text)
{
    // Example: "\t key  " gives "key". Other whitespace, such as a form feed, stays. fromText has
    // already removed the carriage return before each line feed.
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

TIniDocument TIniDocument::fromText(const QString &text)
{
    TIniDocument doc;
    // A single CRLF anywhere in the text makes the whole document write CRLF after every line;
    // otherwise the LF default stays.
    if (text.contains(u"\r\n"))
        doc.m_lineEnd = QStringLiteral("\r\n");
    QStringView rest(text);
    // A byte-order mark character left by decoding is dropped, so it cannot become part of the
    // first line's section or key name.
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.sliced(1);
    qsizetype from = 0;
    // Splits at each LF. Text that ends in a line break gives no trailing empty line, while a last
    // line without one is still kept. Example: "a\r\nb\n" gives the lines "a" and "b". Empty text
    // gives no lines at all.
    while (from < rest.size()) {
        qsizetype end = rest.indexOf(u'\n', from);
        const qsizetype next = end < 0 ? rest.size() : end + 1;
        if (end < 0)
            end = rest.size();
        // Only one CR directly before the LF is removed.
        if (end > from && rest[end - 1] == u'\r')
            --end;
        doc.m_lines.push_back(parseLine(rest.sliced(from, end - from).toString()));
        from = next;
    }
    return doc;
}

QString TIniDocument::toText() const
{
    QString text;
    // Every line, the last included, gets the line ending, so "a\nb" read and written back becomes
    // "a\nb\n".
    for (const Line &line : m_lines) {
        text += line.text;
        text += m_lineEnd;
    }
    return text;
}

TIniDocument::Line TIniDocument::parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = trimBlanks(text);
    // A header needs a ']' after its '['. "[name" without one is kept as a plain line that is
    // neither header nor value. Text after the ']' is ignored.
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.isSection = true;
            line.section = trimBlanks(QStringView(trimmed).sliced(1, close - 1));
        }
        return line;
    }
    // Only ';' marks a comment; any other line holding '=' becomes a value line, split at its
    // first '='.
    if (trimmed.startsWith(u';'))
        return line; // comment
    const qsizetype equals = text.indexOf(u'=');
    if (equals >= 0) {
        // A line "=x" gives an empty key: ReadSection skips it, while ReadSectionValues lists it
        // as "=x".
        line.isValue = true;
        line.key = trimBlanks(QStringView(text).first(equals));
    }
    return line;
}

QString TIniDocument::valueOf(const Line &line)
{
    const qsizetype equals = line.text.indexOf(u'=');
    QString value = trimBlanks(QStringView(line.text).sliced(equals + 1));
    // Quotes come off only when both ends have one: "\"a b\"" gives "a b", and "\"a" stays as it
    // is. Truncation comes after, so MaxValueLength counts the characters inside the quotes.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    value.truncate(MaxValueLength);
    return value;
}

bool TIniDocument::findSection(const QString &section, size_t &begin, size_t &end) const
{
    // Returns the first header of that name. The range stops at the next header of any name, so
    // lines begin+1 to end-1 belong to the section.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (!m_lines[i].isSection || !sameName(m_lines[i].section, section))
            continue;
        begin = i;
        end = i + 1;
        while (end < m_lines.size() && !m_lines[end].isSection)
            ++end;
        return true;
    }
    return false;
}

const TIniDocument::Line *TIniDocument::findKey(const QString &section, const QString &key) const
{
    size_t begin, end;
    if (!findSection(section, begin, end))
        return nullptr;
    const QString wanted = trimBlanks(key);
    for (size_t i = begin + 1; i < end; ++i)
        if (m_lines[i].isValue && sameName(m_lines[i].key, wanted))
            return &m_lines[i];
    return nullptr;
}

bool TIniDocument::SectionExists(const QString &section) const
{
    size_t begin, end;
    return findSection(section, begin, end);
}

bool TIniDocument::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

QString TIniDocument::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = findKey(section, key);
    return line ? valueOf(*line) : defaultValue;
}

int TIniDocument::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    // A missing key reads as empty text, which fails both conversions and so yields the default.
    const QString value = ReadString(section, key, QString());
    bool ok = false;
    int number;
    // Example: "0x1F" and "31" both give 31, while "1F" or an empty value gives the default.
    if (value.startsWith(u"0x", Qt::CaseInsensitive))
        number = int(value.mid(2).toUInt(&ok, 16));
    else
        number = value.toInt(&ok, 10);
    return ok ? number : defaultValue;
}

QStringList TIniDocument::ReadSections() const
{
    QStringList names;
    // A duplicate header is listed once, under the spelling of its first occurrence.
    for (const Line &line : m_lines)
        if (line.isSection && !names.contains(line.section, Qt::CaseInsensitive))
            names.append(line.section);
    return names;
}

QStringList TIniDocument::ReadSection(const QString &section) const
{
    QStringList keys;
    size_t begin, end;
    if (findSection(section, begin, end))
        for (size_t i = begin + 1; i < end; ++i)
            if (m_lines[i].isValue && !m_lines[i].key.isEmpty())
                keys.append(m_lines[i].key);
    return keys;
}

QStringList TIniDocument::ReadSectionValues(const QString &section) const
{
    QStringList values;
    size_t begin, end;
    if (findSection(section, begin, end))
        for (size_t i = begin + 1; i < end; ++i)
            if (m_lines[i].isValue)
                values.append(m_lines[i].key + u'=' + valueOf(m_lines[i]));
    return values;
}

void TIniDocument::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString name = trimBlanks(key);
    // The new line is built and parsed as it will be stored, so its key and flags match what
    // fromText would give for the same text.
    const Line newLine = parseLine(name + u'=' + value);
    size_t begin, end;
    // A missing section is appended at the end of the document: a new header, then the line.
    if (!findSection(section, begin, end)) {
        m_lines.push_back(parseLine(u'[' + section + u']'));
        m_lines.push_back(newLine);
        return;
    }
    size_t insertAt = begin + 1;
    for (size_t i = begin + 1; i < end; ++i) {
        // Only the first matching key is replaced; later duplicates keep their lines.
        if (m_lines[i].isValue && sameName(m_lines[i].key, name)) {
            m_lines[i] = newLine;
            return;
        }
        // Example: header at 0, a key at 1, a blank line at 2, the next header at 3. insertAt ends
        // at 2, so the new key lands after the existing key and the blank line still separates the
        // sections.
        if (!trimBlanks(m_lines[i].text).isEmpty())
            insertAt = i + 1; // new keys go after the section's last non-blank line
    }
    m_lines.insert(m_lines.begin() + qsizetype(insertAt), newLine);
}

void TIniDocument::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniDocument::DeleteKey(const QString &section, const QString &key)
{
    size_t begin, end;
    if (!findSection(section, begin, end))
        return;
    const QString name = trimBlanks(key);
    // Only the first matching key is removed, so a later duplicate in the same section is what
    // reads find afterwards.
    for (size_t i = begin + 1; i < end; ++i) {
        if (m_lines[i].isValue && sameName(m_lines[i].key, name)) {
            m_lines.erase(m_lines.begin() + qsizetype(i));
            return;
        }
    }
}

void TIniDocument::EraseSection(const QString &section)
{
    size_t begin, end;
    // Repeats until no header of that name is left, so every duplicate section goes with its
    // lines. Each range starts at the header, so the header is removed too.
    while (findSection(section, begin, end))
        m_lines.erase(m_lines.begin() + qsizetype(begin), m_lines.begin() + qsizetype(end));
}
