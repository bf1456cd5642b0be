/*
 * Compiles a pattern with the program-wide options and runs it over the whole subject. Each match
 * is handed to a collector, which builds either full rows of groups or one chosen group per match.
 * A pattern that does not compile throws RegexCompileError before any result is touched.
 */
#include "base/text/regex_match.h"

#include <QRegularExpression>

namespace {

QRegularExpression compile(const QString &pattern)
{
    // "(*ANY)" makes every line-break sequence a newline for "$", "^" and "\N".
    QRegularExpression re(QStringLiteral("(*ANY)") + pattern,
                          QRegularExpression::CaseInsensitiveOption
                              | QRegularExpression::DotMatchesEverythingOption);
    if (!re.isValid()) {
        // The reported offset counts the six characters of "(*ANY)". It is shifted back to the
        // user's pattern and clamped at 0 for errors inside the prefix.
        const qsizetype offset = re.patternErrorOffset() - 6; // without the "(*ANY)" prefix
        throw RegexCompileError(
            QStringLiteral("Regular expression error: %1 at offset %2 in \"%3\"")
                .arg(re.errorString())
                .arg(offset < 0 ? 0 : offset)
                .arg(pattern)
                .toStdString());
    }
    return re;
}

// Calls `onMatch` for every match, left to right. The next search starts where
// the previous match ended; after an empty match, one character further.
template <typename OnMatch>
void forEachMatch(const QRegularExpression &re, const QString &subject, OnMatch onMatch)
{
    qsizetype offset = 0;
    // The loop runs while offset is at most the size, so an empty match at the very end of the
    // subject is still reported.
    while (offset <= subject.size()) {
        const QRegularExpressionMatch m = re.match(subject, offset);
        if (!m.hasMatch())
            break;
        onMatch(m);
        const qsizetype end = m.capturedEnd(0);
        if (end > m.capturedStart(0)) {
            offset = end;
        } else {
            // An empty match would be found again at the same place. Stepping on by one character,
            // and over both units of a surrogate pair, keeps the search moving and never starts it
            // inside a pair.
            offset = end + 1;
            if (offset < subject.size() && subject.at(offset - 1).isHighSurrogate()
                && subject.at(offset).isLowSurrogate())
                ++offset;
        }
    }
}

} // namespace

bool Preg_Match(const QString &pattern, const QString &subject, TStringArrayArray &Matches)
{
    const QRegularExpression re = compile(pattern);
    // Matches is cleared only after compiling succeeds, so a compile error leaves the caller's old
    // rows untouched.
    Matches.clear();
    forEachMatch(re, subject, [&](const QRegularExpressionMatch &m) {
        TStringArray row;
        // lastCapturedIndex is the highest group that took part in this match, so rows can differ
        // in length from one match to the next.
        const int last = m.lastCapturedIndex();
        row.reserve(last + 1);
        for (int i = 0; i <= last; ++i)
            row.append(m.captured(i));
        Matches.append(std::move(row));
    });
    return !Matches.isEmpty();
}

TStringArray PregMatchStrings(const QString &pattern, const QString &subject, int MatchNum)
{
    const QRegularExpression re = compile(pattern);
    TStringArray result;
    forEachMatch(re, subject, [&](const QRegularExpressionMatch &m) {
        // A group number below 0 or above this match's highest taking part gives an empty text, so
        // the result still has one element per match.
        result.append(MatchNum >= 0 && MatchNum <= m.lastCapturedIndex() ? m.captured(MatchNum)
                                                                         : QString());
    });
    return result;
}
