/*
 * Parses and edits a private-profile (INI) document. When the original bytes are kept, unchanged
 * lines are written back byte for byte. m_sections[0] holds the unnamed lines before the first
 * header, so the public section indexes are one less than the internal ones. A parsed line stores
 * offsets into the source text and, when the bytes are kept, into those bytes; an edited line owns
 * its text and is marked written. toBytes copies unwritten lines from the original bytes and
 * encodes only written ones, so the encoding, byte order mark and line ends survive a save. Name
 * look-ups ignore case and take the first match.
 */
#include "base/ini/ini_document.h"

#include <QHash>
#include <QSet>

#include <cstring>

#include "base/text/windows1252.h"

namespace {

// "Main" and "MAIN" name the same section or key.
bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Private-profile trimming: spaces and tabs only.
QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.sliced(begin, end - begin);
}

// The name of a section header line, or a null view when the line is none.
QStringView headerName(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return {};
    const qsizetype close = trimmed.indexOf(u']');
    if (close <= 0)
        return {};
    // Blanks around the line and inside the brackets are ignored, and anything after "]" is
    // dropped: "  [ Main ] x" gives "Main". A line with no "]" gives null. "[]" gives an empty
    // name that still counts as a header.
    const QStringView name = trimBlanks(trimmed.sliced(1, close - 1));
    return name.isNull() ? QStringView(u"") : name;
}

} // namespace

QString Ini_Value_Text(const QString &value)
{
    // Quoting is added when reading would otherwise change the value. Surrounding blanks would be
    // trimmed, so ' a' is written as '" a"'. A value already wrapped in quotes would lose them.
    const bool padded = !value.isEmpty() && trimBlanks(value).size() != value.size();
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    return padded || quoted ? u'"' + value + u'"' : value;
}

// The single section is the unnamed part before any header.
TIniDocument::TIniDocument()
    : m_sections(1)
{
}

// Records only where the key lies, as an offset from the line's start; a line without "=" gets no
// key offsets.
void TIniDocument::parseValue(Line &line, QStringView text)
{
    if (trimBlanks(text).startsWith(u';'))
        return; // comment
    const qsizetype equals = text.indexOf(u'=');
    if (equals >= 0) {
        const QStringView key = trimBlanks(text.first(equals));
        line.keyBegin = key.isEmpty() ? 0 : qint32(key.data() - text.data());
        line.keyLength = qint32(key.size());
    }
}

// Edited lines are parsed like read ones, so key look-ups find their keys in the same way.
TIniDocument::Line TIniDocument::writtenLine(const QString &text)
{
    Line line;
    line.own = text;
    line.written = true;
    parseValue(line, line.own);
    return line;
}

TIniDocument TIniDocument::fromText(const QString &text)
{
    // Decoded text has no bytes to keep. A leading U+FEFF is skipped when lines are split.
    return parse(text, QByteArray(), text.startsWith(QChar(0xFEFF)) ? 1 : 0, 0, Encoding::Utf8);
}

TIniDocument TIniDocument::fromBytes(const QByteArray &bytes, BytesKept kept)
{
    const QByteArray noBytes;
    // With BytesKept::No the bytes are dropped, so toBytes encodes every line afresh from text.
    const QByteArray &lineBytes = kept == BytesKept::Yes ? bytes : noBytes;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    // A UTF-16 mark sets the byte order. Each following pair of bytes becomes one code unit, and
    // the halving drops an odd last byte. FF FE 41 00 decodes to "A".
    if (bytes.size() >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        const bool little = p[0] == 0xFF;
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned char a = p[2 + 2 * i], b = p[3 + 2 * i];
            out[i] = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
        }
        TIniDocument doc = parse(std::move(text), lineBytes, 0, 2, little ? Encoding::Utf16LE : Encoding::Utf16BE);
        doc.m_byteOrderMark = bytes.first(2);
        return doc;
    }
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    TIniDocument doc = parse(DecodeUtf8OrWindows1252(QByteArrayView(bytes).sliced(mark)), lineBytes, 0, mark,
                             Encoding::Utf8);
    doc.m_byteOrderMark = bytes.first(mark);
    return doc;
}

