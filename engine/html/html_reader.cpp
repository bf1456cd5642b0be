#include "engine/html/html_reader.h"

#include <array>
#include <cstring>
#include <string_view>

#include "base/text/text_search.h"
#include "base/text/windows1252.h"
#include "engine/html/document_queries.h"
#include "engine/html/html_prepare.h"
#include "engine/html/xml_tokenizer.h"

namespace {

// Elements that never hold children; their end tags are ignored.
constexpr std::array<std::string_view, 14> kVoidNames = {
    "area", "base", "basefont", "br", "col", "frame", "hr", "img", "input", "isindex", "link", "meta", "param", "!doctype",
};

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
    out.resize(raw.size());
    char *o = out.data();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        o[i] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}

} // namespace

TXHTMLParser::TXHTMLParser() = default;

TXHTMLParser::~TXHTMLParser() = default;

std::uint32_t TXHTMLParser::nameIdFor(QByteArrayView rawName)
{
    AsciiLower(FLowerScratch, rawName);
    const std::string_view key(FLowerScratch.constData(), std::size_t(FLowerScratch.size()));
    const auto found = FNameIds.find(key);
    if (found != FNameIds.end())
        return found->second;
    const QString name = Windows1252ToString(FLowerScratch);
    const std::uint32_t id = FHtmlDocument->internName(name);
    if (id >= FNameTraits.size()) {
        FNameTraits.resize(id + 1, 0);
        FOpenCount.resize(id + 1, 0);
    }
    FNameTraits[id] = std::uint8_t((IsEmptyTag(key) ? VoidName : 0) | (IsWhitespacePreservingName(name) ? PreservingName : 0) |
                                   (IsInlineElement(name) ? InlineName : 0) | (key == "meta" ? MetaName : 0));
    FNameIds.emplace(std::string(key), id);
    return id;
}

const char *TXHTMLParser::keepText(QByteArrayView bytes, qsizetype sourceStart, qsizetype sourceLength)
{
    return FHtmlDocument->keepText(bytes, FPage + sourceStart, sourceLength);
}

