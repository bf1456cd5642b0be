#pragma once
// Token codes of the XPath scanner and the codes of the grammar rules that a
// syntax error can name, with the message each code gives in the listing.
#include <QByteArray>

namespace XPathToken {
enum Code : int {
    EndOfExpression = 0,
    Name = 1,
    Digits = 2,
    String = 3,
    Or = 4,
    And = 5,
    To = 6,
    Plus = 7,
    Minus = 8,
    UnionKeyword = 9,
    Bar = 10,
    Equal = 11,
    NotEqual = 12,
    Less = 13,
    LessEqual = 14,
    Greater = 15,
    GreaterEqual = 16,
    Tilde = 17,
    TildeStar = 18,
    Is = 19,
    Precedes = 20,
    Follows = 21,
    Slash = 22,
    DoubleSlash = 23,
    ChildAxis = 24,
    DescendantAxis = 25,
    AttributeAxis = 26,
    SelfAxis = 27,
    DescendantOrSelfAxis = 28,
    FollowingSiblingAxis = 29,
    FollowingAxis = 30,
    At = 31,
    Parent = 32,
    DoubleColon = 33,
    Ancestor = 34,
    PrecedingSibling = 35,
    Preceding = 36,
    AncestorOrSelf = 37,
    DotDot = 38,
    Dot = 39,
    Star = 40,
    LeftBracket = 41,
    RightBracket = 42,
    Dollar = 43,
    LeftParen = 44,
    RightParen = 45,
    Comma = 46,
    Last = 47,
    Position = 48,
    Count = 49,
    Root = 50,
    NodeNameHyphen = 51,
    NodeName = 52,
    Not = 53,
    Matches = 54,
    Match = 55,
    Contains = 56,
    Trim = 57,
    LowerCaseHyphen = 58,
    LowerCase = 59,
    UpperCaseHyphen = 60,
    UpperCase = 61,
    NormalizeSpaceHyphen = 62,
    NormalizeSpace = 63,
    Concat = 64,
    Text = 65,
    Node = 66,
    Invalid = 67,
};

// Codes of the rules a syntax error can name (after the token codes).
enum Rule : int {
    FuncStart = 68,
    NumericLiteral = 69,
    Literal = 70,
    PrimaryExpr = 71,
    NameTest = 72,
    KindTest = 73,
    ReverseAxis = 74,
    NodeTest = 75,
    ForwardAxis = 76,
    ReverseStep = 77,
    ForwardStep = 78,
    AxisStep = 79,
    StepExpr = 80,
    PathExpr = 81,
    NodeComp = 82,
    GeneralComp = 83,
};
} // namespace XPathToken

// The spelling of a keyword or symbol token ("OR", "//", "CHILD::"); empty
// for the codes without a fixed spelling (end, name, digits, string, invalid).
QByteArray XPathTokenText(int code);

// The message a syntax error with this code writes ("EOF expected",
// "\"]\" expected", "invalid PathExpr", ...).
QByteArray XPathErrorMessage(int code);

// The keyword token a name spells in any letter case, or Name.
int XPathKeywordCode(const char *upperName, int length);