TIniDocument TIniDocument::parse(QString text, QByteArray bytes, qsizetype textStart, qsizetype byteStart,
                                 Encoding encoding)
{
    TIniDocument doc;
    doc.m_source = std::move(text);
    doc.m_bytes = std::move(bytes);
    doc.m_encoding = encoding;
    const bool withBytes = !doc.m_bytes.isEmpty();
    const QStringView all(doc.m_source);
    // One CRLF anywhere makes CRLF the line end of every line written from text.
    if (all.contains(u"\r\n"))
        doc.m_lineEnd = QStringLiteral("\r\n");
    // Where each line's bytes lie: a line feed is one byte in UTF-8 and in
    // Windows-1252 and one unit in UTF-16, so the n-th line of the text is the
    // n-th line of the bytes.
    qsizetype byteAt = byteStart;
    const qsizetype byteCount = doc.m_bytes.size();
    // Moves byteAt past the next line's bytes and returns that line's range. UTF-8 searches for
    // the next newline byte. UTF-16 maps text positions to bytes as byteStart plus two per unit,
    // so text position 5 after a mark is byte 12.
    auto nextByteLine = [&](qsizetype textNext) {
        const qsizetype begin = byteAt;
        if (encoding == Encoding::Utf8) {
            const char *found = static_cast<const char *>(
                memchr(doc.m_bytes.constData() + byteAt, '\n', size_t(byteCount - byteAt)));
            byteAt = found ? found - doc.m_bytes.constData() + 1 : byteCount;
        } else {
            byteAt = textNext >= all.size() ? byteCount : byteStart + 2 * textNext;
        }
        return std::pair<qsizetype, qsizetype>(begin, byteAt - begin);
    };
    qsizetype from = textStart;
    while (from < all.size()) {
        qsizetype end = all.indexOf(u'\n', from);
        const qsizetype next = end < 0 ? all.size() : end + 1;
        if (end < 0)
            end = all.size();
        // One CR right before the LF is kept out of the line text, so CRLF lines compare like LF
        // lines.
        if (end > from && all[end - 1] == u'\r')
            --end;
        const QStringView lineText = all.sliced(from, end - from);
        const QStringView name = headerName(lineText);
        std::pair<qsizetype, qsizetype> lineBytes(-1, 0);
        // Every line, header or not, takes its byte range, which keeps the text lines and the byte
        // lines in step.
        if (withBytes)
            lineBytes = nextByteLine(next);
        if (!name.isNull()) {
            doc.m_sections.push_back({lineText.toString(), name.toString(), {}, lineBytes.first, lineBytes.second});
        } else {
            Line line;
            line.begin = qint32(from);
            line.length = qint32(end - from);
            line.byteBegin = qint32(lineBytes.first);
            line.byteLength = qint32(lineBytes.second);
            // A "[" line without "]" is neither a header nor a value.
            if (!trimBlanks(lineText).startsWith(u'['))
                parseValue(line, lineText);
            // A non-header line belongs to the latest section, or to section 0 before any header.
            doc.m_sections.back().lines.push_back(line);
        }
        from = next;
    }
    return doc;
}

// Each UTF-16 code unit is written on its own in the document's byte order; a surrogate pair stays
// two units.
void TIniDocument::encodeInto(QByteArray &out, QStringView text) const
{
    if (m_encoding == Encoding::Utf8) {
        out += text.toUtf8();
        return;
    }
    const bool little = m_encoding == Encoding::Utf16LE;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    }
}

// The line feed is one byte in UTF-8 and the unit 0x000A in the document's byte order in UTF-16.
// An original last line may lack it.
bool TIniDocument::endsWithLineFeed(qsizetype byteBegin, qsizetype byteLength) const
{
    if (byteLength <= 0)
        return false;
    const char *end = m_bytes.constData() + byteBegin + byteLength;
    switch (m_encoding) {
    case Encoding::Utf8:
        return end[-1] == '\n';
    case Encoding::Utf16LE:
        return byteLength >= 2 && end[-2] == '\n' && end[-1] == 0;
    case Encoding::Utf16BE:
        break;
    }
    return byteLength >= 2 && end[-2] == 0 && end[-1] == '\n';
}

