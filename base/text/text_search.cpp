/*
 * Lower-cases UTF-16 text one code unit at a time and finds or replaces exact substrings.
 * Positions are 1-based, and 0 means not found. Replacement fills a buffer sized once for the
 * worst case.
 */
#include "base/text/text_search.h"

#include <QChar>

QString StrToLowerW(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80)
            out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        else if (QChar::isSurrogate(c))
            out[i] = c; // a lone code unit has no mapping of its own
        else if (c == u'\u0130')
            out[i] = u'i'; // its simple mapping; Qt keeps it for want of a one-unit full mapping
        else
            out[i] = char16_t(QChar::toLower(char32_t(c)));
    }
    return result;
}

int StrPosW(QStringView search, QStringView source, int start)
{
    if (start <= 0 || search.isEmpty())
        return 0;
    // Converts to a 0-based index. start 1 searches from the first unit.
    const qsizetype from = start - 1;
    // For example, a search of 4 units from start 3 in a 5-unit source leaves only 3 units, so the
    // result is 0 without searching.
    if (from > source.size() || search.size() > source.size() - from)
        return 0;
    const qsizetype found = source.indexOf(search, from, Qt::CaseSensitive);
    // Converts the index back to 1-based: a hit at index 0 returns 1.
    return found < 0 ? 0 : int(found + 1);
}

QString StrReplaceW(QStringView source, QStringView search, QStringView replacement)
{
    // An empty source gives a null QString, not a copy of the view.
    if (source.isEmpty())
        return QString();
    if (search.isEmpty())
        return source.toString();

    // Pre-size for the largest possible result, then shrink once at the end.
    const qsizetype maxHits = source.size() / search.size();
    const qsizetype growth = replacement.size() > search.size()
        ? maxHits * (replacement.size() - search.size()) : 0;
    QString result(source.size() + growth, Qt::Uninitialized);
    QChar *out = result.data();
    qsizetype written = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = source.indexOf(search, from, Qt::CaseSensitive);
        const qsizetype end = hit < 0 ? source.size() : hit;
        std::copy(source.data() + from, source.data() + end, out + written);
        written += end - from;
        if (hit < 0)
            break;
        std::copy(replacement.data(), replacement.data() + replacement.size(), out + written);
        written += replacement.size();
        // Scanning resumes past the whole hit, so occurrences do not overlap: "aaa" with search
        // "aa" is replaced once.
        from = hit + search.size();
    }
    // Cuts the buffer back to the units actually written.
    result.truncate(written);
    return result;
}