std::unique_ptr<TDocument> TXHTMLParser::parseString(QString htmlStr)
{
    QByteArray prepared = PrepareForParsing(htmlStr);
    htmlStr = QString(); // frees the page text if the caller handed it over

    std::unique_ptr<TDocument> document = TDocument::createEmptyDocument();
    FHtmlDocument = document.get();
    FCurrentNode = FHtmlDocument;
    FOpen.assign(1, {FHtmlDocument, -1});
    FPreserveDepth = 0;
    FDocumentCleanFrom = nullptr;
    FNameIds.clear();
    FNameTraits.clear();
    FOpenCount.clear();
    FAttrSlots.clear();
    FAttrTag = 0;
    const qsizetype size = prepared.size();
    FPage = FHtmlDocument->adoptPageText(std::move(prepared));
    FParser = std::make_unique<TXmlParser>(QByteArrayView(FPage, size));

    while (FParser->Scan()) {
        switch (FParser->CurPartType) {
        case ptStartTag:
            StartTag();
            break;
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

    FParser.reset();
    FOpen.clear();
    FCurrentNode = nullptr;
    FHtmlDocument = nullptr;
    FPage = nullptr;
    return document;
}

void TXHTMLParser::StartTag()
{
    const std::uint32_t id = nameIdFor(FParser->CurName);
    TElement *element = FHtmlDocument->createPageElement(id);
    AddAttributes(element);
    AppendNode(element);
    const std::uint8_t traits = FNameTraits[id];
    if (traits & MetaName)
        ApplyMetaCharset(element);
    if (!(traits & VoidName)) {
        FOpen.push_back({element, int(id)});
        ++FOpenCount[id];
        if (traits & PreservingName)
            ++FPreserveDepth;
        FCurrentNode = element;
    }
}

// The attributes go in as setAttribute would place them one by one: an
// attribute whose name came before is taken out, and the new one goes to
// the end.
void TXHTMLParser::AddAttributes(TElement *element)
{
    const int count = FParser->attrCount();
    if (count == 0)
        return;
    FPendingAttrs.clear();
    ++FAttrTag;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t nameId = nameIdFor(FParser->attrName(i));
        if (nameId >= FAttrSlots.size())
            FAttrSlots.resize(nameId + 1);
        TNameSlot &slot = FAttrSlots[nameId];
        if (slot.tag == FAttrTag)
            FPendingAttrs[slot.index].dropped = true;
        slot = {FAttrTag, FPendingAttrs.size()};
        const QByteArrayView value = FParser->attrValue(i);
        const char *bytes = keepText(value, FParser->attrSourceStart(i), FParser->attrSourceLength(i));
        FPendingAttrs.push_back({nameId, bytes, std::uint32_t(value.size()), false});
    }
    for (const TPendingAttr &a : FPendingAttrs)
        if (!a.dropped)
            element->linkAttr(FHtmlDocument->createPageAttribute(a.nameId, a.bytes, a.size));
}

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

void TXHTMLParser::EndTag()
{
    const std::uint32_t id = nameIdFor(FParser->CurName);
    if (FNameTraits[id] & VoidName)
        return;
    if (FOpen.back().nameId == int(id)) {
        FinishAndCleanUpTag();
        return;
    }
    if (FOpenCount[id] > 0) {
        // An open ancestor carries the name: close down to it, then it.
        while (FOpen.back().nameId != int(id))
            FinishAndCleanUpTag();
        FinishAndCleanUpTag();
        return;
    }
    // A stray end tag closes whatever element is open.
    FinishAndCleanUpTag();
}

// The text is taken as the tokenizer read it: the page was decoded once,
// before it became the reader's Unicode text, and a "utf-8" declaration in
// it names that decoding rather than asking for another one.
void TXHTMLParser::DataTag()
{
    const QByteArrayView content = FParser->CurContent;
    const char *bytes = keepText(content, FParser->CurSourceStart, FParser->CurSourceLength);
    // A no-break space byte reads as "&#160;" (the queries turn it back
    // into a space).
    AppendNode(FHtmlDocument->createPageText(bytes, std::uint32_t(content.size()), true));
}

void TXHTMLParser::CommentTag()
{
    const QByteArrayView content = FParser->CurContent;
    const char *bytes = keepText(content, FParser->CurSourceStart, FParser->CurSourceLength);
    AppendNode(FHtmlDocument->createPageComment(bytes, std::uint32_t(content.size())));
}

// An element is cleaned when it closes outside any whitespace-preserving
// element, which is already known while it is open. Its text runs are
// cleaned as soon as a tag or comment ends them, so the whitespace the
// clean-up removes never piles up while a long element is open; the result
// is the same, since a run's fate depends only on itself and on the node
// before it, which clean-ups never remove.
void TXHTMLParser::AppendNode(TNode *node)
{
    if (!node->isText() && FPreserveDepth == 0 && FCurrentNode != FHtmlDocument)
        CleanTrailingText(FCurrentNode);
    FCurrentNode->linkLastChild(node);
}

void TXHTMLParser::CleanTrailingText(TNode *node)
{
    TNode *run = node->lastChild();
    if (!run || !run->isText())
        return;
    while (TNode *prev = run->previousSibling()) {
        if (!prev->isText())
            break;
        run = prev;
    }
    CleanTextRun(node, static_cast<TCharacterData *>(run));
}

// Adjacent text nodes become one. Whitespace-only text goes when it opens
// the list or follows a block element; after an inline element or a comment
// it stays.
void TXHTMLParser::CleanTextRun(TNode *parent, TCharacterData *text)
{
    FHtmlDocument->mergeFollowingTexts(text);
    if (!text->isBlank())
        return;
    const TNode *prev = text->previousSibling();
    if (!prev || (prev->isElement() && !(FNameTraits[prev->FWord] & InlineName))) {
        parent->unlinkChild(text);
        FHtmlDocument->releaseNode(text);
    }
}

void TXHTMLParser::FinishAndCleanUpTag()
{
    if (FPreserveDepth == 0) {
        if (FCurrentNode == FHtmlDocument)
            CleanDocument();
        else
            CleanTrailingText(FCurrentNode);
    }
    if (FOpen.size() > 1) {
        const TOpenElement closed = FOpen.back();
        FOpen.pop_back();
        --FOpenCount[std::size_t(closed.nameId)];
        if (FNameTraits[std::size_t(closed.nameId)] & PreservingName)
            --FPreserveDepth;
        FCurrentNode = FOpen.back().node;
    }
}

void TXHTMLParser::CleanDocument()
{
    TNode *document = FHtmlDocument;
    TNode *c = FDocumentCleanFrom ? FDocumentCleanFrom : document->firstChild();
    while (c) {
        if (!c->isText()) {
            c = c->nextSibling();
            continue;
        }
        TNode *next = c;
        while (next && next->isText())
            next = next->nextSibling();
        CleanTextRun(document, static_cast<TCharacterData *>(c));
        c = next;
    }
    FDocumentCleanFrom = document->lastChild();
}
