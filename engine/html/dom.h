#pragma once
// The in-memory document tree of a parsed HTML page (DOM Level 2 Core
// subset). The reader builds it, the XPath engine and the document queries
// walk it, and the search workers own and free it.
//
// Ownership: the document owns every node created for it. Nodes live until
// the document is destroyed; a node taken out of the tree with removeChild is
// detached but its memory stays with the document, so a caller never frees a
// node itself and nothing can be freed twice. Destroying the document frees
// its storage blocks, whatever the depth of the tree.
//
// A result page has tens of thousands of nodes, so a node is a small record:
// four links and one word of per-type data, no virtual table and no strings
// of its own. The node type decides what the DOM operations do. Names are
// interned in the document. A text read from a page is a run of
// Windows-1252 bytes in the document's text store (mostly the page buffer
// itself, where the reader decoded it in place); a text set through the
// interface is a Unicode string the document keeps for the node. Node records
// come from blocks aligned to their size whose header names the document, so
// a node finds its document without a pointer of its own.
//
// Children form a list whose first node's previous link points at the last
// one, so parent, first/last child and both siblings are constant-time reads.
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <QHash>
#include <unordered_map>
#include <vector>

class TNode;
class TElement;
class TAttr;
class TCharacterData;
class TTextNode;
class TCDATASection;
class TComment;
class TDocument;
class TNodeList;
class TNamedNodeMap;

// Node type codes of the DOM.
enum TNodeType : std::uint8_t {
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    ENTITY_REFERENCE_NODE = 5,
    ENTITY_NODE = 6,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
    DOCUMENT_TYPE_NODE = 10,
    DOCUMENT_FRAGMENT_NODE = 11,
    NOTATION_NODE = 12,
};

// Exception codes of the DOM.
enum TDomExceptionCode : int {
    INDEX_SIZE_ERR = 1,
    DOMSTRING_SIZE_ERR = 2,
    HIERARCHY_REQUEST_ERR = 3,
    WRONG_DOCUMENT_ERR = 4,
    INVALID_CHARACTER_ERR = 5,
    NO_DATA_ALLOWED_ERR = 6,
    NO_MODIFICATION_ALLOWED_ERR = 7,
    NOT_FOUND_ERR = 8,
    NOT_SUPPORTED_ERR = 9,
    INUSE_ATTRIBUTE_ERR = 10,
    INVALID_STATE_ERR = 11,
    SYNTAX_ERR = 12,
    INVALID_MODIFICATION_ERR = 13,
    NAMESPACE_ERR = 14,
    INVALID_ACCESS_ERR = 15,
};

// Raised by tree operations that the DOM defines as failing. The message is
// the standard's description of the code (first sentence).
class DomException : public std::runtime_error {
public:
    explicit DomException(TDomExceptionCode code);
    TDomExceptionCode code() const { return FCode; }
    // The standard's text for a code; empty for an unknown code.
    static const char *messageFor(TDomExceptionCode code);

private:
    TDomExceptionCode FCode;
};

// An ordered list of node references. `item` outside 0..length-1 yields no
// node. The list does not own the nodes.
class TNodeList {
public:
    virtual ~TNodeList() = default;
    TNodeList(const TNodeList &) = delete;
    TNodeList &operator=(const TNodeList &) = delete;

    virtual int length() const = 0;
    virtual TNode *item(int index) const = 0;
    TNode *ownerNode() const { return FOwnerNode; }

protected:
    explicit TNodeList(TNode *owner) : FOwnerNode(owner) {}
    TNode *FOwnerNode;
};

// The attribute map of an element: a live view of its attribute nodes in
// map order.
class TNamedNodeMap : public TNodeList {
public:
    int length() const override;
    TNode *item(int index) const override;
    // The attribute whose nodeName equals `name` exactly, or none.
    TAttr *getNamedItem(const QString &name) const;

private:
    friend class TNode;
    using TNodeList::TNodeList;
};

class TNode {
public:
    TNode(const TNode &) = delete;
    TNode &operator=(const TNode &) = delete;

    // The DOM's node operations; each node type supplies its own name, type
    // code and, where it differs, value and parent.
    QString GetNodeName() const { return nodeNameRef(); }
    QString GetNodeValue() const;
    TNodeType GetNodeType() const { return FNodeType; }
    TNode *GetParentNode() const { return parentNode(); }
    bool CanInsert(const TNode *newChild) const;
    void SetNodeValue(const QString &value);

    // Node data.
    QString nodeName() const { return nodeNameRef(); }
    QString nodeValue() const { return GetNodeValue(); }
    void setNodeValue(const QString &value) { SetNodeValue(value); }
    TNodeType nodeType() const { return FNodeType; }
    // The name as stored, without a copy (names never carry a prefix here).
    const QString &nodeNameRef() const;
    // Appends nodeValue to `out` without building it first.
    void appendNodeValueTo(QString &out) const;

