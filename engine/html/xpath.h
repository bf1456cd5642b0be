#pragma once
// Finding nodes in a document tree with an XPath expression.
#include <QString>

#include <cstdint>

#include "engine/html/document_queries.h"

// Evaluates `expression` with `root` as the only context node and stores the
// nodes of the result in `nodes`, in order, without empty entries. Never
// fails on a bad expression: what the evaluation produced around the error
// is returned (often nothing).
void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root);

// The same, also handing out the parser's error listing ("*** Errors ***"
// and the messages, "Empty Source", or empty when the expression was fine).
void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root, QString &errorListing);

// The value of an expression: the nodes it finds or, for an expression such
// as count(//a), normalize-space(//title) or count(//a) > 10, the integer,
// string or Boolean it computes (its node list is then empty).
struct TXPathResult {
    enum TKind { Nodes, Integer, String, Boolean };
    TKind kind = Nodes;
    TNodeArray nodes;
    std::int32_t integer = 0;
    QString string;
    bool boolean = false;
    QString errorListing;
};
TXPathResult XPathEvaluate(const QString &expression, TNode *root);
