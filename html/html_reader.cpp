/*
 * Turns page text into a document tree by running a tokenizer over the prepared bytes and mapping
 * each token to a tree operation. Start tags create elements and push non-void ones on an
 * open-element stack; end tags pop it; content and comments become children of the current node.
 * Tag names are lowercased and interned once per parse as ids, with per-id flags for void and
 * whitespace-preserving names and a count of open elements carrying each name. Each close cleans
 * the closed node's children: adjacent text is merged and some blank text dropped, unless inside a
 * preserving element.
 */
#include "html/html_reader.h"

#include <array>
#include <cstring>
#include <string_view>

#include "analysis/text_search.h"
#include "analysis/windows1252.h"
#include "html/document_queries.h"
#include "html/html_prepare.h"
#include "html/utf8_to_ansi.h"
#include "html/xml_tokenizer.h"

namespace {

// Elements that never hold children; their end tags are ignored.
constexpr std::array<std::string_view, 14> kVoidNames = {
    "area", "base", "basefont", "br", "col", "frame", "hr", "img", "input", "isindex", "link", "meta", "param", "!doctype",
};

// A linear scan over the fixed names; "!doctype" is listed too, so such a tag never becomes an
// open element.
bool IsEmptyTag(std::string_view lowerName)
{
    for (const std::string_view v : kVoidNames)
        if (v == lowerName)
            return true;
    return false;
}

// Lowercases ASCII letters only, as names enter the tree.
void AsciiLower(QByteArray &out, QByteArrayView raw)
{
    // Only A to Z change: "DIV" becomes "div", while a byte such as 0xC9 is copied unchanged.
    out.resize(raw.size());
    char *o = out.data();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        o[i] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}

// Text that is empty after trimming: every character is at most a space.
bool IsBlankText(const QString &text)
{
    // Any code point up to U+0020 counts, control characters included, and an empty string is
    // blank.
    for (const QChar c : text)
        if (c.unicode() > u' ')
            return false;
    return true;
}

// Windows-1252 to Unicode. Outside 0x80 to 0x9F the code page agrees with
// Latin-1, whose conversion is much faster; the table decides the rest.
QString Widen(QByteArrayView bytes)
{
    // A single byte in 0x80 to 0x9F sends the whole string through the table.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u <= 0x9F)
            return Windows1252ToString(bytes);
    }
    return QString::fromLatin1(bytes);
}

// A no-break space byte is written as "&#160;" (the queries turn it back
// into a space).
QString WidenText(const QByteArray &bytes)
{
    // Example: the bytes "a", 0xA0, "b" become "a&#160;b" before widening.
    if (!bytes.contains(char(0xA0)))
        return Widen(bytes);
    QByteArray escaped;
    escaped.reserve(bytes.size() + 16);
    for (const char c : bytes) {
        if (c == char(0xA0))
            escaped.append("&#160;");
        else
            escaped.append(c);
    }
    return Widen(escaped);
}

} // namespace

TXHTMLParser::TXHTMLParser() = default;

TXHTMLParser::~TXHTMLParser() = default;

// Names are matched case-insensitively: "DIV" gets an id first, and later "div" or "Div" return
// the same id. With create false an unseen name gives -1, so end tags never grow the tables. Each
// new id appends one entry to every parallel vector, which must keep equal lengths.
int TXHTMLParser::nameIdFor(QByteArrayView rawName, bool create)
{
    AsciiLower(FLowerScratch, rawName);
    const std::string_view key(FLowerScratch.constData(), std::size_t(FLowerScratch.size()));
    const auto found = FNameIds.find(key);
    if (found != FNameIds.end())
        return found->second;
    if (!create)
        return -1;
    const int id = int(FNames.size());
    const QString name = Windows1252ToString(FLowerScratch);
    FNames.push_back(name);
    FNameIsVoid.push_back(IsEmptyTag(std::string_view(FLowerScratch.constData(), std::size_t(FLowerScratch.size()))));
    FNameIsPreserving.push_back(IsWhitespacePreservingName(name));
    FOpenCount.push_back(0);
    FNameIds.emplace(std::string(key), id);
    return id;
}

