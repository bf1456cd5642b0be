/*
 * Implements the tokenizer. Scan clears the previous part's state, then hands off to one scanner
 * per construct based on the bytes at the current position; each scanner fills the Cur* fields and
 * moves FPos past the construct or to the end of the text. Tags, the XML declaration and
 * processing instructions share scanAttributes, which passes each name/value pair to addAttribute.
 * addAttribute decodes the value into the shared FAttrValues buffer and keeps FAttrOrder sorted by
 * name. Text runs and attribute values resolve references through appendReference and decode plain
 * stretches through decodeRun, which follows the CurEncoding set by the latest XML declaration.
 */
#include "html/xml_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "analysis/windows1252.h"
#include "html/utf8_to_ansi.h"

namespace {

// Written for any code that has no Windows-1252 byte, the same replacement the UTF-8 decoder uses.
constexpr char kInverted = char(0xBF);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0xC0 up count as name starts except 0xD7 and 0xF7, so Latin-1 letters and UTF-8
    // lead bytes can start a name, while digits, "-" and "." cannot.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == ':' || u == '_' ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Lets a part of the text be compared with string literals and ordered byte by byte.
std::string_view View(QByteArrayView v) { return std::string_view(v.data(), std::size_t(v.size())); }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#x41", "#65": the character code, or -1 when the number does not parse
// (no digits, a stray character, or beyond 32-bit range).
long long ParseCharacterReference(QByteArrayView name)
{
    // Index 0 is the "#", so digits start at 1, or at 2 after "x" or "X". Example: "#x41" selects
    // base 16 and reads the digits "41", giving 65.
    qsizetype i = 1;
    int base = 10;
    if (name.size() > 1 && (name[1] == 'x' || name[1] == 'X')) {
        base = 16;
        i = 2;
    }
    // A bare "#" or "#x" has no digits and gives -1.
    if (i >= name.size())
        return -1;
    long long value = 0;
    for (; i < name.size(); ++i) {
        const int digit = base == 16 ? HexDigit(name[i]) : (name[i] >= '0' && name[i] <= '9' ? name[i] - '0' : -1);
        if (digit < 0)
            return -1;
        value = value * base + digit;
        // Checked after every digit, so the value is at most 0x7FFFFFFF before the next multiply
        // by at most 16 and never overflows long long.
        if (value > 0x7FFFFFFF)
            return -1;
    }
    return value;
}

} // namespace

// Decoding starts as UTF-8 until a declaration names another encoding, and a leading UTF-8 byte
// order mark is skipped. The buffers are reserved once and reused for every part.
TXmlParser::TXmlParser(QByteArrayView text) : CurEncoding("UTF-8"), FData(text.data()), FSize(text.size())
{
    if (at(0, "\xEF\xBB\xBF", 3))
        FPos = 3;
    FAttrValues.reserve(256);
    FScratch.reserve(256);
}

QByteArrayView TXmlParser::attrName(int i) const
{
    const TAttrSpan &a = attrSpan(i);
    return QByteArrayView(FData + a.nameStart, a.nameLength);
}

QByteArrayView TXmlParser::attrValue(int i) const
{
    const TAttrSpan &a = attrSpan(i);
    return QByteArrayView(FAttrValues.constData() + a.valueStart, a.valueLength);
}

bool TXmlParser::at(qsizetype pos, const char *literal, qsizetype length) const
{
    // A literal that would run past FSize does not match, so nothing beyond the text is read.
    return pos + length <= FSize && std::memcmp(FData + pos, literal, std::size_t(length)) == 0;
}

qsizetype TXmlParser::find(char c, qsizetype from) const
{
    if (from >= FSize)
        return -1;
    const void *hit = std::memchr(FData + from, c, std::size_t(FSize - from));
    // Turns the hit into an absolute position in the text, or -1 when c does not occur at or after
    // from.
    return hit ? static_cast<const char *>(hit) - FData : -1;
}

