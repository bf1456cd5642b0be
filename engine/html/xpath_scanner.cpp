/*
 * Splits an 8-bit XPath expression into tokens on demand: Scan skips spaces, picks a name, digit
 * run, quoted string or symbol by the first byte, and returns its code, start and length while
 * FPosition moves past it. The parser saves and sets FPosition to read a step again, and
 * LineAndColumn with SourceLine turn a byte offset into the line shown in an error listing.
 */
#include "engine/html/xpath_scanner.h"

#include "engine/html/xpath_tokens.h"

#include <cstring>

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// '-' and '.' continue a name, so "a.b-c" is one name; a name must start with a letter or '_'.
bool isNameChar(char c) { return isAsciiLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_'; }
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Forward axes are one token with their "::".
struct ForwardAxis {
    const char *name;
    int code;
};
// Spelled in capitals because the name is uppercased before comparison; lengths must match
// exactly, so "FOLLOWING" never matches "FOLLOWING-SIBLING".
constexpr ForwardAxis kForwardAxes[] = {
    {"CHILD", XPathToken::ChildAxis},
    {"DESCENDANT", XPathToken::DescendantAxis},
    {"ATTRIBUTE", XPathToken::AttributeAxis},
    {"SELF", XPathToken::SelfAxis},
    {"DESCENDANT-OR-SELF", XPathToken::DescendantOrSelfAxis},
    {"FOLLOWING-SIBLING", XPathToken::FollowingSiblingAxis},
    {"FOLLOWING", XPathToken::FollowingAxis},
};

// Longest keyword spelling; longer names are never keywords.
constexpr int kLongestKeyword = 20;

} // namespace

void TXPathScanner::SetSource(const QByteArray &source)
{
    FSource = source;
    FPosition = 0;
}

TXPathTokenInfo TXPathScanner::Scan()
{
    const int size = int(FSource.size());
    // Only the space byte is skipped; a tab or line break reaches ScanSymbol and becomes an
    // invalid token.
    while (FPosition < size && FSource[FPosition] == ' ')
        ++FPosition;
    TXPathTokenInfo token;
    token.start = FPosition;
    // FPosition is not advanced, so every further Scan returns the end token again, starting at
    // the source size.
    if (FPosition >= size) {
        token.code = XPathToken::EndOfExpression;
        return token;
    }
    const char c = FSource[FPosition];
    int end;
    if (isAsciiLetter(c) || c == '_') {
        end = ScanName(FPosition, token.code);
    } else if (isDigit(c)) {
        // No decimal point: "1.5" scans as Digits, Dot, Digits.
        end = FPosition + 1;
        while (end < size && isDigit(FSource[end]))
            ++end;
        token.code = XPathToken::Digits;
    } else if (c == '"' || c == '\'') {
        end = ScanString(FPosition, token.code);
    } else {
        end = ScanSymbol(FPosition, token.code);
    }
    token.length = end - FPosition;
    FPosition = end;
    return token;
}

int TXPathScanner::ScanName(int start, int &code) const
{
    const int size = int(FSource.size());
    int end = start + 1;
    while (end < size && isNameChar(FSource[end]))
        ++end;
    const int length = end - start;
    code = XPathToken::Name;
    // Longer names are never looked up, which also bounds the copy into upper.
    if (length > kLongestKeyword)
        return end;
    char upper[kLongestKeyword];
    for (int i = 0; i < length; ++i) {
        const char ch = FSource[start + i];
        upper[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    }
    // Only "::" written directly after the name, with no space, makes a forward axis; the axis
    // token then includes it.
    if (end + 1 < size && FSource[end] == ':' && FSource[end + 1] == ':') {
        for (const ForwardAxis &axis : kForwardAxes) {
            if (int(std::strlen(axis.name)) == length && std::memcmp(axis.name, upper, size_t(length)) == 0) {
                code = axis.code;
                return end + 2;
            }
        }
    }
    // upper is not null-terminated; the length tells the lookup where it ends.
    code = XPathKeywordCode(upper, length);
    return end;
}

int TXPathScanner::ScanString(int start, int &code) const
{
    const int size = int(FSource.size());
    const char quote = FSource[start];
    bool hasControl = false;
    for (int i = start + 1; i < size; ++i) {
        // There is no escape inside a string: a doubled quote ends this token and starts the next
        // string token.
        if (FSource[i] == quote) {
            // A control byte makes the whole quoted text one invalid token.
            code = hasControl ? XPathToken::Invalid : XPathToken::String;
            return i + 1;
        }
        hasControl = hasControl || isControl(FSource[i]);
    }
    // Unterminated: the invalid token runs to the end of the expression.
    code = XPathToken::Invalid;
    return size;
}

int TXPathScanner::ScanSymbol(int start, int &code) const
{
    using namespace XPathToken;
    const int size = int(FSource.size());
    const char c = FSource[start];
    const char next = start + 1 < size ? FSource[start + 1] : '\0';
    // Gives the two-byte token when the next byte is second, otherwise the one-byte token.
    auto pair = [&](char second, int twoCode, int oneCode) {
        if (next == second) {
            code = twoCode;
            return start + 2;
        }
        code = oneCode;
        return start + 1;
    };
    switch (c) {
    case '/': return pair('/', DoubleSlash, Slash);
    case '.': return pair('.', DotDot, Dot);
    case '!': return pair('=', NotEqual, Invalid);
    case ':': return pair(':', DoubleColon, Invalid);
    case '~': return pair('*', TildeStar, Tilde);
    case '>':
        if (next == '>') {
            code = Follows;
            return start + 2;
        }
        return pair('=', GreaterEqual, Greater);
    case '<':
        if (next == '<') {
            code = Precedes;
            return start + 2;
        }
        return pair('=', LessEqual, Less);
    case '+': code = Plus; break;
    case '-': code = Minus; break;
    case '|': code = Bar; break;
    case '=': code = Equal; break;
    case '@': code = At; break;
    case '*': code = Star; break;
    case '[': code = LeftBracket; break;
    case ']': code = RightBracket; break;
    case '$': code = Dollar; break;
    case '(': code = LeftParen; break;
    case ')': code = RightParen; break;
    case ',': code = Comma; break;
    // Non-ASCII bytes, control bytes and other symbols are invalid, one byte at a time.
    default: code = Invalid; break;
    }
    return start + 1;
}

void TXPathScanner::LineAndColumn(int offset, int &line, int &column) const
{
    line = 1;
    int lineStart = 0;
    const int size = int(FSource.size());
    for (int i = 0; i < offset && i < size; ++i) {
        const char c = FSource[i];
        if (c == '\r' && i + 1 < size && i + 1 < offset && FSource[i + 1] == '\n')
            ++i;
        if (c == '\r' || c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // An offset at the end of the source gives the column after the last byte: 3 for "ab".
    column = offset - lineStart + 1;
}

bool TXPathScanner::SourceLine(int line, QByteArray &text) const
{
    const int size = int(FSource.size());
    int start = 0;
    for (int current = 1; current < line; ++current) {
        while (start < size && FSource[start] != '\r' && FSource[start] != '\n')
            ++start;
        if (start >= size)
            return false;
        if (FSource[start] == '\r' && start + 1 < size && FSource[start + 1] == '\n')
            ++start;
        ++start;
    }
    // A line break at the very end does not open another line.
    if (start >= size && line > 1)
        return false;
    int end = start;
    while (end < size && FSource[end] != '\r' && FSource[end] != '\n')
        ++end;
    text = FSource.mid(start, end - start);
    return true;
}
