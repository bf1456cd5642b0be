#include "base/text/word_model.h"

#include <array>

namespace {

constexpr std::array<bool, 128> makeSeparatorTable()
{
    std::array<bool, 128> table{};
    for (int i = 0; i < Removable_Symbols_Count; ++i)
        table[Removable_Symbols[i]] = true;
    return table;
}
constexpr std::array<bool, 128> kSeparator = makeSeparatorTable();

// A character as the word counter sees it after separator removal. Function
// objects rather than functions, so the scanning loops inline them.
struct AsSpaced {
    char16_t operator()(char16_t c) const { return c < 128 && kSeparator[c] ? u' ' : c; }
};
struct AsIs {
    char16_t operator()(char16_t c) const { return c; }
};
constexpr AsSpaced asSpaced;
constexpr AsIs identity;

// Bounds [first, last] of the characters above code 32 at either end of the
// text, seen through `map`; false when there are none.
template <typename Map>
bool trimmedBounds(QStringView text, Map map, qsizetype &first, qsizetype &last)
{
    const char16_t *p = text.utf16();
    first = 0;
    last = text.size() - 1;
    while (first <= last && map(p[first]) <= 32)
        ++first;
    while (last >= first && map(p[last]) <= 32)
        --last;
    return first <= last;
}

// Words of the trimmed text, counted as word starts (a character that is not
// a space after one that is). Branch-free, as it runs over whole page bodies.
int countSpacedWords(QStringView text)
{
    qsizetype first, last;
    if (!trimmedBounds(text, asSpaced, first, last))
        return 0;
    static constexpr std::array<bool, 128> spaceAfterRemoval = [] {
        std::array<bool, 128> table = makeSeparatorTable();
        table[' '] = true;
        return table;
    }();
    const char16_t *p = text.utf16();
    int words = 0;
    bool previousIsSpace = true;
    for (qsizetype i = first; i <= last; ++i) {
        const unsigned c = p[i];
        const bool space = (c < 128) & spaceAfterRemoval[c & 127];
        words += previousIsSpace & !space;
        previousIsSpace = space;
    }
    return words;
}

} // namespace

QString Remove_unnecessary_Symbols(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = asSpaced(in[i]);
    return result;
}

QString Prepare_to_Word_Counting(QStringView text)
{
    if (text.isEmpty())
        return QString();
    // Trimming after the collapse removes the same characters as trimming
    // before it, so trim first and collapse in the same pass that writes.
    qsizetype first, last;
    if (!trimmedBounds(text, identity, first, last))
        return QString();
    QString result;
    result.reserve(2 * (last - first + 1) + 2);
    const char16_t *p = text.utf16();
    qsizetype runStart = first;
    for (qsizetype i = first; i <= last; ++i) {
        if (p[i] != u' ')
            continue;
        result.append(QStringView(p + runStart, p + i));
        result.append(u"\r\n");
        while (i + 1 <= last && p[i + 1] == u' ')
            ++i;
        runStart = i + 1;
    }
    result.append(QStringView(p + runStart, p + last + 1));
    result.append(u"\r\n");
    return result;
}

int Word_Counter(QStringView text)
{
    // Same count as counting the line breaks of the word list of the text with
    // its separators removed, without building either text. The separators
    // include CR and LF, so no other line break can appear in that list.
    return countSpacedWords(text);
}

int Word_Count_in_Keyword(QStringView keyword)
{
    // Separators are kept here, so a CR LF inside the keyword also counts.
    const QString list = Prepare_to_Word_Counting(keyword);
    int breaks = 0;
    for (qsizetype i = list.indexOf(u"\r\n"); i >= 0; i = list.indexOf(u"\r\n", i + 2))
        ++breaks;
    return breaks;
}

int Keyword_Counter(QStringView keyword, QStringView text)
{
    if (keyword.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + 1))
        ++count;
    return count;
}

int Keyword_counter_nospace(QStringView keyword, QStringView text)
{
    QString k = keyword.toString();
    QString t = text.toString();
    k.remove(u' ');
    t.remove(u' ');
    return Keyword_Counter(k, t);
}

int Keyword_Position_F(QStringView keyword, QStringView text)
{
    const qsizetype at = keyword.isEmpty() ? -1 : text.indexOf(keyword);
    if (at >= 0)
        return Word_Counter(text.first(at + keyword.size()));
    return Word_Counter(text);
}

QString Get_Top_Words(QStringView text)
{
    qsizetype first, last;
    if (!trimmedBounds(text, asSpaced, first, last))
        return QString();
    const char16_t *p = text.utf16();
    QString result;
    int words = 0;
    qsizetype wordStart = first;
    for (qsizetype i = first; i <= last + 1; ++i) {
        if (i <= last && asSpaced(p[i]) != u' ')
            continue;
        // A word ends at i; write it with its separator.
        result.append(QStringView(p + wordStart, p + i));
        if (++words == WORD_COUNT_IN_HEIGHT_LIMIT)
            return result; // the break after the 100th word is cut away
        result.append(u' ');
        while (i + 1 <= last && asSpaced(p[i + 1]) == u' ')
            ++i;
        wordStart = i + 1;
    }
    return result;
}
