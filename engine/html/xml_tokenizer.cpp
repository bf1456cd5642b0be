#include "engine/html/xml_tokenizer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/text/windows1252.h"
#include "engine/html/named_references.h"

namespace {

constexpr char kInverted = char(0xBF);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == ':' || u == '_' ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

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

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The byte that stands for a character: itself below 0x80, else the
// Windows-1252 byte whose Unicode value it is, or 0xBF.
int AnsiByte(char32_t code)
{
    if (code < 0x80)
        return int(code);
    return UnicodeToWindows1252(code);
}

// A character reference as read at the text just after an "&": how many
// bytes it takes (0 when the "&" starts no reference) and the one or two
// bytes it stands for. Decoded, a reference is always shorter than written.
struct TReference {
    qsizetype length = 0;
    char bytes[2] = {};
    int size = 0;

    void set(qsizetype taken, char b)
    {
        length = taken;
        bytes[0] = b;
        size = 1;
    }
};

// "#65", "#x41", with or without the ";" (a browser takes the digits up to
// the first character that cannot be one). A number beyond 32 bits gives a
// space in text and 0xBF in a value; a code with no byte gives 0xBF.
TReference ReadNumericReference(const char *p, qsizetype n, bool inAttribute)
{
    TReference ref;
    qsizetype i = 1;
    const bool hex = i < n && (p[i] == 'x' || p[i] == 'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    long long value = 0;
    bool tooBig = false;
    for (; i < n; ++i) {
        const int digit = hex ? HexDigit(p[i]) : (p[i] >= '0' && p[i] <= '9' ? p[i] - '0' : -1);
        if (digit < 0)
            break;
        if (!tooBig) {
            value = value * (hex ? 16 : 10) + digit;
            tooBig = value > 0x7FFFFFFF;
        }
    }
    if (i == digitsStart)
        return ref; // "&#", "&#x" without digits: plain text
    if (i < n && p[i] == ';')
        ++i;
    if (tooBig) {
        ref.set(i, inAttribute ? kInverted : ' ');
    } else {
        const int byte = AnsiByte(char32_t(value));
        ref.set(i, byte < 0 ? kInverted : char(byte));
    }
    return ref;
}

// A name from the HTML table ended by ";", or else the longest legacy name
// the text starts with, which browsers take without ";". In an attribute
// value a legacy name followed by "=" or a letter or digit is plain text
// ("?a=1&copy=2" keeps its "&copy").
TReference ReadNamedReference(const char *p, qsizetype n, bool inAttribute)
{
    TReference ref;
    const qsizetype cap = std::min<qsizetype>(n, LongestReferenceName() + 1);
    qsizetype run = 0;
    while (run < cap && IsAsciiAlnum(p[run]))
        ++run;
    const TNamedReference *entry = nullptr;
    qsizetype taken = 0;
    if (run < n && p[run] == ';' && run <= LongestReferenceName()) {
        entry = FindNamedReference(std::string_view(p, std::size_t(run)));
        taken = run + 1;
    }
    if (!entry) {
        for (qsizetype len = std::min<qsizetype>(run, LongestLegacyReferenceName()); len > 1; --len) {
            const TNamedReference *e = FindNamedReference(std::string_view(p, std::size_t(len)));
            if (e && e->legacy) {
                if (inAttribute && len < n && (p[len] == '=' || IsAsciiAlnum(p[len])))
                    return ref;
                entry = e;
                taken = len;
                break;
            }
        }
    }
    if (!entry)
        return ref;
    const int first = AnsiByte(entry->first);
    if (!entry->second) {
        ref.set(taken, first < 0 ? kInverted : char(first));
        return ref;
    }
    // A pair ("fj", or a character with a combining mark): both bytes, or
    // one 0xBF for the character the code page lacks.
    const int second = AnsiByte(entry->second);
    if (first < 0 || second < 0) {
        ref.set(taken, kInverted);
    } else {
        ref.set(taken, char(first));
        ref.bytes[1] = char(second);
        ref.size = 2;
    }
    return ref;
}

// The reference at `p`, the text just after an "&", with `n` bytes left in
// the text run or value.
TReference ReadReference(const char *p, qsizetype n, bool inAttribute)
{
    if (n <= 0)
        return {};
    if (p[0] == '#')
        return ReadNumericReference(p, n, inAttribute);
    if (IsAsciiAlnum(p[0]))
        return ReadNamedReference(p, n, inAttribute);
    return {};
}

// Resolves the references of `text` in place (the result is never longer)
// and returns the new length.
qsizetype ResolveReferences(char *text, qsizetype length, bool inAttribute)
{
    const void *amp = std::memchr(text, '&', std::size_t(length));
    if (!amp)
        return length;
    qsizetype r = static_cast<const char *>(amp) - text;
    qsizetype w = r;
    while (r < length) {
        if (text[r] == '&') {
            // Read whole before anything is written over it: w <= r.
            const TReference ref = ReadReference(text + r + 1, length - r - 1, inAttribute);
            if (ref.length > 0) {
                text[w++] = ref.bytes[0];
                if (ref.size > 1)
                    text[w++] = ref.bytes[1];
                r += 1 + ref.length;
                continue;
            }
        }
        // Plain text up to the next "&", the "&" that starts no reference
        // included.
        const void *next = r + 1 < length ? std::memchr(text + r + 1, '&', std::size_t(length - r - 1)) : nullptr;
        const qsizetype stop = next ? static_cast<const char *>(next) - text : length;
        if (w != r)
            std::memmove(text + w, text + r, std::size_t(stop - r));
        w += stop - r;
        r = stop;
    }
    return w;
}

} // namespace

TXmlParser::TXmlParser(QByteArrayView text) : CurEncoding("UTF-8"), FData(text.data()), FSize(text.size())
{
    if (at(0, "\xEF\xBB\xBF", 3))
        FPos = 3;
    FAttrValues.reserve(256);
    FContent.reserve(256);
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
    return pos + length <= FSize && std::memcmp(FData + pos, literal, std::size_t(length)) == 0;
}

qsizetype TXmlParser::find(char c, qsizetype from) const
{
    if (from >= FSize)
        return -1;
    const void *hit = std::memchr(FData + from, c, std::size_t(FSize - from));
    return hit ? static_cast<const char *>(hit) - FData : -1;
}

qsizetype TXmlParser::find(const char *literal, qsizetype length, qsizetype from) const
{
    if (from >= FSize)
        return -1;
    const std::string_view hay(FData + from, std::size_t(FSize - from));
    const std::size_t hit = hay.find(std::string_view(literal, std::size_t(length)));
    return hit == std::string_view::npos ? -1 : from + qsizetype(hit);
}

bool TXmlParser::Scan()
{
    if (FPos >= FSize)
        return false;
    CurContent = QByteArrayView();
    CurSourceStart = FPos;
    CurSourceLength = 0;
    CurName = QByteArrayView();
    FAttrs.clear();
    FAttrOrder.clear();
    FAttrValues.resize(0);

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
    scanAttributes(FPos + 5, limit);
    QByteArray encoding("UTF-8");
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
    while (pos < FSize && !IsBlank(FData[pos]) && FData[pos] != '?' && FData[pos] != '>')
        ++pos;
    CurName = QByteArrayView(FData + targetStart, pos - targetStart);
    const qsizetype end = find("?>", 2, targetStart);
    const qsizetype limit = end < 0 ? FSize : end;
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
    CurContent = QByteArrayView(FData + start, stop - start);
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
    if (pos < FSize && FData[pos] == '[') {
        const qsizetype closeBracket = find(']', pos + 1);
        pos = closeBracket < 0 ? FSize : find('>', closeBracket + 1);
        if (pos < 0)
            pos = FSize;
    }
    FPos = pos < FSize ? pos + 1 : FSize;
}

void TXmlParser::scanCData()
{
    CurPartType = ptCData;
    const qsizetype start = FPos + 9;
    const qsizetype end = find("]]>", 3, start);
    const qsizetype stop = end < 0 ? FSize : end;
    CurContent = QByteArrayView(FData + start, stop - start);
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
    const qsizetype stop = scanAttributes(pos, FSize);
    if (stop < FSize && FData[stop] == '/')
        CurPartType = ptEmptyTag;
    else
        CurPartType = endTag ? ptEndTag : ptStartTag;
    const qsizetype gt = find('>', stop);
    FPos = gt < 0 ? FSize : gt + 1;
}

qsizetype TXmlParser::scanAttributes(qsizetype pos, qsizetype limit)
{
    const qsizetype stop = scanAttributeList(pos, limit);
    sortAttributes();
    return stop;
}

qsizetype TXmlParser::scanAttributeList(qsizetype pos, qsizetype limit)
{
    for (;;) {
        while (pos < limit && IsBlank(FData[pos]))
            ++pos;
        if (pos >= limit)
            return limit;
        if (FData[pos] == '>' || !IsNameStart(FData[pos]))
            return pos;
        const qsizetype nameStart = pos;
        while (pos < limit && !IsBlank(FData[pos]) && FData[pos] != '/' && FData[pos] != '=' && FData[pos] != '>')
            ++pos;
        const qsizetype nameLength = pos - nameStart;
        while (pos < limit && IsBlank(FData[pos]))
            ++pos;
        if (pos >= limit || FData[pos] != '=') {
            // Written without a value ("<a data-nolog href=x>"): the empty
            // value, and the scan goes on with what follows.
            addAttribute(nameStart, nameLength, FData + nameStart, 0);
            continue;
        }
        ++pos;
        while (pos < limit && IsBlank(FData[pos]))
            ++pos;
        if (pos >= limit) {
            addAttribute(nameStart, nameLength, FData + pos, 0);
            return limit;
        }
        const char quote = FData[pos];
        if (quote == '"' || quote == '\'') {
            const qsizetype valueStart = pos + 1;
            const void *close = valueStart < limit
                                    ? std::memchr(FData + valueStart, quote, std::size_t(limit - valueStart))
                                    : nullptr;
            const qsizetype valueEnd = close ? static_cast<const char *>(close) - FData : limit;
            addAttribute(nameStart, nameLength, FData + valueStart, valueEnd - valueStart);
            pos = close ? valueEnd + 1 : limit;
        } else {
            const qsizetype valueStart = pos;
            while (pos < limit && !IsBlank(FData[pos]) && FData[pos] != '>')
                ++pos;
            addAttribute(nameStart, nameLength, FData + valueStart, pos - valueStart);
        }
    }
}

void TXmlParser::addAttribute(qsizetype nameStart, qsizetype nameLength, const char *value, qsizetype valueLength)
{
    // Line breaks and tabs become spaces, then references are resolved.
    const qsizetype valueStart = FAttrValues.size();
    FAttrValues.resize(valueStart + valueLength);
    char *v = FAttrValues.data() + valueStart;
    for (qsizetype i = 0; i < valueLength; ++i) {
        const char c = value[i];
        v[i] = (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    const qsizetype length = ResolveReferences(v, valueLength, true);
    FAttrValues.truncate(valueStart + length);
    FAttrs.push_back({nameStart, nameLength, valueStart, length, value - FData, valueLength});
}

// Sorted by name; an attribute goes in front of earlier ones of the same
// name. One sort per tag, so a tag with very many attributes stays cheap.
void TXmlParser::sortAttributes()
{
    FAttrOrder.resize(FAttrs.size());
    for (std::size_t i = 0; i < FAttrOrder.size(); ++i)
        FAttrOrder[i] = int(FAttrOrder.size() - 1 - i);
    const auto less = [this](int x, int y) {
        const TAttrSpan &a = FAttrs[std::size_t(x)];
        const TAttrSpan &b = FAttrs[std::size_t(y)];
        return std::string_view(FData + a.nameStart, std::size_t(a.nameLength)) <
               std::string_view(FData + b.nameStart, std::size_t(b.nameLength));
    };
    if (FAttrOrder.size() > 16) {
        std::stable_sort(FAttrOrder.begin(), FAttrOrder.end(), less);
        return;
    }
    // The few attributes of a usual tag: an insertion sort, stable too.
    for (std::size_t i = 1; i < FAttrOrder.size(); ++i) {
        const int x = FAttrOrder[i];
        std::size_t j = i;
        for (; j > 0 && less(x, FAttrOrder[j - 1]); --j)
            FAttrOrder[j] = FAttrOrder[j - 1];
        FAttrOrder[j] = x;
    }
}

void TXmlParser::scanText()
{
    CurPartType = ptContent;
    CurSourceStart = FPos;
    qsizetype end = find('<', FPos);
    if (end < 0)
        end = FSize;
    const qsizetype length = end - FPos;
    if (!std::memchr(FData + FPos, '&', std::size_t(length))) {
        CurContent = QByteArrayView(FData + FPos, length);
    } else {
        FContent.resize(length);
        std::memcpy(FContent.data(), FData + FPos, std::size_t(length));
        CurContent = QByteArrayView(FContent.constData(), ResolveReferences(FContent.data(), length, false));
    }
    FPos = end;
    CurSourceLength = length;
}
