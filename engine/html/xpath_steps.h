#pragma once
// The node-set a single XPath step yields for one context node: the
// abbreviated steps (".", "..", "@name", "name", "text()" after "/" or "//")
// and the explicit axes. Every walk is iterative, so tree depth is no limit.
#include <QString>

#include "engine/html/document_queries.h"

// A node test as written ("text()", "node()", "*", ".", or a name).
class TXPathNodeTest {
public:
    explicit TXPathNodeTest(const QString &text);
    const QString &text() const { return FText; }
    // Node test of an explicit axis: "text()" takes text nodes, "node()" and
    // "*" elements, a name any node of exactly that nodeName.
    bool AcceptsOnAxis(const TNode *node) const;

    enum Kind { TextNodes, AnyNode, AnyElement, Self, Named };
    Kind kind() const { return FKind; }

private:
    QString FText;
    Kind FKind;
};

// A step without an explicit axis; `afterDoubleSlash` when "//" stands
// before it.
void XPathAbbreviatedStep(TNodeArray &out, TNode *context, bool afterDoubleSlash,
                          const TXPathNodeTest &test);

// "@" and a name, "@*", or the "ATTRIBUTE::" axis.
void XPathAttributeStep(TNodeArray &out, TNode *context, const TXPathNodeTest &test);

// A step with an explicit axis (token code of the axis keyword) other than
// the attribute axis.
void XPathAxisStep(TNodeArray &out, TNode *context, int axisCode, const TXPathNodeTest &test);
