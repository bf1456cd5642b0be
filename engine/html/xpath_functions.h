#pragma once
// The XPath function library ("last(", "count(", "contains(", ...).
#include <QByteArray>

#include <vector>

#include "engine/html/xpath_value.h"

// Calls the function `name` (lowercased, spaces removed, with its "(") with
// arguments evaluated in `context`, and stores its value in `result`. Returns
// false with the text for the error listing in `error` when the call counts
// as an error (unknown name, missing arguments, a pattern that does not
// compile); `result` then still holds the function's fallback value.
bool XPathCallFunction(const QByteArray &name, const TXPathParams &context,
                       const std::vector<TXPathParams> &args, TXPathParams &result, QByteArray &error);