qsizetype TXmlParser::find(const char *literal, qsizetype length, qsizetype from) const
{
    if (from >= FSize)
        return -1;
    const std::string_view hay(FData + from, std::size_t(FSize - from));
    const std::size_t hit = hay.find(std::string_view(literal, std::size_t(length)));
    // The result is absolute, counted from the start of the text rather than from from.
    return hit == std::string_view::npos ? -1 : from + qsizetype(hit);
}

qsizetype TXmlParser::nextSemicolon(qsizetype from)
{
    // The first ";" at or after an earlier start is also the first one at or
    // after `from` as long as it does not lie before `from`.
    if (FSemiFrom >= 0 && FSemiFrom <= from && (FSemiAt < 0 || FSemiAt >= from))
        return FSemiAt;
    // A miss is remembered too: later calls from further on then return -1 at once instead of
    // searching the rest of the text again.
    FSemiFrom = from;
    FSemiAt = find(';', from);
    return FSemiAt;
}

void TXmlParser::decodeRun(QByteArray &out, const char *run, qsizetype length) const
{
    if (length <= 0)
        return;
    // The comparison is exact. The prolog upper-cases the name, so "utf-8" matches, but any other
    // spelling leaves the bytes undecoded.
    if (CurEncoding == "UTF-8")
        Utf8ToAnsiAppend(out, run, length);
    else
        out.append(run, length);
}

void TXmlParser::appendReference(QByteArray &out, QByteArrayView name, bool inAttribute) const
{
    const std::string_view n = View(name);
    // Only these five names and numeric references are resolved here.
    if (n == "lt")
        out.append('<');
    else if (n == "gt")
        out.append('>');
    else if (n == "amp")
        out.append('&');
    else if (n == "apos")
        out.append('\'');
    else if (n == "quot")
        out.append('"');
    else if (!n.empty() && n[0] == '#') {
        long long code = ParseCharacterReference(name);
        // A number that does not parse is treated as code 0xBF in an attribute and 0x20 in text,
        // then mapped like any other code.
        if (code < 0)
            code = inAttribute ? 0xBF : 0x20;
        // Codes below 0x80 are copied as ASCII. Larger codes map to their Windows-1252 byte, or to
        // 0xBF when there is none. Example: "#65" gives "A".
        if (code < 0x80) {
            out.append(char(code));
        } else {
            const int byte = UnicodeToWindows1252(char32_t(code));
            out.append(byte < 0 ? kInverted : char(byte));
        }
    } else {
        // Unknown names ("nbsp" among them) stay as their bare name.
        out.append(name.data(), name.size());
    }
}

bool TXmlParser::Scan()
{
    // At the end of the text nothing is reset, so the Cur* fields keep the last part's values.
    if (FPos >= FSize)
        return false;
    // Every field a scanner may leave untouched is reset, so a part never shows the previous
    // part's name, content or attributes.
    CurContent.resize(0);
    CurSourceStart = FPos;
    CurSourceLength = 0;
    CurName = QByteArrayView();
    FAttrs.clear();
    FAttrOrder.clear();
    FAttrValues.resize(0);

    // The order of the tests matters. "<?xml" followed by a blank is a declaration and must be
    // tested before the general "<?" case, so "<?xml-stylesheet" is a processing instruction. Any
    // "<" that matches no other form is read as a tag.
    if (FData[FPos] != '<')
        scanText();
    else if (at(FPos, "<?xml", 5) && FPos + 5 < FSize && IsBlank(FData[FPos + 5]))
        scanXmlProlog();
    else if (at(FPos, "<?", 2))
        scanProcessingInstruction();
    else if (at(FPos, "<!--", 4))
        scanComment();
    else if (at(FPos, "<!DOCTYPE", 9))
        scanDoctype();
    else if (at(FPos, "<![CDATA[", 9))
        scanCData();
    else
        scanTag();
    return true;
}

