/*
 * Maps XPath token and grammar-rule codes to their spellings, for error messages and for
 * recognising word keywords. Both tables are indexed by code, and static_asserts tie their lengths
 * to the enum, so a code added without a table entry fails to compile.
 */
#include "engine/html/xpath_tokens.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Spelling of every token code, indexed by code.
constexpr const char *kTokenTexts[] = {
    "", "", "", "",                                                      // 0-3
    "OR", "AND", "TO", "+", "-", "UNION", "|", "=", "!=", "<", "<=",      // 4-14
    ">", ">=", "~", "~*", "IS", "<<", ">>", "/", "//",                    // 15-23
    "CHILD::", "DESCENDANT::", "ATTRIBUTE::", "SELF::",                   // 24-27
    "DESCENDANT-OR-SELF::", "FOLLOWING-SIBLING::", "FOLLOWING::",         // 28-30
    "@", "PARENT", "::", "ANCESTOR", "PRECEDING-SIBLING", "PRECEDING",     // 31-36
    "ANCESTOR-OR-SELF", "..", ".", "*", "[", "]", "$", "(", ")", ",",     // 37-46
    "LAST", "POSITION", "COUNT", "ROOT", "NODE-NAME", "NODENAME", "NOT",  // 47-53
    "MATCHES", "MATCH", "CONTAINS", "TRIM", "LOWER-CASE", "LOWERCASE",    // 54-59
    "UPPER-CASE", "UPPERCASE", "NORMALIZE-SPACE", "NORMALIZESPACE",       // 60-63
    "CONCAT", "TEXT", "NODE", "",                                         // 64-67
};
static_assert(std::size(kTokenTexts) == XPathToken::Invalid + 1);

constexpr const char *kRuleNames[] = {
    "FuncStart", "NumericLiteral", "Literal", "PrimaryExpr", "NameTest", "KindTest",
    "ReverseAxis", "NodeTest", "ForwardAxis", "ReverseStep", "ForwardStep", "AxisStep",
    "StepExpr", "PathExpr", "NodeComp", "GeneralComp",
};
static_assert(std::size(kRuleNames) == XPathToken::GeneralComp - XPathToken::FuncStart + 1);

bool isWordKeyword(int code)
{
    using namespace XPathToken;
    // Word keywords are the codes spelled as words that a name could collide with; the axis forms
    // ending in "::" and the symbol tokens are left out.
    return code == Or || code == And || code == To || code == UnionKeyword || code == Is
        || code == Parent || (code >= Ancestor && code <= AncestorOrSelf)
        || (code >= Last && code <= Node);
}

} // namespace

QByteArray XPathErrorMessage(int code)
{
    switch (code) {
    case XPathToken::EndOfExpression: return "EOF expected";
    case XPathToken::Name: return "Name expected";
    case XPathToken::Digits: return "Digits expected";
    case XPathToken::String: return "string expected";
    case XPathToken::Invalid: return "not expected";
    default: break;
    }
    // Codes between String and Invalid are plain tokens and are quoted: for the "(" token the
    // message reads "\"(\" expected".
    if (code > XPathToken::String && code < XPathToken::Invalid)
        return '"' + QByteArray(kTokenTexts[code]) + "\" expected";
    if (code >= XPathToken::FuncStart && code <= XPathToken::GeneralComp)
        return "invalid " + QByteArray(kRuleNames[code - XPathToken::FuncStart]);
    return "error " + QByteArray::number(code);
}

int XPathKeywordCode(const char *upperName, int length)
{
    struct Keyword {
        int code;
        int length;
    };
    // Built once, on the first call; static local initialisation runs that build only once, even
    // with concurrent callers.
    static const std::vector<Keyword> keywords = [] {
        std::vector<Keyword> list;
        for (int code = XPathToken::Or; code < XPathToken::Invalid; ++code)
            if (isWordKeyword(code))
                list.push_back({code, int(std::strlen(kTokenTexts[code]))});
        return list;
    }();
    // A linear scan. Comparing lengths first keeps memcmp inside `upperName` and stops prefix
    // matches, e.g. "NODE" against "NODE-NAME". Callers must pass the name upper-cased, as the
    // table spells it.
    for (const Keyword &keyword : keywords)
        if (keyword.length == length && std::memcmp(kTokenTexts[keyword.code], upperName, size_t(length)) == 0)
            return keyword.code;
    // Any word that is not a keyword is an ordinary name.
    return XPathToken::Name;
}