    // Navigation; every read is constant time.
    TNode *parentNode() const { return FNodeType == ATTRIBUTE_NODE ? nullptr : FParentNode; }
    TNode *firstChild() const
    {
        return holdsChildList() ? FFirstChild : FNodeType == ATTRIBUTE_NODE ? attrFirstChild() : nullptr;
    }
    TNode *lastChild() const
    {
        const TNode *first = firstChild();
        return first ? first->FPreviousSibling : nullptr;
    }
    TNode *previousSibling() const
    {
        // The first child's previous link is the last child, the one node
        // of the list without a next link.
        return FParentNode && FNodeType != ATTRIBUTE_NODE && FPreviousSibling->FNextSibling ? FPreviousSibling
                                                                                             : nullptr;
    }
    TNode *nextSibling() const { return FNodeType == ATTRIBUTE_NODE ? nullptr : FNextSibling; }
    bool hasChildNodes() const { return firstChild() != nullptr; }
    // Counted on each call (walks the children).
    int childCount() const;
    // A live view of the children; sequential item(i) reads are constant time.
    TNodeList *childNodes() const;
    TDocument *ownerDocument() const;
    // The attribute map (elements only; none for other nodes).
    TNamedNodeMap *attributes() const;

    // Tree changes. appendChild adds `newChild` as the last child (moving it
    // from its old parent, if any) and returns it; removeChild detaches a
    // child and returns it (it stays owned by the document).
    TNode *appendChild(TNode *newChild);
    TNode *removeChild(TNode *oldChild);

    // Type tests used by the queries and the XPath engine.
    bool isElement() const { return FNodeType == ELEMENT_NODE; }
    bool isText() const { return FNodeType == TEXT_NODE || FNodeType == CDATA_SECTION_NODE; }
    bool isAttr() const { return FNodeType == ATTRIBUTE_NODE; }

protected:
    explicit TNode(TNodeType type) : FNodeType(type) {}
    ~TNode() = default;

    // What FFlags records.
    enum : std::uint8_t {
        HasChildList = 1,     // a child list was handed out (it lives in the document)
        HasAttrMap = 2,       // an attribute map was handed out
        UnicodeText = 4,      // the text is a Unicode string kept by the document
        NbspAsReference = 8,  // a 0xA0 byte of the text reads as "&#160;"
        HasAttrChildren = 16, // an attribute's children (its value's text) live in the document
    };

    // Elements and the document keep their children in FFirstChild.
    bool holdsChildList() const { return FNodeType == ELEMENT_NODE || FNodeType == DOCUMENT_NODE; }
    // An attribute's first child; its value's text child is made on first use.
    TNode *attrFirstChild() const;
    // Where the node's child list starts (made for an attribute).
    TNode *&childListHead();
    // The Windows-1252 text of an attribute or character data node that
    // holds no Unicode text.
    const char *pageBytes() const { return FBytes; }
    std::uint32_t pageSize() const;
    bool hasUnicodeText() const { return FFlags & UnicodeText; }
    // Lists whose first node's previous link points at the last node: the
    // children of a node and the attributes of an element.
    static void listAppend(TNode *&head, TNode *node);
    static void listRemove(TNode *&head, TNode *node);
    void unlinkChild(TNode *child);
    void linkLastChild(TNode *child);
    void childrenChanged();

    TNode *FParentNode = nullptr; // for an attribute: the element that holds it
    union {
        TNode *FFirstChild = nullptr; // element and document
        const char *FBytes;           // attribute and character data: the Windows-1252 text
    };
    TNode *FPreviousSibling = nullptr; // of the first child: the last child
    TNode *FNextSibling = nullptr;     // of an attribute: the next one in the map
    // Element and attribute: the interned name; character data: the number of
    // bytes of its text.
    std::uint32_t FWord = 0;
    TNodeType FNodeType;
    mutable std::uint8_t FFlags = 0;

    friend class TDocument;
    friend class TElement;
    friend class TAttr;
    friend class TCharacterData;
    friend class TChildNodeList;
    friend class TNamedNodeMap;
    friend class TXHTMLParser;
};

class TElement : public TNode {
public:
    const QString &tagName() const { return nodeNameRef(); }
    // Value of the attribute whose nodeName equals `name` exactly; empty
    // when there is none.
    QString getAttribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    // Creates a new attribute node holding `value`; an attribute with the
    // same name is taken out of the map, and the new one goes to its end.
    void setAttribute(const QString &name, const QString &value);
    // Places an attribute node; returns the one it replaced (or none).
    // Raises INUSE_ATTRIBUTE_ERR when another element holds `attr`.
    TAttr *setAttributeNode(TAttr *attr);
    TAttr *getAttributeNode(const QString &name) const;
    void removeAttribute(const QString &name);
    // The attributes in map order without the map: the first one, then
    // TAttr::nextAttribute.
    TAttr *firstAttribute() const;

private:
    friend class TDocument;
    friend class TXHTMLParser;
    explicit TElement(std::uint32_t nameId) : TNode(ELEMENT_NODE) { FWord = nameId; }
    void linkAttr(TAttr *attr);
    void unlinkAttr(TAttr *attr);

    TNode *FFirstAttr = nullptr; // its previous link points at the last one
};

