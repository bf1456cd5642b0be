#pragma once
// The in-memory document tree of a parsed HTML page (DOM Level 2 Core
// subset). The reader builds it, the XPath engine and the document queries
// walk it, and the search workers own and free it.
//
// Ownership: the document owns every node created for it. Nodes live until
// the document is destroyed; a node taken out of the tree with removeChild is
// detached but its memory stays with the document, so a caller never frees a
// node itself and nothing can be freed twice. Destroying the document is a
// flat walk over its nodes, whatever the depth of the tree.
//
// Children are kept as a doubly linked list, so parent, first/last child and
// both siblings are constant-time reads.
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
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
    explicit TNodeList(TNode *owner) : FOwnerNode(owner) {}
    virtual ~TNodeList() = default;
    TNodeList(const TNodeList &) = delete;
    TNodeList &operator=(const TNodeList &) = delete;

    virtual int length() const { return int(FNodes.size()); }
    virtual TNode *item(int index) const;
    TNode *ownerNode() const { return FOwnerNode; }

protected:
    TNode *FOwnerNode;
    std::vector<TNode *> FNodes;
};

// The attribute map of an element: its attribute nodes in map order.
class TNamedNodeMap : public TNodeList {
public:
    using TNodeList::TNodeList;
    // The attribute whose nodeName equals `name` exactly, or none.
    TAttr *getNamedItem(const QString &name) const;

private:
    friend class TElement;
    void appendAttr(TAttr *attr);
    void removeAt(int index);
    int indexOfName(const QString &name) const;
    int indexOf(const TAttr *attr) const;
};

class TNode {
public:
    virtual ~TNode();
    TNode(const TNode &) = delete;
    TNode &operator=(const TNode &) = delete;

    // Virtual operations, in slot order.
    virtual QString GetNodeName() const;
    virtual QString GetNodeValue() const;
    virtual TNodeType GetNodeType() const { return FNodeType; }
    virtual TNode *GetParentNode() const { return FParentNode; }
    virtual bool CanInsert(const TNode *newChild) const;
    virtual void SetNodeValue(const QString &value);

    // Node data.
    QString nodeName() const { return GetNodeName(); }
    QString nodeValue() const { return GetNodeValue(); }
    void setNodeValue(const QString &value) { SetNodeValue(value); }
    TNodeType nodeType() const { return FNodeType; }
    // The name as stored, without a copy (names never carry a prefix here).
    const QString &nodeNameRef() const { return FNodeName; }

    // Navigation; every read is constant time.
    TNode *parentNode() const { return FNodeType == ATTRIBUTE_NODE ? nullptr : FParentNode; }
    TNode *firstChild() const { return FFirstChild ? FFirstChild : materializeChildren(); }
    TNode *lastChild() const { return FLastChild ? FLastChild : materializeChildren(); }
    TNode *previousSibling() const { return FPreviousSibling; }
    TNode *nextSibling() const { return FNextSibling; }
    bool hasChildNodes() const { return firstChild() != nullptr; }
    int childCount() const { firstChild(); return FChildCount; }
    // A live view of the children; sequential item(i) reads are constant time.
    TNodeList *childNodes() const;
    TDocument *ownerDocument() const { return FOwnerDocument; }
    // The attribute map (elements only; none for other nodes).
    TNamedNodeMap *attributes() const { return FAttributes.get(); }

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
    TNode(TDocument *owner, TNodeType type, QString name);
    // Children that exist only on demand (the text child of an attribute).
    virtual TNode *materializeChildren() const { return nullptr; }
    void unlinkChild(TNode *child);
    void linkLastChild(TNode *child);
    void childrenChanged();

    // Fields, in the order of the model.
    TDocument *FOwnerDocument;
    TNode *FParentNode = nullptr;
    QString FNodeName;
    QString FNodeValue;
    std::unique_ptr<TNamedNodeMap> FAttributes;
    mutable TNode *FFirstChild = nullptr;
    mutable TNode *FLastChild = nullptr;
    TNode *FPreviousSibling = nullptr;
    TNode *FNextSibling = nullptr;
    mutable int FChildCount = 0;
    std::uint32_t FArenaIndex = 0; // slot in the document's node store
    TNodeType FNodeType;
    // A child list was handed out (the lists live in the document).
    mutable bool FHasChildList = false;

    friend class TDocument;
    friend class TElement;
    friend class TAttr;
    friend class TChildNodeList;
};

class TElement : public TNode {
public:
    const QString &tagName() const { return FNodeName; }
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

private:
    friend class TDocument;
    TElement(TDocument *owner, const QString &tagName);
    TNamedNodeMap *ensureAttributes();
};

class TAttr : public TNode {
public:
    const QString &name() const { return FNodeName; }
    QString value() const { return FNodeValue; }
    void setValue(const QString &value) { SetNodeValue(value); }
    // The element that holds the attribute; parentNode() stays empty.
    TElement *ownerElement() const { return static_cast<TElement *>(FParentNode); }

    TNode *GetParentNode() const override { return nullptr; }
    bool CanInsert(const TNode *newChild) const override;
    void SetNodeValue(const QString &value) override;

private:
    friend class TDocument;
    friend class TElement;
    TAttr(TDocument *owner, const QString &name);
    // The value lives in FNodeValue; its single text child is created only
    // when someone walks into the attribute.
    TNode *materializeChildren() const override;
};

class TCharacterData : public TNode {
public:
    QString data() const { return FNodeValue; }
    const QString &dataRef() const { return FNodeValue; }
    void setData(const QString &value) { FNodeValue = value; }
    int length() const { return int(FNodeValue.size()); }
    void appendData(const QString &arg) { FNodeValue += arg; }
    bool CanInsert(const TNode *) const override { return false; }

protected:
    TCharacterData(TDocument *owner, TNodeType type, const QString &data);
};

class TTextNode : public TCharacterData {
    friend class TDocument;
    friend class TAttr;

protected:
    TTextNode(TDocument *owner, TNodeType type, const QString &data) : TCharacterData(owner, type, data) {}
};

class TCDATASection : public TTextNode {
    friend class TDocument;
    TCDATASection(TDocument *owner, const QString &data) : TTextNode(owner, CDATA_SECTION_NODE, data) {}
};

class TComment : public TCharacterData {
    friend class TDocument;
    TComment(TDocument *owner, const QString &data) : TCharacterData(owner, COMMENT_NODE, data) {}
};

class TDocument : public TNode {
public:
    // A document with no children and no document type.
    static std::unique_ptr<TDocument> createEmptyDocument();
    ~TDocument() override;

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
    std::size_t nodeCount() const;

    bool CanInsert(const TNode *newChild) const override;

private:
    class TNodeStore;
    friend class TNode;
    TDocument();
    template <class T, class... Args> T *make(Args &&...args);

    std::unique_ptr<TNodeStore> FStore;
};