// The reference stays valid while the map grows, since unordered_map never moves its elements; it
// lasts until the next parse clears the map.
const QString &TXHTMLParser::attrNameFor(QByteArrayView rawName)
{
    AsciiLower(FLowerScratch, rawName);
    const std::string_view key(FLowerScratch.constData(), std::size_t(FLowerScratch.size()));
    auto found = FAttrNames.find(key);
    if (found == FAttrNames.end())
        found = FAttrNames.emplace(std::string(key), Windows1252ToString(FLowerScratch)).first;
    return found->second;
}

std::unique_ptr<TDocument> TXHTMLParser::parseString(QString htmlStr)
{
    QByteArray prepared = PrepareForParsing(htmlStr);
    htmlStr = QString(); // frees the page text if the caller handed it over

    std::unique_ptr<TDocument> document = TDocument::createEmptyDocument();
    FHtmlDocument = document.get();
    FCurrentNode = FHtmlDocument;
    // The document's entry, with name id -1, is never popped: every pop checks that more than one
    // entry remains.
    FOpen.assign(1, {FHtmlDocument, -1});
    FPreserveDepth = 0;
    FDocumentCleanFrom = nullptr;
    FNameIds.clear();
    FNames.clear();
    FNameIsVoid.clear();
    FNameIsPreserving.clear();
    FOpenCount.clear();
    FAttrNames.clear();
    FParser = std::make_unique<TXmlParser>(std::move(prepared));

    while (FParser->Scan()) {
        switch (FParser->CurPartType) {
        case ptStartTag:
            StartTag();
            break;
        // A self-closed non-void tag is pushed and then popped at once, since the end tag sees the
        // same name on top of the stack.
        case ptEmptyTag:
        case ptPI:
            StartTag();
            EndTag();
            break;
        case ptEndTag:
            EndTag();
            break;
        case ptContent:
        case ptCData:
            DataTag();
            break;
        case ptComment:
            CommentTag();
            break;
        case ptNone:
        case ptXmlProlog:
        case ptDtdc:
            break;
        }
    }
    // Every element left open is closed and cleaned.
    while (FOpen.size() > 1)
        FinishAndCleanUpTag();

    // The reader keeps no pointer into the document it hands back.
    FParser.reset();
    FOpen.clear();
    FCurrentNode = nullptr;
    FHtmlDocument = nullptr;
    return document;
}

// Attributes are set in token order; setAttribute replaces a repeated name, so the last occurrence
// wins. The element is appended before the void check, and a void element never becomes the
// current node.
void TXHTMLParser::StartTag()
{
    const int id = nameIdFor(FParser->CurName, true);
    TElement *element = FHtmlDocument->createElement(FNames[std::size_t(id)]);
    for (int i = 0; i < FParser->attrCount(); ++i)
        element->setAttribute(attrNameFor(FParser->attrName(i)), Widen(FParser->attrValue(i)));
    FCurrentNode->appendChild(element);
    // Runs after the attributes are set, since it reads them.
    if (FNames[std::size_t(id)] == u"meta")
        ApplyMetaCharset(element);
    if (!FNameIsVoid[std::size_t(id)]) {
        FOpen.push_back({element, id});
        ++FOpenCount[std::size_t(id)];
        if (FNameIsPreserving[std::size_t(id)])
            ++FPreserveDepth;
        FCurrentNode = element;
    }
}

// Example: content "text/html; Charset=UTF-8" gives "utf-8"; everything after "charset=" is kept.
// A content-type meta without "charset=" clears the encoding.
void TXHTMLParser::ApplyMetaCharset(const TElement *meta)
{
    if (StrToLowerW(meta->getAttribute(QStringLiteral("http-equiv"))) != u"content-type")
        return;
    const QString content = meta->getAttribute(QStringLiteral("content"));
    if (content.isEmpty())
        return;
    const QString lower = StrToLowerW(content);
    const qsizetype at = lower.indexOf(u"charset=");
    FEncoding = at < 0 ? QString() : lower.mid(at + 8);
}