class TAttr : public TNode {
public:
    const QString &name() const { return nodeNameRef(); }
    QString value() const { return GetNodeValue(); }
    void setValue(const QString &value) { SetNodeValue(value); }
    // The element that holds the attribute; parentNode() stays empty.
    TElement *ownerElement() const { return static_cast<TElement *>(FParentNode); }
    // The next attribute in the holder's map, or none.
    TAttr *nextAttribute() const { return static_cast<TAttr *>(FNextSibling); }

private:
    friend class TNode;
    friend class TDocument;
    friend class TElement;
    friend class TXHTMLParser;
    explicit TAttr(std::uint32_t nameId) : TNode(ATTRIBUTE_NODE) { FWord = nameId; }

    // The value has FSize bytes at FBytes (or is a Unicode text); its single
    // text child is created only when someone walks into the attribute.
    std::uint32_t FSize = 0;
};

inline TAttr *TElement::firstAttribute() const { return static_cast<TAttr *>(FFirstAttr); }

class TCharacterData : public TNode {
public:
    QString data() const { return GetNodeValue(); }
    void setData(const QString &value) { SetNodeValue(value); }
    // Length of data() in UTF-16 code units.
    int length() const;
    void appendData(const QString &arg);
    // Every character is at most a space (an empty text included).
    bool isBlank() const;

protected:
    friend class TNode;
    friend class TDocument;
    friend class TXHTMLParser;
    explicit TCharacterData(TNodeType type) : TNode(type) {}
};

class TTextNode : public TCharacterData {
    friend class TDocument;

protected:
    explicit TTextNode(TNodeType type) : TCharacterData(type) {}
};

class TCDATASection : public TTextNode {
    friend class TDocument;
    TCDATASection() : TTextNode(CDATA_SECTION_NODE) {}
};

class TComment : public TCharacterData {
    friend class TDocument;
    TComment() : TCharacterData(COMMENT_NODE) {}
};

class TDocument : public TNode {
public:
    // A document with no children and no document type.
    static std::unique_ptr<TDocument> createEmptyDocument();
    ~TDocument();

    TElement *createElement(const QString &tagName);
    TTextNode *createTextNode(const QString &data);
    TCDATASection *createCDATASection(const QString &data);
    TComment *createComment(const QString &data);
    TAttr *createAttribute(const QString &name);

    // The first element child, if any.
    TElement *documentElement() const;
    // Frees a node that is out of the tree (no parent) together with its
    // subtree and attributes, before the document itself goes. Raises
    // NOT_FOUND_ERR for a node of another document or one still in the tree.
    void releaseNode(TNode *node);
    // Number of live nodes created for this document (attribute texts included).
    std::size_t nodeCount() const { return FLiveNodes; }

private:
    class TNodeStore;
    class TTextStore;
    friend class TNode;
    friend class TElement;
    friend class TAttr;
    friend class TCharacterData;
    friend class TNamedNodeMap;
    friend class TXHTMLParser;
    TDocument();
    template <class T, class... Args> T *make(Args &&...args);

    // Names: every element and attribute name of the document, once.
    std::uint32_t internName(const QString &name);
    const QString &nameOf(std::uint32_t id) const { return FNames[id]; }

    // Text storage for the reader. The page buffer becomes the document's;
    // the returned pointer lets the reader write decoded texts over the
    // bytes they were decoded from.
    char *adoptPageText(QByteArray text);
    // Keeps `bytes` as a node text: at `place` when they fit in `room`
    // bytes there (the source run they came from), else in the text store.
    const char *keepText(QByteArrayView bytes, char *place, qsizetype room);
    TElement *createPageElement(std::uint32_t nameId);
    TTextNode *createPageText(const char *bytes, std::uint32_t size, bool nbspAsReference);
    TComment *createPageComment(const char *bytes, std::uint32_t size);
    // An attribute with a page text value, for the reader to link (it
    // settles repeated names itself).
    TAttr *createPageAttribute(std::uint32_t nameId, const char *bytes, std::uint32_t size);
    // Joins the text siblings that follow `text` into it and frees them.
    void mergeFollowingTexts(TCharacterData *text);

    // Unicode texts of nodes whose text was set through the interface.
    QString &unicodeText(const TNode *node) { return FUnicodeTexts[node]; }
    const QString &unicodeText(const TNode *node) const { return FUnicodeTexts.find(node)->second; }
    void setUnicodeText(TNode *node, QString text);
    void forgetNode(TNode *node);

    std::unique_ptr<TNodeStore> FNodes;
    std::unique_ptr<TTextStore> FTexts;
    std::size_t FLiveNodes = 0;
    std::vector<QString> FNames;
    QHash<QString, std::uint32_t> FNameIds;
    std::unordered_map<const TNode *, QString> FUnicodeTexts;
    std::unordered_map<const TNode *, std::unique_ptr<TNodeList>> FNodeLists;
    std::unordered_map<const TNode *, std::unique_ptr<TNamedNodeMap>> FAttrMaps;
    std::unordered_map<const TNode *, TNode *> FAttrChildren;
};
