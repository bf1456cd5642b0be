#pragma once
// The XPath parser: a recursive-descent parser with one token of look-ahead
// that evaluates while it parses (there is no syntax tree). A step that runs
// once per context node re-reads its own tokens for each node. Syntax errors
// never stop the parse; they go to the error listing.
#include <QByteArray>

#include <optional>
#include <unordered_map>

#include "engine/html/document_queries.h"
#include "engine/html/xpath_scanner.h"
#include "engine/html/xpath_steps.h"
#include "engine/html/xpath_value.h"

class TXPathParser {
public:
    // The expression as 8-bit (Windows-1252) text.
    QByteArray SourceString;
    // Set to the context before Parse, holds the result after it (entries
    // may be empty: the parent of the document).
    TNodeArray Nodes;

    void Parse();
    // The whole value after Parse: besides the nodes, the integer, string
    // or Boolean an expression such as count(...) computes.
    const TXPathParams &Value() const { return fNodes; }
    bool Successful() const { return FErrorCount == 0; }
    int ErrorCount() const { return FErrorCount; }
    // "*** Errors ***" and the messages when errors were counted, "Empty
    // Source" for an empty expression, else empty. Lines end with CR LF.
    const QByteArray &Listing() const { return FListing; }

private:
    struct TState {
        int position;
        TXPathTokenInfo token;
        TXPathTokenInfo lookAhead;
    };
    TState Save() const { return {FScanner.Position(), FToken, FLookAhead}; }
    void Restore(const TState &state);

    void Get();
    void Expect(int code);
    void SynErr(int code);
    void ReportSyntaxError(int code, int offset);
    void AddError(const QByteArray &message);
    QByteArray TextFrom(int start) const;

    // Grammar routines: each evaluates its part in `context` into `value`
    // (never the same object).
    void Expr(const TXPathParams &context, TXPathParams &value);
    void OrExpr(const TXPathParams &context, TXPathParams &value);
    void AndExpr(const TXPathParams &context, TXPathParams &value);
    void ComparisonExpr(const TXPathParams &context, TXPathParams &value);
    void RangeExpr(const TXPathParams &context, TXPathParams &value);
    void AdditiveExpr(const TXPathParams &context, TXPathParams &value);
    void UnionExpr(const TXPathParams &context, TXPathParams &value);
    void PathExpr(const TXPathParams &context, TXPathParams &value);
    void RelativePath(const TXPathParams &context, TXPathParams &value, int prefix);
    void Step(const TXPathParams &context, TXPathParams &value, int prefix);
    void FunctionCall(const TXPathParams &context, TXPathParams &value);
    void AxisStep(const TXPathParams &context, TXPathParams &value, int prefix);
    void StepNodes(TNodeArray &found, TNode *context, bool hasContext, int prefix);
    std::optional<TXPathNodeTest> NodeTest();
    void PredicateList(TNodeArray &nodes);
    void FilterExpr(const TXPathParams &context, TXPathParams &value);
    void Primary(const TXPathParams &context, TXPathParams &value);
    void StringLiteral(TXPathParams &value);

    TXPathScanner FScanner;
    TXPathTokenInfo FToken;      // the token read last
    TXPathTokenInfo FLookAhead;  // the token the grammar decides on
    int FErrorCount = 0;
    int FErrorDistance = 2;  // tokens read since the last syntax error
    int FDepth = 0;          // nesting of expressions
    QByteArray FMessages;
    QByteArray FListing;
    // Node tests by their offset: a step read again for every context node
    // builds its test once.
    std::unordered_map<int, TXPathNodeTest> FNodeTests;
    TXPathParams fNodesStart;
    TXPathParams fNodes;
};