void TXmlParser::scanXmlProlog()
{
    CurPartType = ptXmlProlog;
    const qsizetype end = find("?>", 2, FPos + 5);
    const qsizetype limit = end < 0 ? FSize : end;
    // The declaration's pseudo-attributes are read as ordinary attributes, up to "?>" or the end
    // of the text.
    scanAttributes(FPos + 5, limit);
    // A declaration without an encoding resets decoding to UTF-8, even after an earlier
    // declaration named another encoding.
    QByteArray encoding("UTF-8");
    // With several encoding attributes the first one written wins, because the sorted order puts
    // it last.
    for (int i = 0; i < attrCount(); ++i)
        if (View(attrName(i)) == "encoding")
            encoding = attrValue(i).toByteArray().toUpper();
    CurEncoding = encoding;
    FPos = end < 0 ? FSize : end + 2;
}

void TXmlParser::scanProcessingInstruction()
{
    CurPartType = ptPI;
    const qsizetype targetStart = FPos + 2;
    qsizetype pos = targetStart;
    // The target runs to a blank, "?" or ">", and may be empty.
    while (pos < FSize && !IsBlank(FData[pos]) && FData[pos] != '?' && FData[pos] != '>')
        ++pos;
    CurName = QByteArrayView(FData + targetStart, pos - targetStart);
    const qsizetype end = find("?>", 2, targetStart);
    const qsizetype limit = end < 0 ? FSize : end;
    // Whatever follows the target before "?>" is read as attributes.
    if (pos < limit)
        scanAttributes(pos, limit);
    FPos = end < 0 ? FSize : end + 2;
}

void TXmlParser::scanComment()
{
    CurPartType = ptComment;
    const qsizetype start = FPos + 4;
    const qsizetype end = find("-->", 3, start);
    const qsizetype stop = end < 0 ? FSize : end;
    // Comment text is copied raw, with no decoding and no reference resolution.
    CurContent.append(FData + start, stop - start);
    CurSourceStart = start;
    CurSourceLength = stop - start;
    FPos = end < 0 ? FSize : end + 3;
}

void TXmlParser::scanDoctype()
{
    // The declaration is skipped, an internal subset in brackets included.
    CurPartType = ptDtdc;
    qsizetype pos = FPos + 9;
    while (pos < FSize && FData[pos] != '>' && FData[pos] != '[')
        ++pos;
    // An internal subset is taken to end at the first "]" after "[", and the declaration at the
    // first ">" after that.
    if (pos < FSize && FData[pos] == '[') {
        const qsizetype closeBracket = find(']', pos + 1);
        pos = closeBracket < 0 ? FSize : find('>', closeBracket + 1);
        if (pos < 0)
            pos = FSize;
    }
    // No content or name is set, so callers only see the ptDtdc type.
    FPos = pos < FSize ? pos + 1 : FSize;
}

void TXmlParser::scanCData()
{
    CurPartType = ptCData;
    const qsizetype start = FPos + 9;
    const qsizetype end = find("]]>", 3, start);
    const qsizetype stop = end < 0 ? FSize : end;
    // The section is decoded but references in it stay literal.
    decodeRun(CurContent, FData + start, stop - start);
    CurSourceStart = start;
    CurSourceLength = stop - start;
    FPos = end < 0 ? FSize : end + 3;
}

