/*
 * Converts XPath result values between boolean, integer and 8-bit string, and supplies node text.
 * A TXPathParams holds at most one scalar, because each setter calls Clean first. The readers test
 * the flags in a fixed order and fall back to the first node of the set. Attribute text is built
 * from the attribute's value by the same steps as element text, and one template reads integers
 * from both 8-bit and UTF-16 text.
 */
#include "engine/html/xpath_value.h"

#include "base/text/windows1252.h"

#include <limits>

void TXPathParams::Clean()
{
    nodes.clear();
    HasInt = HasBool = HasStr = BoolVal = false;
    IntVal = 0;
    StrVal.clear();
    colSize = colPos = 0;
}

void TXPathParams::SetBool(bool value)
{
    Clean();
    HasBool = true;
    BoolVal = value;
}

void TXPathParams::SetInt(std::int32_t value)
{
    Clean();
    HasInt = true;
    IntVal = value;
}

void TXPathParams::SetStr(const QByteArray &value)
{
    Clean();
    HasStr = true;
    StrVal = value;
}

bool XPathTruthValue(const TXPathParams &value)
{
    // The flags are tested in a fixed order; a set without a scalar is true when it is non-empty.
    if (value.HasBool)
        return value.BoolVal;
    if (value.HasInt)
        return value.IntVal != 0;
    if (value.HasStr)
        return !value.StrVal.isEmpty();
    return !value.nodes.empty();
}

std::int32_t XPathIntegerValue(const TXPathParams &value)
{
    // A boolean reads as 0 here, because the Clean inside SetBool left no nodes.
    if (value.HasInt)
        return value.IntVal;
    if (value.HasStr)
        return XPathReadInteger(QByteArrayView(value.StrVal));
    if (!value.nodes.empty())
        return XPathReadInteger(QStringView(XPathInnerText(value.nodes.front())));
    return 0;
}

QByteArray XPathStringValue(const TXPathParams &value)
{
    if (value.HasStr)
        return value.StrVal;
    // Only the first node counts; integers and booleans give empty text.
    if (!value.nodes.empty())
        return XPathNodeText(value.nodes.front());
    return {};
}

namespace {

// A text that the normalising, the first-space rule and entity decoding all
// leave as it is (most attribute values).
bool isPlainText(const QString &text)
{
    // Each rejected case is one the steps below might change: a leading space (the first-space
    // rule), CR, LF, tab or a doubled space (normalising), and "&" (entities).
    if (text.startsWith(u' '))
        return false;
    char16_t previous = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == u'\r' || u == u'\n' || u == u'\t' || (u == u' ' && previous == u' '))
            return false;
        previous = u;
    }
    return true;
}

} // namespace

QString XPathInnerText(const TNode *node)
{
    if (!node || !node->isAttr())
        return GetNodeInnerText(node);
    // The steps of GetNodeInnerText for an attribute and its one text child.
    const QString &name = node->nodeNameRef();
    const QString value = node->nodeValue();
    if (isPlainText(value))
        return value;
    if (IsWhitespacePreservingName(name))
        return DecodeHTMLEntities(DecodeHTMLEntities(value));
    QString text = NormalizeInnerText(value);
    if (text.startsWith(u' ') && !IsInlineElement(name))
        text.remove(0, 1);
    return DecodeHTMLEntities(text);
}

QByteArray XPathNodeText(const TNode *node)
{
    return node ? StringToWindows1252(XPathInnerText(node)) : QByteArray();
}

namespace {

char16_t codeUnit(QByteArrayView text, qsizetype i) { return static_cast<unsigned char>(text[i]); }
char16_t codeUnit(QStringView text, qsizetype i) { return text[i].unicode(); }

template <typename Text> std::int32_t readInteger(Text text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    // Only spaces are skipped, and only before the sign: " 42" reads 42, but "42 " and " - 5" read
    // 0.
    while (i < size && codeUnit(text, i) == u' ')
        ++i;
    bool negative = false;
    if (i < size && (codeUnit(text, i) == u'+' || codeUnit(text, i) == u'-')) {
        negative = codeUnit(text, i) == u'-';
        ++i;
    }
    // An empty text, or a sign with no digits, reads 0.
    if (i >= size)
        return 0;
    std::int64_t magnitude = 0;
    for (; i < size; ++i) {
        const char16_t c = codeUnit(text, i);
        if (c < u'0' || c > u'9')
            return 0;
        magnitude = magnitude * 10 + (c - u'0');
        // The bound is 2^31 so that "-2147483648" still fits; the 64-bit magnitude cannot
        // overflow, because the loop stops as soon as the value passes the bound.
        if (magnitude > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return 0;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    // Only the positive side can go over: "2147483648" is rejected here and reads 0.
    if (result > std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::int32_t(result);
}

} // namespace

std::int32_t XPathReadInteger(QByteArrayView text)
{
    return readInteger(text);
}

std::int32_t XPathReadInteger(QStringView text)
{
    return readInteger(text);
}
