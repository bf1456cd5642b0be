/*
 * Evaluates an XPath expression while parsing it, by recursive descent over the scanner's tokens
 * with one token of look-ahead in FLookAhead. Parse takes Nodes as the context, runs Expr and
 * writes the resulting nodes back; every grammar routine consumes its tokens through Get and
 * Expect and fills a TXPathParams value from its context. Steps over several context nodes and
 * predicates Save the scanner state and Restore it to read the same tokens once per node, so node
 * tests are cached by offset.
 */
#include "engine/html/xpath_parser.h"

#include "engine/html/xpath_compare.h"
#include "engine/html/xpath_functions.h"
#include "engine/html/xpath_tokens.h"

#include <utility>
#include <vector>

using namespace XPathToken;

namespace {

// Deeper nesting (parentheses, predicates, arguments) is refused rather than
// risking the stack.
constexpr int kMaxNesting = 100;

// These range tests depend on the token codes of each group being numbered contiguously.
bool isForwardAxis(int code) { return code >= ChildAxis && code <= FollowingAxis; }
bool isReverseAxis(int code) { return code == Parent || (code >= Ancestor && code <= AncestorOrSelf); }
bool isFunction(int code) { return code >= Last && code <= Concat; }
bool isComparison(int code) { return code >= Equal && code <= Follows; }

bool startsAxisStep(int code)
{
    return isForwardAxis(code) || isReverseAxis(code) || code == At || code == Name || code == Star
        || code == Dot || code == DotDot || code == Text || code == Node;
}

bool startsFilter(int code) { return code == Digits || code == String || code == Dollar || code == LeftParen; }
bool startsStep(int code) { return isFunction(code) || startsAxisStep(code) || startsFilter(code); }
// Decides whether an argument list or a parenthesised expression has any content.
bool startsExpr(int code) { return startsStep(code) || code == Slash || code == DoubleSlash; }

QByteArray asciiLower(QByteArray text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

// The operator text, lowercased and trimmed, of a comparison token.
const QByteArray &operatorText(int code)
{
    // The index is code - Equal, so the order must follow the comparison codes from Equal to
    // Follows: Equal + 1 gives "!=".
    static const QByteArray texts[] = {"=", "!=", "<", "<=", ">", ">=", "~", "~*", "is", "<<", ">>"};
    return texts[code - Equal];
}

// A quoted literal read from its opening quote: a doubled quote stands for
// one, a single one ends it.
QByteArray unquote(const QByteArray &text)
{
    // 'it''s' gives it's: the doubled quote adds one quote and the last quote ends the loop. Text
    // after the first single closing quote is dropped, and without one everything after the
    // opening quote is kept.
    QByteArray out;
    if (text.isEmpty())
        return out;
    const char quote = text[0];
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                out.append(quote);
                ++i;
                continue;
            }
            break;
        }
        out.append(text[i]);
    }
    return out;
}

} // namespace

void TXPathParser::Parse()
{
    FScanner.SetSource(SourceString);
    FErrorCount = 0;
    FNodeTests.clear();
    FErrorDistance = 2;
    FDepth = 0;
    FToken = FLookAhead = TXPathTokenInfo();
    FMessages.clear();
    FListing.clear();
    fNodesStart.Clean();
    fNodes.Clean();
    // An empty expression counts no error and leaves Nodes unchanged.
    if (SourceString.isEmpty()) {
        FListing = "Empty Source";
        return;
    }
    // Fills the look-ahead; FToken stays the empty default until the next Get.
    Get();
    fNodesStart.nodes = Nodes;
    Expr(fNodesStart, fNodes);
    // Tokens left over after a complete expression make a syntax error here.
    Expect(EndOfExpression);
    Nodes = fNodes.nodes;
    if (FErrorCount > 0)
        FListing = "*** Errors ***" + FMessages;
}

// Restores both tokens along with the scanner position, so the next Get continues exactly after
// the saved point; FErrorDistance is not restored.
void TXPathParser::Restore(const TState &state)
{
    FScanner.SetPosition(state.position);
    FToken = state.token;
    FLookAhead = state.lookAhead;
}

void TXPathParser::Get()
{
    FToken = FLookAhead;
    FLookAhead = FScanner.Scan();
    ++FErrorDistance;
}

void TXPathParser::Expect(int code)
{
    if (FLookAhead.code == code)
        Get();
    else
        SynErr(code);
}

