/*
 * Runs the XPath parser over the expression converted to Windows-1252, with root as its only
 * starting node. It then hands out the result with null entries removed and the parser's listing
 * converted back to a QString.
 */
#include "html/xpath.h"

#include "analysis/windows1252.h"
#include "html/xpath_parser.h"

#include <algorithm>

void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root, QString &errorListing)
{
    TXPathParser parser;
    parser.SourceString = StringToWindows1252(expression);
    parser.Nodes = {root};
    parser.Parse();
    nodes = std::move(parser.Nodes);
    nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
    errorListing = Windows1252ToString(parser.Listing());
}

void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root)
{
    QString discarded;
    XPathFindElements(nodes, expression, root, discarded);
}