QByteArray TIniDocument::toBytes() const
{
    QByteArray out;
    out.reserve(m_bytes.size() + 256);
    out += m_byteOrderMark;
    bool lineOpen = false; // the last raw piece ended without a line end
    // Written lines are gathered and encoded together: a merge writes
    // hundreds of thousands of short lines.
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            encodeInto(out, pending);
        pending.clear();
    };
    auto raw = [&](qsizetype begin, qsizetype length) {
        flush();
        out.append(m_bytes.constData() + begin, length);
        lineOpen = !endsWithLineFeed(begin, length);
    };
    // When the previous raw line had no line end, one is added first, so the line written after it
    // does not join onto it.
    auto written = [&](QStringView text) {
        if (lineOpen)
            pending += m_lineEnd;
        pending += text;
        pending += m_lineEnd;
        lineOpen = false;
    };
    // Section 0 has no header line, so headers start at section 1. A header without a byte range,
    // as from AppendSection, is encoded from text.
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections[s];
        if (s > 0) {
            if (section.headerByteBegin >= 0)
                raw(section.headerByteBegin, section.headerByteLength);
            else
                written(section.header);
        }
        for (const Line &line : section.lines) {
            // Unchanged lines keep their original bytes and line ends. Edited lines, and all lines
            // when no bytes were kept, are encoded from text.
            if (!line.written && line.byteBegin >= 0)
                raw(line.byteBegin, line.byteLength);
            else
                written(textOf(line));
        }
    }
    flush();
    return out;
}

QString TIniDocument::toText() const
{
    // Counts an upper bound first. Section 0's header and line end are counted but never written,
    // which the truncate below makes up for. Every line, the last included, gets m_lineEnd.
    qsizetype size = 0;
    for (const Section &section : m_sections) {
        size += section.header.size() + m_lineEnd.size();
        for (const Line &line : section.lines)
            size += (line.written ? line.own.size() : line.length) + m_lineEnd.size();
    }
    // Copied straight into one buffer: a history has hundreds of thousands of short lines.
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    auto put = [&out](QStringView piece) {
        std::copy(piece.begin(), piece.end(), out);
        out += piece.size();
    };
    for (size_t s = 0; s < m_sections.size(); ++s) {
        if (s > 0) {
            put(m_sections[s].header);
            put(m_lineEnd);
        }
        for (const Line &line : m_sections[s].lines) {
            put(textOf(line));
            put(m_lineEnd);
        }
    }
    text.truncate(out - text.constData());
    return text;
}

QStringView TIniDocument::valueOf(const Line &line) const
{
    const QStringView text = textOf(line);
    // The value is the text after the first "=", with blanks trimmed, one pair of surrounding
    // quotes removed and a cut at MaxValueLength units: ' " a " ' reads as ' a '.
    QStringView value = trimBlanks(text.sliced(text.indexOf(u'=') + 1));
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.sliced(1, value.size() - 2);
    return value.first(std::min<qsizetype>(value.size(), MaxValueLength));
}

int TIniDocument::findSection(const QString &section) const
{
    // Starts at 1, so the unnamed section is never found by name. Among duplicate names the first
    // wins.
    for (size_t i = 1; i < m_sections.size(); ++i)
        if (sameName(m_sections[i].name, section))
            return int(i);
    return -1;
}

const TIniDocument::Line *TIniDocument::findKey(int section, QStringView key) const
{
    // Section 0 and findSection's -1 both give no key.
    if (section < 1)
        return nullptr;
    const QStringView wanted = trimBlanks(key);
    for (const Line &line : m_sections[size_t(section)].lines)
        if (line.isValue() && sameName(keyOf(line), wanted))
            return &line;
    return nullptr;
}

bool TIniDocument::SectionExists(const QString &section) const
{
    return findSection(section) >= 1;
}

