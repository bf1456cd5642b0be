#pragma once
// The XPath scanner: splits an 8-bit expression into tokens (codes in
// xpath_tokens.h). Only the space character separates tokens; every other
// control character, a lone "!" or ":", a non-ASCII character and an
// unterminated string form invalid tokens, so scanning never fails.
#include <QByteArray>

struct TXPathTokenInfo {
    int code = 0;
    int start = 0;  // byte offset in the expression
    int length = 0;
    int end() const { return start + length; }
};

class TXPathScanner {
public:
    void SetSource(const QByteArray &source);
    const QByteArray &Source() const { return FSource; }

    // Back to the start of the expression.
    void Reset() { FPosition = 0; }
    // Reads the next token; at the end of the expression, the end token
    // (again and again).
    TXPathTokenInfo Scan();

    // Where the next Scan starts; saved and restored to read a step again.
    int Position() const { return FPosition; }
    void SetPosition(int position) { FPosition = position; }

    // 1-based line and column of a byte offset (CR LF, LF and CR end lines).
    void LineAndColumn(int offset, int &line, int &column) const;
    // The text of a 1-based line; false when the expression has fewer lines.
    bool SourceLine(int line, QByteArray &text) const;

private:
    int ScanName(int start, int &code) const;
    int ScanString(int start, int &code) const;
    int ScanSymbol(int start, int &code) const;

    QByteArray FSource;
    int FPosition = 0;
};
