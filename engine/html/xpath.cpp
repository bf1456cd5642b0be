/*
 * Connects QString callers to TXPathParser. The expression is narrowed to Windows-1252 and the
 * root becomes the only context node. After Parse, the found nodes or the computed value are
 * handed back, along with the parser's listing widened to QString.
 */
#include "engine/html/xpath.h"

#include "base/text/windows1252.h"
#include "engine/html/xpath_parser.h"

#include <algorithm>

void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root, QString &errorListing)
{
    TXPathParser parser;
    parser.SourceString = StringToWindows1252(expression);
    parser.Nodes = {root};
    parser.Parse();
    nodes = std::move(parser.Nodes);
    // Null entries are erased, and the remaining nodes keep the parser's order.
    nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
    errorListing = Windows1252ToString(parser.Listing());
}

void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root)
{
    QString discarded;
    XPathFindElements(nodes, expression, root, discarded);
}

TXPathResult XPathEvaluate(const QString &expression, TNode *root)
{
    TXPathParser parser;
    parser.SourceString = StringToWindows1252(expression);
    parser.Nodes = {root};
    parser.Parse();
    TXPathResult result;
    const TXPathParams &value = parser.Value();
    // The flags are checked in this order, so a value flagged as both Boolean and integer reports
    // Boolean. Nodes are returned only when no scalar flag is set.
    if (value.HasBool) {
        result.kind = TXPathResult::Boolean;
        result.boolean = value.BoolVal;
    } else if (value.HasInt) {
        result.kind = TXPathResult::Integer;
        result.integer = value.IntVal;
    } else if (value.HasStr) {
        result.kind = TXPathResult::String;
        result.string = Windows1252ToString(value.StrVal);
    } else {
        result.nodes = std::move(parser.Nodes);
        result.nodes.erase(std::remove(result.nodes.begin(), result.nodes.end(), nullptr), result.nodes.end());
    }
    result.errorListing = Windows1252ToString(parser.Listing());
    return result;
}
