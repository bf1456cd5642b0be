#include "engine/html/html_prepare.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/text/windows1252.h"

namespace {

constexpr qsizetype kNone = -1;

// Caseless compare of one character against a lowercase ASCII letter, the
// way the caseless matcher folds (the long s folds onto "s").
bool FoldedEquals(QChar c, char lower)
{
    const char16_t u = c.unicode();
    if (u == lower || u == char16_t(lower - 32))
        return true;
    return lower == 's' && u == 0x017F;
}

bool MatchesNameAt(QStringView text, qsizetype pos, const char *name, qsizetype nameLength)
{
    if (pos + nameLength > text.size())
        return false;
    for (qsizetype i = 0; i < nameLength; ++i)
        if (!FoldedEquals(text[pos + i], name[i]))
            return false;
    return true;
}

struct TRawTextName {
    const char *name;
    qsizetype length;
};
constexpr std::array<TRawTextName, 2> kNames = {{{"script", 6}, {"style", 5}}};

// Linear scanner for the element pattern. Both searches it repeats remember
// their last answer, so a page full of unterminated openers stays linear.
class TRawTextFinder {
public:
    explicit TRawTextFinder(QStringView text) : FText(text) {}

    // First ">" at or after `from` whose previous character is not "/".
    qsizetype openTagEnd(qsizetype from)
    {
        if (FGtFrom != kNone && FGtFrom <= from && (FGtAt == kNone || FGtAt >= from))
            return FGtAt;
        FGtFrom = from;
        FGtAt = kNone;
        for (qsizetype q = from; q < FText.size(); ++q) {
            if (FText[q] == u'>' && FText[q - 1] != u'/') {
                FGtAt = q;
                break;
            }
        }
        return FGtAt;
    }

    // First "</name>" (caseless) at or after `from`.
    qsizetype closeTag(int which, qsizetype from)
    {
        Cache &c = FClose[std::size_t(which)];
        if (c.from != kNone && c.from <= from && (c.at == kNone || c.at >= from))
            return c.at;
        c.from = from;
        c.at = kNone;
        const TRawTextName &n = kNames[std::size_t(which)];
        for (qsizetype p = from; p + 3 + n.length <= FText.size(); ++p) {
            if (FText[p] == u'<' && FText[p + 1] == u'/' && MatchesNameAt(FText, p + 2, n.name, n.length) &&
                FText[p + 2 + n.length] == u'>') {
                c.at = p;
                break;
            }
        }
        return c.at;
    }

private:
    struct Cache {
        qsizetype from = kNone;
        qsizetype at = kNone;
    };
    QStringView FText;
    qsizetype FGtFrom = kNone;
    qsizetype FGtAt = kNone;
    std::array<Cache, 2> FClose;
};

// Narrows to Windows-1252 with "?" for what the code page lacks (a
// surrogate pair counts as one character), straight into `out`. A NUL
// character reads as U+FFFD, as browsers read it, so it narrows to "?" too
// and never ends the text.
void AppendNarrowed(QByteArray &out, QStringView text)
{
    const qsizetype base = out.size();
    out.resize(base + text.size());
    char *o = out.data() + base;
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *o++ = c == 0 ? '?' : char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), p[++i]);
        const int byte = UnicodeToWindows1252(c);
        *o++ = byte < 0 ? '?' : char(byte);
    }
    out.truncate(o - out.constData());
}

// The contents of the script and style elements to wrap, in page order.
struct TRawContent {
    qsizetype start, end;
    qsizetype closers; // "]]>" inside, each split into two sections
};

std::vector<TRawContent> FindRawContents(QStringView text)
{
    std::vector<TRawContent> found;
    TRawTextFinder finder(text);
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype lt = text.indexOf(u'<', p);
        if (lt < 0)
            break;
        int which = -1;
        for (int k = 0; k < int(kNames.size()); ++k)
            if (MatchesNameAt(text, lt + 1, kNames[std::size_t(k)].name, kNames[std::size_t(k)].length)) {
                which = k;
                break;
            }
        if (which < 0) {
            p = lt + 1;
            continue;
        }
        const qsizetype nameEnd = lt + 1 + kNames[std::size_t(which)].length;
        qsizetype gt = kNone;
        if (nameEnd < text.size() && text[nameEnd] == u'>')
            gt = nameEnd;
        else if (nameEnd + 1 < text.size())
            gt = finder.openTagEnd(nameEnd + 1);
        const qsizetype close = gt == kNone ? kNone : finder.closeTag(which, gt + 1);
        if (close == kNone) {
            p = lt + 1;
            continue;
        }
        if (close > gt + 1) {
            const QStringView content = text.sliced(gt + 1, close - gt - 1);
            qsizetype closers = 0;
            for (qsizetype hit = content.indexOf(u"]]>"); hit >= 0; hit = content.indexOf(u"]]>", hit + 3))
                ++closers;
            found.push_back({gt + 1, close, closers});
        }
        p = close + 3 + kNames[std::size_t(which)].length;
    }
    return found;
}

} // namespace

QByteArray PrepareForParsing(QStringView text)
{
    const std::vector<TRawContent> contents = FindRawContents(text);
    // Narrowing never lengthens the text; each wrapped content adds its
    // section marks. One allocation of the final size, no regrowth.
    constexpr qsizetype kOpen = 9, kClose = 3, kSplit = 15 - 3; // "<![CDATA[", "]]>", "]]]]><![CDATA[>"
    qsizetype size = text.size();
    for (const TRawContent &c : contents)
        size += kOpen + kClose + kSplit * c.closers;
    QByteArray out;
    out.reserve(size);
    qsizetype copied = 0; // text before this position is already in `out`
    for (const TRawContent &c : contents) {
        AppendNarrowed(out, text.sliced(copied, c.start - copied));
        out.append("<![CDATA[");
        // A literal "]]>" survives as two adjacent sections.
        const QStringView content = text.sliced(c.start, c.end - c.start);
        qsizetype from = 0;
        for (qsizetype hit = content.indexOf(u"]]>"); hit >= 0; hit = content.indexOf(u"]]>", from)) {
            AppendNarrowed(out, content.sliced(from, hit - from));
            out.append("]]]]><![CDATA[>");
            from = hit + 3;
        }
        AppendNarrowed(out, content.sliced(from));
        out.append("]]>");
        copied = c.end;
    }
    AppendNarrowed(out, text.sliced(copied));
    return out;
}
