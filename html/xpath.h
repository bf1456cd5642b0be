#pragma once
// Finding nodes in a document tree with an XPath expression.
#include <QString>

#include "html/document_queries.h"

// Evaluates `expression` with `root` as the only context node and stores the
// nodes of the result in `nodes`, in order, without empty entries. Never
// fails on a bad expression: what the evaluation produced around the error
// is returned (often nothing).
void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root);

// The same, also handing out the parser's error listing ("*** Errors ***"
// and the messages, "Empty Source", or empty when the expression was fine).
void XPathFindElements(TNodeArray &nodes, const QString &expression, TNode *root, QString &errorListing);
