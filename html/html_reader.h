#pragma once
// The HTML reader: turns the text of a downloaded result page into a
// document tree. It aims for a stable, predictable tree from malformed
// markup rather than a browser-grade parse, and never rejects input.
#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "html/dom.h"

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

    int nameIdFor(QByteArrayView rawName, bool create);
    const QString &attrNameFor(QByteArrayView rawName);
    void StartTag();
    void EndTag();
    void DataTag();
    void CommentTag();
    void FinishAndCleanUpTag();
    void CleanChildren(TNode *node);
    void ApplyMetaCharset(const TElement *meta);

    TDocument *FHtmlDocument = nullptr;
    TNode *FCurrentNode = nullptr;
    std::unique_ptr<TXmlParser> FParser;
    QString FEncoding;

    // Per-parse state: the chain of open elements from the document down to
    // the current node, how many of them carry each name, and how many
    // preserve whitespace, so end tags and clean-ups never walk the chain.
    std::vector<TOpenElement> FOpen;
    TNameMap<int> FNameIds;
    std::vector<QString> FNames;
    std::vector<char> FNameIsVoid;
    std::vector<char> FNameIsPreserving;
    std::vector<int> FOpenCount;
    int FPreserveDepth = 0;
    TNameMap<QString> FAttrNames;
    QByteArray FLowerScratch;
    // The document can be closed again and again (stray end tags at the top
    // level); children before this one are already clean.
    TNode *FDocumentCleanFrom = nullptr;
};
