/*
 * Compares two XPath operands and picks the mode from the first kind present on either side:
 * Boolean, then integer, then string. Two scalars give a Boolean result. A scalar against a node
 * set filters the set instead, keeping the nodes whose inner text satisfies the comparison. An
 * operator the mode does not know gives false or a result with no nodes, and two node sets return
 * the left operand unchanged.
 */
#include "engine/html/xpath_compare.h"

#include "base/text/windows1252.h"

namespace {

// Swaps the sides of an ordering operator, for an integer written on the right.
QByteArray mirrored(const QByteArray &op)
{
    if (op == "<")
        return ">";
    if (op == ">")
        return "<";
    if (op == "<=")
        return ">=";
    if (op == ">=")
        return "<=";
    return op;
}

bool compareIntegers(std::int32_t a, const QByteArray &op, std::int32_t b)
{
    if (op == "=")
        return a == b;
    if (op == "!=")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == "<=")
        return a <= b;
    if (op == ">")
        return a > b;
    if (op == ">=")
        return a >= b;
    return false;
}

template <typename Text> bool compareStrings(const Text &s1, const QByteArray &op, const Text &s2)
{
    if (op == "=")
        return s1 == s2;
    if (op == "!=")
        return s1 != s2;
    if (op == "~")
        return s2.contains(s1);
    if (op == "~*")
        return s1.contains(s2);
    return false;
}

bool isIntegerOperator(const QByteArray &op)
{
    return op == "=" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool isStringOperator(const QByteArray &op)
{
    return op == "=" || op == "!=" || op == "~" || op == "~*";
}

} // namespace

TXPathParams XPathCompare(const TXPathParams &left, const QByteArray &op, const TXPathParams &right)
{
    TXPathParams result;
    // The other side is reduced with XPathTruthValue. Operators other than =, !=, or and and give
    // false.
    if (left.HasBool || right.HasBool) {
        const bool a = XPathTruthValue(left);
        const bool b = XPathTruthValue(right);
        bool value = false;
        if (op == "=")
            value = a == b;
        else if (op == "!=")
            value = a != b;
        else if (op == "or")
            value = a || b;
        else if (op == "and")
            value = a && b;
        result.SetBool(value);
        return result;
    }
    if (left.HasInt || right.HasInt) {
        const bool integerLeft = left.HasInt;
        const TXPathParams &a = integerLeft ? left : right;
        const TXPathParams &b = integerLeft ? right : left;
        // The integer is always put on the left, so an integer written on the right needs its
        // ordering reversed: node < 5 becomes 5 > node.
        const QByteArray actualOp = integerLeft ? op : mirrored(op);
        const std::int32_t aValue = XPathIntegerValue(a);
        // A string on the other side is also converted with XPathIntegerValue, so the comparison
        // stays numeric.
        if (b.HasInt || b.HasStr) {
            result.SetBool(compareIntegers(aValue, actualOp, XPathIntegerValue(b)));
            return result;
        }
        if (!isIntegerOperator(actualOp))
            return result;
        for (TNode *node : b.nodes) {
            // Each node's inner text is read as an integer before the comparison.
            const std::int32_t bValue = XPathReadInteger(QStringView(XPathInnerText(node)));
            if (compareIntegers(aValue, actualOp, bValue))
                result.nodes.push_back(node);
        }
        return result;
    }
    if (left.HasStr || right.HasStr) {
        // s1 is always the string side, so with "~" the other text must contain it: s1 "ab" keeps
        // a node whose text is "xaby".
        const QByteArray &s1 = left.HasStr ? left.StrVal : right.StrVal;
        const TXPathParams &second = left.HasStr ? right : left;
        if (second.HasStr) {
            result.SetBool(compareStrings(s1, op, second.StrVal));
            return result;
        }
        if (!isStringOperator(op))
            return result;
        // Tree texts hold only Windows-1252 characters, so comparing with the
        // widened string is the same as comparing narrowed texts.
        const QString wide = Windows1252ToString(s1);
        for (TNode *node : second.nodes)
            if (compareStrings(wide, op, XPathInnerText(node)))
                result.nodes.push_back(node);
        return result;
    }
    // Node-sets on both sides: nothing is compared.
    return left;
}