// A syntax error within two tokens of the previous one is neither counted nor listed, so one bad
// token does not cascade; the look-ahead is not consumed.
void TXPathParser::SynErr(int code)
{
    // Whatever was expected, an invalid token is reported as such.
    if (FLookAhead.code == Invalid)
        code = Invalid;
    if (FErrorDistance >= 2)
        ReportSyntaxError(code, FLookAhead.start);
    FErrorDistance = 0;
}

void TXPathParser::ReportSyntaxError(int code, int offset)
{
    ++FErrorCount;
    int line = 1;
    int column = 1;
    FScanner.LineAndColumn(offset, line, column);
    QByteArray sourceLine;
    if (FScanner.SourceLine(line, sourceLine))
        sourceLine.insert(qMin<qsizetype>(column - 1, sourceLine.size()), " ERROR->");
    else
        sourceLine = "[End Of Source File]";
    FMessages += "\r\n" + XPathErrorMessage(code) + "\r\nLine " + QByteArray::number(line) + "\r\nColumn "
        + QByteArray::number(column) + "\r\n" + QByteArray(32, '.') + "\r\n" + sourceLine + "\r\n";
}

// Errors not tied to a token, such as failed function calls, are always listed; FErrorDistance
// does not apply.
void TXPathParser::AddError(const QByteArray &message)
{
    ++FErrorCount;
    FMessages += message + "\r\n";
}

// Spans from offset start to the end of the token read last, so after "Count (" it holds both
// tokens and the space between them.
QByteArray TXPathParser::TextFrom(int start) const
{
    const int end = FToken.end();
    return end > start ? SourceString.mid(start, end - start) : QByteArray();
}

void TXPathParser::Expr(const TXPathParams &context, TXPathParams &value)
{
    if (FDepth >= kMaxNesting) {
        AddError("Expression nested too deeply");
        // Skip the rest: every routine above ends at the end token.
        FScanner.SetPosition(int(SourceString.size()));
        FLookAhead = FScanner.Scan();
        value.Clean();
        return;
    }
    // Counts the nesting of parentheses, predicates and arguments, each of which passes through
    // Expr.
    ++FDepth;
    OrExpr(context, value);
    --FDepth;
}

// The right operand is always evaluated, since its tokens must be consumed; the result becomes a
// truth value.
void TXPathParser::OrExpr(const TXPathParams &context, TXPathParams &value)
{
    AndExpr(context, value);
    while (FLookAhead.code == Or) {
        Get();
        TXPathParams right;
        AndExpr(context, right);
        value.SetBool(XPathTruthValue(value) || XPathTruthValue(right));
    }
}

void TXPathParser::AndExpr(const TXPathParams &context, TXPathParams &value)
{
    ComparisonExpr(context, value);
    while (FLookAhead.code == And) {
        Get();
        TXPathParams right;
        ComparisonExpr(context, right);
        value.SetBool(XPathTruthValue(value) && XPathTruthValue(right));
    }
}

// At most one comparison is taken: in "a = b = c" the second "=" stays in the look-ahead for the
// enclosing routine.
void TXPathParser::ComparisonExpr(const TXPathParams &context, TXPathParams &value)
{
    RangeExpr(context, value);
    if (!isComparison(FLookAhead.code))
        return;
    const QByteArray &op = operatorText(FLookAhead.code);
    Get();
    TXPathParams right;
    RangeExpr(context, right);
    value = XPathCompare(value, op, right);
}

void TXPathParser::RangeExpr(const TXPathParams &context, TXPathParams &value)
{
    AdditiveExpr(context, value);
    if (FLookAhead.code == To) {
        // No range is built: the last operand is the value.
        Get();
        AdditiveExpr(context, value);
    }
}

void TXPathParser::AdditiveExpr(const TXPathParams &context, TXPathParams &value)
{
    UnionExpr(context, value);
    while (FLookAhead.code == Plus || FLookAhead.code == Minus) {
        // No arithmetic: the last operand is the value.
        Get();
        UnionExpr(context, value);
    }
}

void TXPathParser::UnionExpr(const TXPathParams &context, TXPathParams &value)
{
    PathExpr(context, value);
    if (FLookAhead.code != UnionKeyword && FLookAhead.code != Bar)
        return;
    // held starts with the left operand's nodes and is shared by every UnionNodes call that
    // follows.
    TNodeHash held(value.nodes.begin(), value.nodes.end());
    while (FLookAhead.code == UnionKeyword || FLookAhead.code == Bar) {
        Get();
        TXPathParams right;
        PathExpr(context, right);
        UnionNodes(value.nodes, right.nodes, held);
    }
}