void TXmlParser::scanTag()
{
    qsizetype pos = FPos + 1;
    bool endTag = false;
    if (pos < FSize && FData[pos] == '/') {
        endTag = true;
        ++pos;
    }
    if (pos >= FSize) {
        // "<" or "</" as the last characters: nothing to read.
        CurPartType = ptNone;
        FPos = FSize;
        return;
    }
    // The name always takes its first character, whatever it is.
    const qsizetype nameStart = pos++;
    while (pos < FSize && !IsBlank(FData[pos]) && FData[pos] != '/' && FData[pos] != '>')
        ++pos;
    CurName = QByteArrayView(FData + nameStart, pos - nameStart);
    // The scan is bounded only by the end of the text. It stops at ">" or at any character that
    // cannot start a name, such as "/".
    const qsizetype stop = scanAttributes(pos, FSize);
    // A "/" where the attributes stop marks an empty tag, even on an end tag. Example: "<br/>"
    // gives the name "br" and stops at "/", so the part is ptEmptyTag.
    if (stop < FSize && FData[stop] == '/')
        CurPartType = ptEmptyTag;
    else
        CurPartType = endTag ? ptEndTag : ptStartTag;
    // Whatever lies between the stop and the next ">" is dropped. With no ">", the rest of the
    // text is used up.
    const qsizetype gt = find('>', stop);
    FPos = gt < 0 ? FSize : gt + 1;
}

qsizetype TXmlParser::scanAttributes(qsizetype pos, qsizetype limit)
{
    for (;;) {
        while (pos < limit && IsBlank(FData[pos]))
            ++pos;
        if (pos >= limit)
            return limit;
        // Returns the position without consuming it, so the caller can tell ">" from "/" or other
        // bytes.
        if (FData[pos] == '>' || !IsNameStart(FData[pos]))
            return pos;
        const qsizetype nameStart = pos;
        // The name ends at a blank, "/", "=" or ">", so "a/" ends the name before the "/".
        while (pos < limit && !IsBlank(FData[pos]) && FData[pos] != '/' && FData[pos] != '=' && FData[pos] != '>')
            ++pos;
        const qsizetype nameLength = pos - nameStart;
        // Whatever stands between the name and the next "=" is skipped, so
        // a bare attribute takes the value after the next "=" of the tag; at
        // the end of the tag it is dropped.
        while (pos < limit && FData[pos] != '=' && FData[pos] != '>')
            ++pos;
        if (pos >= limit || FData[pos] == '>')
            return pos;
        // Skips the "=" and then any blanks before the value.
        ++pos;
        while (pos < limit && IsBlank(FData[pos]))
            ++pos;
        // An "=" at the very end gives the attribute an empty value.
        if (pos >= limit) {
            addAttribute(nameStart, nameLength, FData + pos, 0);
            return limit;
        }
        const char quote = FData[pos];
        // A quoted value runs to the same quote character or to limit; the quotes are not part of
        // the value.
        if (quote == '"' || quote == '\'') {
            const qsizetype valueStart = pos + 1;
            const void *close = valueStart < limit
                                    ? std::memchr(FData + valueStart, quote, std::size_t(limit - valueStart))
                                    : nullptr;
            const qsizetype valueEnd = close ? static_cast<const char *>(close) - FData : limit;
            addAttribute(nameStart, nameLength, FData + valueStart, valueEnd - valueStart);
            // An unclosed quote uses everything up to limit, so the next pass of the loop returns
            // limit.
            pos = close ? valueEnd + 1 : limit;
        } else {
            // An unquoted value ends only at a blank or ">", so a "/" belongs to it. Example: in
            // "<a href=x/>" the value is "x/" and the tag stays ptStartTag.
            const qsizetype valueStart = pos;
            while (pos < limit && !IsBlank(FData[pos]) && FData[pos] != '>')
                ++pos;
            addAttribute(nameStart, nameLength, FData + valueStart, pos - valueStart);
        }
    }
}

