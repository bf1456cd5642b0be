#pragma once
// Regular-expression matching over PCRE2 (through QRegularExpression) with the
// options the whole program uses: UTF mode, any line-break sequence as a
// newline, case-insensitive, "." matching line breaks.
#include <stdexcept>

#include "base/text/text_types.h"

// Raised when a pattern does not compile; the message is the matcher's own.
class RegexCompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the pattern matches at least once. `Matches` gets one row per
// match: element 0 the whole match, element i capture group i, up to the
// highest group that took part in that match (others empty).
bool Preg_Match(const QString &pattern, const QString &subject, TStringArrayArray &Matches);

// One element per match: the text of group `MatchNum` when that group took
// part (or is below the highest group that did), else an empty text.
TStringArray PregMatchStrings(const QString &pattern, const QString &subject, int MatchNum);