void TXPathParser::PathExpr(const TXPathParams &context, TXPathParams &value)
{
    // A leading "/" or "//" becomes the first step's prefix; a path without one is read as if it
    // had "/".
    if (FLookAhead.code == Slash || FLookAhead.code == DoubleSlash) {
        const int prefix = FLookAhead.code;
        Get();
        RelativePath(context, value, prefix);
    } else if (startsStep(FLookAhead.code)) {
        RelativePath(context, value, Slash);
    } else {
        SynErr(XPathToken::PathExpr);
        value.Clean();
    }
}

void TXPathParser::RelativePath(const TXPathParams &context, TXPathParams &value, int prefix)
{
    Step(context, value, prefix);
    while (FLookAhead.code == Slash || FLookAhead.code == DoubleSlash) {
        const int next = FLookAhead.code;
        Get();
        // Each step takes the previous step's value as its context.
        const TXPathParams previous = std::move(value);
        value = TXPathParams();
        Step(previous, value, next);
    }
}

void TXPathParser::Step(const TXPathParams &context, TXPathParams &value, int prefix)
{
    const int code = FLookAhead.code;
    if (isFunction(code)) {
        FunctionCall(context, value);
    } else if (startsAxisStep(code)) {
        AxisStep(context, value, prefix);
    } else if (startsFilter(code)) {
        FilterExpr(context, value);
    } else {
        SynErr(StepExpr);
        value.Clean();
    }
}

void TXPathParser::FunctionCall(const TXPathParams &context, TXPathParams &value)
{
    const int start = FLookAhead.start;
    Get();
    Expect(LeftParen);
    // The name runs from the function token through "(" with spaces removed: "Count (" gives
    // "count(", the form XPathCallFunction compares. Without "(" the name lacks it and the call
    // fails as unknown.
    QByteArray name = asciiLower(TextFrom(start));
    name.replace(" ", "");
    std::vector<TXPathParams> args;
    // Without a token that can start an expression, as in "count()", args stays empty; each
    // argument is evaluated in the call's own context.
    if (startsExpr(FLookAhead.code)) {
        args.emplace_back();
        Expr(context, args.back());
        while (FLookAhead.code == Comma) {
            Get();
            args.emplace_back();
            Expr(context, args.back());
        }
    }
    Expect(RightParen);
    QByteArray error;
    // value keeps the function's fallback result even when the call counts as an error.
    if (!XPathCallFunction(name, context, args, value, error))
        AddError(error);
}

void TXPathParser::AxisStep(const TXPathParams &context, TXPathParams &value, int prefix)
{
    value.Clean();
    const TNodeArray &contextNodes = context.nodes;
    // With one context node or none the step is read once; with none, its tokens are consumed but
    // nothing is found.
    if (contextNodes.size() <= 1) {
        TNode *node = contextNodes.empty() ? nullptr : contextNodes.front();
        StepNodes(value.nodes, node, !contextNodes.empty(), prefix);
        PredicateList(value.nodes);
        return;
    }
    // Once per context node, re-reading the step's tokens each time.
    const TState start = Save();
    TNodeHash held;
    held.reserve(contextNodes.size());
    TNodeArray found;
    for (TNode *node : contextNodes) {
        Restore(start);
        found.clear();
        StepNodes(found, node, true, prefix);
        // Each node's results get their own predicates, so [1] picks the first match per context
        // node before the lists are merged.
        PredicateList(found);
        UnionNodes(value.nodes, found, held);
    }
}

void TXPathParser::StepNodes(TNodeArray &found, TNode *context, bool hasContext, int prefix)
{
    const int code = FLookAhead.code;
    // Forward-axis tokens already include their "::", so the node test follows directly; reverse
    // axes need a separate "::".
    if (isForwardAxis(code) || code == At) {
        Get();
        const std::optional<TXPathNodeTest> test = NodeTest();
        // The node test is read even without a context, so its tokens are consumed.
        if (!test || !hasContext)
            return;
        if (code == At || code == AttributeAxis)
            XPathAttributeStep(found, context, *test);
        else
            XPathAxisStep(found, context, code, *test);
    } else if (isReverseAxis(code)) {
        Get();
        Expect(DoubleColon);
        const std::optional<TXPathNodeTest> test = NodeTest();
        if (test && hasContext)
            XPathAxisStep(found, context, code, *test);
    } else if (code == DotDot) {
        Get();
        if (hasContext)
            found.push_back(context ? context->parentNode() : nullptr);
    } else {
        // Names, "*", ".", text() and node() written without an axis; whether "//" preceded the
        // step is passed on as a flag.
        const std::optional<TXPathNodeTest> test = NodeTest();
        if (test && hasContext)
            XPathAbbreviatedStep(found, context, prefix == DoubleSlash, *test);
    }
}

