#pragma once
// The value an XPath routine hands on: a node-set and, at most one at a time,
// an integer, a boolean or an 8-bit string, plus the predicate counters.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

#include "engine/html/document_queries.h"

struct TXPathParams {
    TNodeArray nodes;
    bool HasInt = false;
    std::int32_t IntVal = 0;
    bool HasBool = false;
    bool BoolVal = false;
    bool HasStr = false;
    QByteArray StrVal;
    std::int32_t colSize = 0;  // inside a predicate: size of the filtered set
    std::int32_t colPos = 0;   // inside a predicate: 0-based position of the tested node

    void Clean();
    // Each setter cleans the value first, so the result holds no nodes.
    void SetBool(bool value);
    void SetInt(std::int32_t value);
    void SetStr(const QByteArray &value);
};

bool XPathTruthValue(const TXPathParams &value);
std::int32_t XPathIntegerValue(const TXPathParams &value);
QByteArray XPathStringValue(const TXPathParams &value);

// The inner text of a node (GetNodeInnerText); an attribute's is worked out
// from its value, so that its text child need not be created.
QString XPathInnerText(const TNode *node);
// The same as 8-bit text (empty for no node).
QByteArray XPathNodeText(const TNode *node);
// Reads optional leading spaces, an optional sign and decimal digits filling
// the rest of the text; 0 when the text is anything else or leaves 32 bits.
std::int32_t XPathReadInteger(QByteArrayView text);
std::int32_t XPathReadInteger(QStringView text);
