#include "engine/html/document_queries.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/text/text_search.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lowercases a short ASCII name into `out`; false when the name is too long
// or holds characters that ASCII folding would not treat like Unicode folding.
bool FoldShortName(QStringView name, char (&out)[16], std::size_t &len)
{
    if (name.size() >= qsizetype(sizeof out))
        return false;
    len = std::size_t(name.size());
    for (std::size_t i = 0; i < len; ++i) {
        const char16_t c = name[qsizetype(i)].unicode();
        if (c >= 0x80)
            return false;
        out[i] = (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c);
    }
    return true;
}

template <std::size_t N>
bool NameInList(QStringView name, const std::array<std::string_view, N> &list)
{
    char buf[16];
    std::size_t len = 0;
    if (!FoldShortName(name, buf, len)) {
        // Rare path: non-ASCII characters may still fold onto a listed name
        // (the Kelvin sign folds to "k").
        if (name.size() > 16)
            return false;
        const QString lower = StrToLowerW(name);
        for (const std::string_view entry : list)
            if (lower == QLatin1String(entry.data(), qsizetype(entry.size())))
                return true;
        return false;
    }
    const std::string_view folded(buf, len);
    return std::find(list.begin(), list.end(), folded) != list.end();
}

constexpr std::array<std::string_view, 34> kInlineNames = {
    "a",     "abbr",  "acronym", "b",      "bdo",    "big",   "br",     "button",   "cite",
    "code",  "del",   "dfn",     "em",     "i",      "img",   "ins",    "input",    "label",
    "map",   "kbd",   "object",  "q",      "ruby",   "samp",  "script", "select",   "small",
    "span",  "strong", "sub",    "sup",    "textarea", "tt",  "var",
};

constexpr std::array<std::string_view, 5> kPreserveNames = {"pre", "textarea", "code", "script", "style"};

bool IsCrLfOrSpace(QChar c) { return c == u'\r' || c == u'\n' || c == u' '; }

// Spacer rule with the whitespace flag of `el` already known.
const QString &SpacerFor(const TNode *prev, const TNode *el, bool preserveAtEl)
{
    static const QString empty;
    if (preserveAtEl || !prev || !el)
        return empty;
    if (!prev->isText() && !IsInlineElement(prev->nodeNameRef()))
        return kCrLf;
    if (el->isText())
        return empty;
    if (!IsInlineElement(el->nodeNameRef()))
        return kCrLf;
    return empty;
}

bool IsBreakElementName(QStringView name)
{
    return name.size() == 2 && (name.compare(u"br", Qt::CaseInsensitive) == 0 || name.compare(u"hr", Qt::CaseInsensitive) == 0);
}

// One level of the inner-text walk: a node whose children are being read.
struct TInnerTextFrame {
    const TNode *node;
    bool preserve;
    QString result;
    const TNode *prev = nullptr;
    const TNode *next;
};

// Adds the finished text `s` of child `c` to the frame (step 3.2 and 3.3).
void AddChildText(TInnerTextFrame &frame, const TNode *c, bool preserveAtC, QString s)
{
    if (!s.isEmpty()) {
        // The spacer goes straight onto the result rather than in front of
        // `s`; a text that then starts with CR never loses a space.
        bool spaced = false;
        if (!frame.result.isEmpty()) {
            const QString &spacer = SpacerFor(frame.prev, c, preserveAtC);
            if (!spacer.isEmpty()) {
                frame.result += spacer;
                spaced = true;
            }
        }
        bool dropSpace = false;
        if (!spaced && !preserveAtC && s.startsWith(u' ')) {
            const bool resultEndsBlank = !frame.result.isEmpty() && IsCrLfOrSpace(frame.result.back());
            const bool inlineOrText = c->isText() || IsInlineElement(c->nodeNameRef());
            dropSpace = resultEndsBlank || !inlineOrText;
        }
        if (dropSpace)
            frame.result += QStringView(s).sliced(1);
        else if (frame.result.isEmpty())
            frame.result = std::move(s); // no copy on a single chain
        else
            frame.result += s;
    }
    if (IsBreakElementName(c->nodeNameRef()))
        frame.result += kCrLf;
    frame.prev = c;
}

// Steps 4 and 5 for a finished node.
QString FinishInnerText(const TNode *el, bool preserve, QString result)
{
    if (!result.isEmpty() && IsCrLfOrSpace(result.front()) && !preserve && !IsInlineElement(el->nodeNameRef()))
        result.remove(0, 1);
    return DecodeHTMLEntities(result);
}

QString TextNodeInnerText(const TNode *n, bool preserve)
{
    if (!preserve)
        return NormalizeInnerText(n->nodeValue());
    return FinishInnerText(n, preserve, n->nodeValue());
}