std::optional<TXPathNodeTest> TXPathParser::NodeTest()
{
    const int start = FLookAhead.start;
    switch (FLookAhead.code) {
    case Name:
    case Star:
    case Dot:
        Get();
        break;
    case Text:
    case XPathToken::Node:
        Get();
        if (FLookAhead.code != LeftParen) {
            SynErr(LeftParen);
            return std::nullopt;
        }
        // Whatever stands inside the parentheses is skipped.
        Get();
        while (FLookAhead.code != RightParen && FLookAhead.code != EndOfExpression)
            Get();
        Expect(RightParen);
        break;
    default:
        SynErr(XPathToken::NodeTest);
        return std::nullopt;
    }
    // Keyed by the test's start offset, which is the same each time a step is replayed; the text
    // covers everything from that offset to the last token read, so "text()" keeps its
    // parentheses.
    auto cached = FNodeTests.find(start);
    if (cached == FNodeTests.end())
        cached = FNodeTests.emplace(start, TXPathNodeTest(QString::fromLatin1(TextFrom(start).trimmed()))).first;
    return cached->second;
}

void TXPathParser::PredicateList(TNodeArray &nodes)
{
    while (FLookAhead.code == LeftBracket) {
        const TState start = Save();
        const int count = int(nodes.size());
        // An empty list still reads the predicate once with an empty context, so its tokens are
        // consumed and its errors listed.
        if (count == 0) {
            // Read once, with nothing to test.
            Get();
            const TXPathParams noContext;
            TXPathParams unused;
            Expr(noContext, unused);
            Expect(RightBracket);
            continue;
        }
        // Kept nodes in the order they were kept, each once (by position).
        std::vector<bool> kept(size_t(count), false);
        TNodeArray filtered;
        auto keep = [&](int index) {
            if (!kept[size_t(index)]) {
                kept[size_t(index)] = true;
                filtered.push_back(nodes[size_t(index)]);
            }
        };
        // Each node is tested alone: colPos f and colSize count make position() give f + 1 and
        // last( true for the final node.
        TXPathParams tested;
        tested.nodes.resize(1);
        tested.colSize = count;
        TXPathParams value;
        for (int f = 0; f < count; ++f) {
            // Every node re-reads the predicate from its "[".
            Restore(start);
            Get();
            tested.nodes[0] = nodes[size_t(f)];
            tested.colPos = f;
            value.Clean();
            Expr(tested, value);
            Expect(RightBracket);
            // On three nodes, "[2]" yields 2 for each of them and keeps only the second node,
            // once.
            if (value.HasInt && !value.HasBool) {
                // An integer selects by position, whatever node is tested.
                if (value.IntVal >= 1 && value.IntVal <= count)
                    keep(value.IntVal - 1);
            } else if (XPathTruthValue(value)) {
                keep(f);
            }
        }
        nodes = std::move(filtered);
    }
}

void TXPathParser::FilterExpr(const TXPathParams &context, TXPathParams &value)
{
    Primary(context, value);
    // A number or string has no nodes, so its predicates take the empty-list path.
    PredicateList(value.nodes);
}

void TXPathParser::Primary(const TXPathParams &context, TXPathParams &value)
{
    switch (FLookAhead.code) {
    case Digits:
        Get();
        value.SetInt(XPathReadInteger(QByteArrayView(SourceString).sliced(FToken.start, FToken.length)));
        break;
    case String:
        StringLiteral(value);
        break;
    case Dollar:
        // Variables have no value: the context stays.
        Get();
        Expect(Name);
        value = context;
        break;
    case LeftParen:
        Get();
        // Empty parentheses "()" give the context itself.
        if (startsExpr(FLookAhead.code))
            Expr(context, value);
        else
            value = context;
        Expect(RightParen);
        break;
    default:
        SynErr(PrimaryExpr);
        value.Clean();
        break;
    }
}

void TXPathParser::StringLiteral(TXPathParams &value)
{
    // Strings that follow each other form one literal ('it''s' is it's).
    const int start = FLookAhead.start;
    Get();
    while (FLookAhead.code == String)
        Get();
    // The text runs from the first opening quote to the last closing one; strings separated by a
    // space keep only the first one's content: 'a' 'b' gives a.
    value.SetStr(unquote(TextFrom(start)));
}
