#pragma once
// The HTML reader: turns the text of a downloaded result page into a
// document tree. It aims for a stable, predictable tree from malformed
// markup rather than a browser-grade parse, and never rejects input.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/html/dom.h"

class TXmlParser;

class TXHTMLParser {
public:
    TXHTMLParser();
    ~TXHTMLParser();
    TXHTMLParser(const TXHTMLParser &) = delete;
    TXHTMLParser &operator=(const TXHTMLParser &) = delete;

    // Parses a whole page into a new document owned by the caller. The page
    // is taken by value: a caller that moves it in lets the reader drop the
    // Unicode text once it has been narrowed.
    std::unique_ptr<TDocument> parseString(QString htmlStr);

    // Character set named by the last content-type meta element, lowercase;
    // empty until one is seen.
    const QString &encoding() const { return FEncoding; }

private:
    // Lookup by string_view without building a key string.
    struct TNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V> using TNameMap = std::unordered_map<std::string, V, TNameHash, std::equal_to<>>;

    struct TOpenElement {
        TNode *node;
        int nameId; // -1 for the document
    };
    // What the reader needs to know of a name, by the document's name id.
    enum : std::uint8_t { VoidName = 1, PreservingName = 2, InlineName = 4, MetaName = 8 };

    std::uint32_t nameIdFor(QByteArrayView rawName);
    const char *keepText(QByteArrayView bytes, qsizetype sourceStart, qsizetype sourceLength);
    void StartTag();
    void AddAttributes(TElement *element);
    void EndTag();
    void DataTag();
    void CommentTag();
    void AppendNode(TNode *node);
    void FinishAndCleanUpTag();
    void CleanTrailingText(TNode *node);
    void CleanTextRun(TNode *parent, TCharacterData *text);
    void CleanDocument();
    void ApplyMetaCharset(const TElement *meta);

    TDocument *FHtmlDocument = nullptr;
    TNode *FCurrentNode = nullptr;
    std::unique_ptr<TXmlParser> FParser;
    // The page buffer, now the document's: decoded texts are kept over the
    // bytes they were decoded from.
    char *FPage = nullptr;
    QString FEncoding;

    // Per-parse state: the chain of open elements from the document down to
    // the current node, how many of them carry each name, and how many
    // preserve whitespace, so end tags and clean-ups never walk the chain.
    std::vector<TOpenElement> FOpen;
    TNameMap<std::uint32_t> FNameIds; // lowercased name -> the document's name id
    std::vector<std::uint8_t> FNameTraits;
    std::vector<int> FOpenCount;
    int FPreserveDepth = 0;
    QByteArray FLowerScratch;
    // The attributes of the tag being read, after repeated names settled,
    // and where each name last stood among them (valid for FAttrTag).
    struct TPendingAttr {
        std::uint32_t nameId;
        const char *bytes;
        std::uint32_t size;
        bool dropped;
    };
    std::vector<TPendingAttr> FPendingAttrs;
    struct TNameSlot {
        std::uint64_t tag = 0;
        std::size_t index = 0;
    };
    std::vector<TNameSlot> FAttrSlots;
    std::uint64_t FAttrTag = 0;
    // The document can be closed again and again (stray end tags at the top
    // level); children before this one are already clean.
    TNode *FDocumentCleanFrom = nullptr;
};