// Example: with html, body, p and b open, "</p>" closes b and then p.
void TXHTMLParser::EndTag()
{
    AsciiLower(FLowerScratch, FParser->CurName);
    if (IsEmptyTag(std::string_view(FLowerScratch.constData(), std::size_t(FLowerScratch.size()))))
        return;
    const int id = nameIdFor(FParser->CurName, false);
    if (id >= 0 && FOpen.back().nameId == id) {
        FinishAndCleanUpTag();
        return;
    }
    // The loop stops because a positive count guarantees an open entry with this id.
    if (id >= 0 && FOpenCount[std::size_t(id)] > 0) {
        // An open ancestor carries the name: close down to it, then it.
        while (FOpen.back().nameId != id)
            FinishAndCleanUpTag();
        FinishAndCleanUpTag();
        return;
    }
    // A stray end tag closes whatever element is open.
    FinishAndCleanUpTag();
}

// CDATA is handled here too, so it becomes a text node, not a CDATA section. The exact value
// "utf-8" triggers narrowing of the tokenizer's buffer before widening.
void TXHTMLParser::DataTag()
{
    if (FEncoding == u"utf-8")
        Utf8ToAnsiInPlace(FParser->CurContent);
    FCurrentNode->appendChild(FHtmlDocument->createTextNode(WidenText(FParser->CurContent)));
}

void TXHTMLParser::CommentTag()
{
    FCurrentNode->appendChild(FHtmlDocument->createComment(Widen(FParser->CurContent)));
}

// A preserving element counts itself in the depth, so its own children are not cleaned either. The
// counters undo the increments made in StartTag.
void TXHTMLParser::FinishAndCleanUpTag()
{
    if (FPreserveDepth == 0)
        CleanChildren(FCurrentNode);
    if (FOpen.size() > 1) {
        const TOpenElement closed = FOpen.back();
        FOpen.pop_back();
        --FOpenCount[std::size_t(closed.nameId)];
        if (FNameIsPreserving[std::size_t(closed.nameId)])
            --FPreserveDepth;
        FCurrentNode = FOpen.back().node;
    }
}

// The document can be cleaned many times, so it starts at the last child of the previous clean and
// skips the prefix that is already clean.
void TXHTMLParser::CleanChildren(TNode *node)
{
    TNode *start = node->firstChild();
    if (node == FHtmlDocument && FDocumentCleanFrom)
        start = FDocumentCleanFrom;

    // Adjacent text nodes become one.
    for (TNode *c = start; c; c = c->nextSibling()) {
        if (!c->isText())
            continue;
        auto *text = static_cast<TCharacterData *>(c);
        while (TNode *next = text->nextSibling()) {
            if (!next->isText())
                break;
            text->appendData(static_cast<TCharacterData *>(next)->dataRef());
            // The merged node must leave the tree before releaseNode, which raises for a node that
            // still has a parent.
            node->removeChild(next);
            FHtmlDocument->releaseNode(next);
        }
    }
    // Whitespace-only text goes when it opens the list or follows a block
    // element; after an inline element or a comment it stays.
    for (TNode *c = start; c;) {
        TNode *next = c->nextSibling();
        if (c->isText() && IsBlankText(static_cast<TCharacterData *>(c)->dataRef())) {
            const TNode *prev = c->previousSibling();
            // Blank text after a div is dropped; after a b element or a comment it stays.
            if (!prev || (prev->isElement() && !IsInlineElement(prev->nodeNameRef()))) {
                node->removeChild(c);
                FHtmlDocument->releaseNode(c);
            }
        }
        c = next;
    }
    // With an empty document this is null, and the next clean starts from the first child again.
    if (node == FHtmlDocument)
        FDocumentCleanFrom = node->lastChild();
}