void TXmlParser::addAttribute(qsizetype nameStart, qsizetype nameLength, const char *value, qsizetype valueLength)
{
    // Line breaks and tabs become spaces before references are resolved.
    FScratch.resize(valueLength);
    char *v = FScratch.data();
    for (qsizetype i = 0; i < valueLength; ++i) {
        const char c = value[i];
        v[i] = (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    // All attributes of a part share FAttrValues. The span keeps an offset rather than a pointer,
    // so it stays valid when the buffer grows.
    const qsizetype valueStart = FAttrValues.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < valueLength) {
        const void *amp = std::memchr(v + i, '&', std::size_t(valueLength - i));
        if (!amp)
            break;
        const qsizetype a = static_cast<const char *>(amp) - v;
        // The plain run before each "&" is decoded first, so the output keeps the order of the
        // text.
        decodeRun(FAttrValues, v + runStart, a - runStart);
        // In a value the ";" is looked for from two characters after "&".
        const void *semi =
            a + 2 < valueLength ? std::memchr(v + a + 2, ';', std::size_t(valueLength - a - 2)) : nullptr;
        // Example: "&;x;" skips the first ";" and gives the unknown name ";x", which is appended
        // as is. The ";" may lie anywhere further on in the value, and everything up to it becomes
        // the name.
        if (semi) {
            const qsizetype s = static_cast<const char *>(semi) - v;
            appendReference(FAttrValues, QByteArrayView(v + a + 1, s - a - 1), true);
            i = s + 1;
        } else {
            // No reference: the "&" and the character after it stay.
            const qsizetype keep = std::min<qsizetype>(2, valueLength - a);
            // Example: "a&b" keeps "&b", and a trailing "&" keeps only itself. These bytes are
            // appended undecoded.
            FAttrValues.append(v + a, keep);
            i = a + keep;
        }
        runStart = i;
    }
    // The run after the last reference, or the whole value when it has no "&".
    decodeRun(FAttrValues, v + runStart, valueLength - runStart);

    const int index = int(FAttrs.size());
    // The span records both where the decoded value lies in FAttrValues and where the raw value
    // lies in the text.
    FAttrs.push_back({nameStart, nameLength, valueStart, FAttrValues.size() - valueStart, value - FData, valueLength});
    // Sorted by name; in front of earlier attributes of the same name.
    const std::string_view name(FData + nameStart, std::size_t(nameLength));
    // lower_bound puts the new index before any equal name, so duplicate names come out in reverse
    // order of writing.
    const auto place = std::lower_bound(FAttrOrder.begin(), FAttrOrder.end(), name, [this](int other, std::string_view n) {
        const TAttrSpan &o = FAttrs[std::size_t(other)];
        return std::string_view(FData + o.nameStart, std::size_t(o.nameLength)) < n;
    });
    FAttrOrder.insert(place, index);
}

void TXmlParser::scanText()
{
    CurPartType = ptContent;
    CurSourceStart = FPos;
    qsizetype pos = FPos;
    qsizetype runStart = pos;
    qsizetype lt = -1;
    for (;;) {
        // The "<" is looked up again only once pos has moved past it. That happens when a
        // reference's ";" lies beyond the "<": the reference then swallows the "<", and the run
        // goes on after the ";".
        if (lt < pos) {
            lt = find('<', pos);
            if (lt < 0)
                lt = FSize;
        }
        const void *amp = pos < lt ? std::memchr(FData + pos, '&', std::size_t(lt - pos)) : nullptr;
        if (!amp) {
            // With no "&" before "<", the rest is decoded and the part ends at the "<" or at the
            // end of the text.
            decodeRun(CurContent, FData + runStart, lt - runStart);
            FPos = lt;
            CurSourceLength = FPos - CurSourceStart;
            return;
        }
        const qsizetype a = static_cast<const char *>(amp) - FData;
        decodeRun(CurContent, FData + runStart, a - runStart);
        // In text the reference runs to the next ";" anywhere in the page.
        const qsizetype semi = nextSemicolon(a + 1);
        if (semi < 0) {
            pos = a + 1; // the "&" is dropped
        } else {
            // Passing false makes a numeric reference that does not parse become a space.
            appendReference(CurContent, QByteArrayView(FData + a + 1, semi - a - 1), false);
            pos = semi + 1;
        }
        runStart = pos;
    }
}