bool TIniDocument::ValueExists(const QString &section, const QString &key) const
{
    return findKey(findSection(section), key) != nullptr;
}

QString TIniDocument::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = findKey(findSection(section), key);
    return line ? valueOf(*line).toString() : defaultValue;
}

int TIniDocument::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString value = ReadString(section, key, QString());
    bool ok = false;
    int number;
    // A "0x" prefix, in either case, is read as unsigned hex and cast, so "0xFFFFFFFF" gives -1.
    // Anything else must be a whole decimal int. A missing key reads as an empty string, fails to
    // parse and gives the default.
    if (value.startsWith(u"0x", Qt::CaseInsensitive))
        number = int(value.mid(2).toUInt(&ok, 16));
    else
        number = value.toInt(&ok, 10);
    return ok ? number : defaultValue;
}

QStringList TIniDocument::ReadSections() const
{
    QStringList names;
    QSet<QString> seen;
    // Names that differ only in case are listed once, under the first spelling.
    for (size_t i = 1; i < m_sections.size(); ++i)
        if (!seen.contains(m_sections[i].name.toCaseFolded())) {
            seen.insert(m_sections[i].name.toCaseFolded());
            names.append(m_sections[i].name);
        }
    return names;
}

QStringList TIniDocument::ReadSection(const QString &section) const
{
    QStringList keys;
    const int index = findSection(section);
    // Lines with an empty key, such as "=x", are left out here, while ReadSectionValues lists
    // them.
    if (index >= 1)
        for (const Line &line : m_sections[size_t(index)].lines)
            if (line.isValue() && line.keyLength > 0)
                keys.append(keyOf(line).toString());
    return keys;
}

QStringList TIniDocument::ReadSectionValues(const QString &section) const
{
    QStringList values;
    const int index = findSection(section);
    if (index >= 1)
        for (const Line &line : m_sections[size_t(index)].lines)
            if (line.isValue())
                values.append(keyOf(line).toString() + u'=' + valueOf(line).toString());
    return values;
}

void TIniDocument::WriteString(const QString &section, const QString &key, const QString &value)
{
    int index = findSection(section);
    // AppendSection returns a public index, so one is added to match findSection's internal index
    // before the conversion back.
    if (index < 1)
        index = AppendSection(section) + 1;
    WriteStringAt(index - 1, key, value);
}

void TIniDocument::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniDocument::DeleteKey(const QString &section, const QString &key)
{
    const int index = findSection(section);
    if (index < 1)
        return;
    std::vector<Line> &lines = m_sections[size_t(index)].lines;
    const QStringView name = trimBlanks(key);
    // Only the first match is removed; a later duplicate then becomes the one look-ups find.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->isValue() && sameName(keyOf(*it), name)) {
            lines.erase(it);
            return;
        }
    }
}

void TIniDocument::EraseSection(const QString &section)
{
    // Walks backwards so that an erase does not shift indexes still to visit. Every section of
    // that name is removed, and index 0 is never reached.
    for (size_t i = m_sections.size() - 1; i >= 1; --i)
        if (sameName(m_sections[i].name, section))
            m_sections.erase(m_sections.begin() + qsizetype(i));
}

int TIniDocument::SectionCount() const
{
    return int(m_sections.size()) - 1;
}

const QString &TIniDocument::SectionNameAt(int index) const
{
    // Public index 0 is the first named section, internal index 1.
    return m_sections[size_t(index) + 1].name;
}

int TIniDocument::IndexOfSection(const QString &section) const
{
    const int index = findSection(section);
    return index < 1 ? -1 : index - 1;
}

int TIniDocument::AppendSection(const QString &section)
{
    // The new section has no byte range, so toBytes encodes its header from text.
    m_sections.push_back({u'[' + section + u']', section, {}});
    return SectionCount() - 1;
}

QString TIniDocument::ReadStringAt(int index, const QString &key, const QString &defaultValue) const
{
    const Line *line = findKey(index + 1, key);
    return line ? valueOf(*line).toString() : defaultValue;
}