// `name` lowercased equals `lowered` (already lowercase), without building
// the lowercased copy when both are plain ASCII.
bool SameLowercased(QStringView name, const QString &lowered)
{
    if (name.size() != lowered.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t a = name[i].unicode();
        const char16_t b = lowered[i].unicode();
        if (a >= 0x80 || b >= 0x80)
            return StrToLowerW(name) == lowered;
        if (((a >= 'A' && a <= 'Z') ? a + 32 : a) != b)
            return false;
    }
    return true;
}

} // namespace

bool IsInlineElement(QStringView name) { return NameInList(name, kInlineNames); }

bool IsWhitespacePreservingName(QStringView name) { return NameInList(name, kPreserveNames); }

bool MustPreserveWhitespace(const TNode *n)
{
    for (; n; n = n->parentNode())
        if (IsWhitespacePreservingName(n->nodeNameRef()))
            return true;
    return false;
}

QString DecodeHTMLEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString s = text;
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return s;
}

QString NormalizeInnerText(QStringView text)
{
    // One pass: CR and TAB become spaces, LF disappears, and a space is
    // written only when the output does not already end with one. That is
    // what repeated replacing of two spaces by one converges to.
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        if (c == u'\n')
            continue;
        if (c == u'\r' || c == u'\t')
            c = u' ';
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out.append(QChar(c));
    }
    return out;
}

QString GetNodeTextSpacer(const TNode *prev, const TNode *el)
{
    if (!prev || !el)
        return QString();
    return SpacerFor(prev, el, MustPreserveWhitespace(el));
}

QString GetNodeEnderText(const TNode *el)
{
    if (el && IsBreakElementName(el->nodeNameRef()))
        return kCrLf;
    return QString();
}

QString GetNodeInnerText(const TNode *el)
{
    if (!el)
        return QString();
    const bool rootPreserve = MustPreserveWhitespace(el);
    if (el->isText())
        return TextNodeInnerText(el, rootPreserve);

    // Depth-first walk with an explicit stack; the whitespace flag is passed
    // down instead of being looked up through the ancestors of every node.
    std::vector<TInnerTextFrame> stack;
    stack.push_back({el, rootPreserve, QString(), nullptr, el->firstChild()});
    for (;;) {
        TInnerTextFrame &top = stack.back();
        const TNode *c = top.next;
        if (!c) {
            QString done = FinishInnerText(top.node, top.preserve, std::move(top.result));
            const TNode *finished = top.node;
            const bool finishedPreserve = top.preserve;
            stack.pop_back();
            if (stack.empty())
                return done;
            AddChildText(stack.back(), finished, finishedPreserve, std::move(done));
            continue;
        }
        top.next = c->nextSibling();
        const bool preserveAtC = top.preserve || IsWhitespacePreservingName(c->nodeNameRef());
        if (c->isText()) {
            AddChildText(top, c, preserveAtC, TextNodeInnerText(c, preserveAtC));
        } else if (!c->hasChildNodes()) {
            AddChildText(top, c, preserveAtC, FinishInnerText(c, preserveAtC, QString()));
        } else {
            const TNode *first = c->firstChild();
            stack.push_back({c, preserveAtC, QString(), nullptr, first});
        }
    }
}

// The reader has resolved the references of the value once; decoding again
// would turn "&amp;amp;" in a link into "&".
QString GetElementHref(const TNode *n)
{
    for (; n; n = n->parentNode()) {
        if (n->isElement() && n->nodeNameRef().compare(u"a", Qt::CaseInsensitive) == 0)
            return static_cast<const TElement *>(n)->getAttribute(QStringLiteral("href"));
    }
    return QString();
}

void FindNodesByName(TNodeArray &nodes, TNode *el, const QString &name)
{
    if (!el)
        return;
    const bool any = name == u"*";
    TNode *n = el;
    while (n) {
        if (any || n->nodeNameRef() == name)
            nodes.push_back(n);
        // Next node in document order inside the subtree of `el`.
        if (TNode *child = n->firstChild()) {
            n = child;
            continue;
        }
        while (n && n != el && !n->nextSibling())
            n = n->parentNode();
        n = (n && n != el) ? n->nextSibling() : nullptr;
    }
}

void FindAttributesByName(TNodeArray &nodes, TNode *el, const QString &name)
{
    if (!el || !el->isElement())
        return;
    const bool any = name == u"*";
    const QString lowered = any ? QString() : StrToLowerW(name);
    for (TAttr *attr = static_cast<const TElement *>(el)->firstAttribute(); attr; attr = attr->nextAttribute())
        if (any || SameLowercased(attr->nodeNameRef(), lowered))
            nodes.push_back(attr);
}

void UnionNodes(TNodeArray &a, const TNodeArray &b, TNodeHash &held)
{
    for (TNode *n : b)
        if (held.insert(n).second)
            a.push_back(n);
}

void UnionNodes(TNodeArray &a, const TNodeArray &b)
{
    if (b.empty())
        return;
    TNodeHash held(a.begin(), a.end());
    UnionNodes(a, b, held);
}

void ExcludeNonElementNodes(TNodeArray &a)
{
    std::erase_if(a, [](const TNode *n) { return !n || !n->isElement(); });
}
