#pragma once
// The comparison operators of XPath: between truth values, integers and
// strings, or between a constant and the texts of a node-set, which then
// narrows the node-set to the nodes that satisfy the comparison.
#include <QByteArray>

#include "engine/html/xpath_value.h"

// `op` is the operator text lowercased and trimmed ("=", "!=", "<", "~*",
// "is", ...).
TXPathParams XPathCompare(const TXPathParams &left, const QByteArray &op, const TXPathParams &right);