size_t TIniDocument::endOfContent(const std::vector<Line> &lines) const
{
    // Returns the position after the last non-blank line. For lines [a=1, b=2, "", ""] it gives 2,
    // so new keys go before the trailing blank lines that separate sections.
    for (size_t i = lines.size(); i > 0; --i)
        if (!trimBlanks(textOf(lines[i - 1])).isEmpty())
            return i;
    return 0;
}

void TIniDocument::WriteStringAt(int index, const QString &key, const QString &value)
{
    std::vector<Line> &lines = m_sections[size_t(index) + 1].lines;
    const QString name = trimBlanks(key).toString();
    Line newLine = writtenLine(name + u'=' + value);
    // The first matching line is replaced where it stands, so the key keeps its position.
    for (Line &line : lines) {
        if (line.isValue() && sameName(keyOf(line), name)) {
            line = std::move(newLine);
            return;
        }
    }
    lines.insert(lines.begin() + qsizetype(endOfContent(lines)), std::move(newLine));
}

void TIniDocument::WriteStringsAt(int index, const std::vector<std::pair<QString, QString>> &values)
{
    std::vector<Line> &lines = m_sections[size_t(index) + 1].lines;
    // Where each key stands now (the first of duplicates, as a look-up finds it).
    QHash<QString, size_t> at;
    at.reserve(qsizetype(lines.size() + values.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isValue()) {
            const QString folded = keyOf(lines[i]).toString().toCaseFolded();
            if (!at.contains(folded))
                at.insert(folded, i);
        }
    }
    std::vector<Line> added;
    QHash<QString, size_t> addedAt;
    // A key given twice keeps its last value. Existing keys are replaced in place, and new keys
    // keep the order of their first appearance. The hashes avoid a scan of the section for each
    // key.
    for (const auto &[key, value] : values) {
        const QString name = trimBlanks(key).toString();
        const QString folded = name.toCaseFolded();
        Line line = writtenLine(name + u'=' + value);
        if (const auto found = at.constFind(folded); found != at.constEnd())
            lines[*found] = std::move(line);
        else if (const auto fresh = addedAt.constFind(folded); fresh != addedAt.constEnd())
            added[*fresh] = std::move(line);
        else {
            addedAt.insert(folded, added.size());
            added.push_back(std::move(line));
        }
    }
    // All new keys go in as one block before the trailing blank lines.
    lines.insert(lines.begin() + qsizetype(endOfContent(lines)), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
}

void TIniDocument::ForEachValueAt(int index, const std::function<void(QStringView key, QStringView value)> &visit) const
{
    for (const Line &line : m_sections[size_t(index) + 1].lines)
        if (line.isValue())
            visit(keyOf(line), valueOf(line));
}

void TIniDocument::ForEachValueLineAt(int index,
                                      const std::function<void(int line, QStringView key, QStringView text)> &visit) const
{
    const std::vector<Line> &lines = m_sections[size_t(index + 1)].lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].isValue())
            continue;
        const QStringView text = textOf(lines[i]);
        // Passes the raw text after "=" (untrimmed, with its quotes) and the line's index, for
        // ReplaceLineAt or EraseLineAt.
        visit(int(i), keyOf(lines[i]), text.sliced(text.indexOf(u'=') + 1));
    }
}

void TIniDocument::ReplaceLineAt(int index, int line, const QString &text)
{
    // The line becomes written, so toBytes encodes it instead of copying its old bytes.
    m_sections[size_t(index + 1)].lines[size_t(line)] = writtenLine(text);
}

void TIniDocument::EraseLineAt(int index, int line)
{
    std::vector<Line> &lines = m_sections[size_t(index + 1)].lines;
    // The lines after it move down by one index, so indexes collected earlier past this line no
    // longer match.
    lines.erase(lines.begin() + line);
}

void TIniDocument::AddLineAt(int index, const QString &text)
{
    std::vector<Line> &lines = m_sections[size_t(index + 1)].lines;
    // Added before the trailing blank lines, like a new key.
    lines.insert(lines.begin() + qsizetype(endOfContent(lines)), writtenLine(text));
}
