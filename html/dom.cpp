/*
 * Builds and holds a DOM tree in which each node keeps its parent, its first and last child, its
 * siblings and a child count, and every node is made through a TDocument. The document's node
 * store carves fixed-size slots from large blocks, lists every live node, reuses released slots
 * and destroys whatever is still listed when the document goes. An element's attributes sit in a
 * TNamedNodeMap and are not children, while an attribute's text child is created from its value
 * only when first asked for. Child lists handed out by childNodes are live views kept in the store
 * and reset whenever the children change. Invalid operations throw DomException carrying a code
 * and its message.
 */
#include "html/dom.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <unordered_map>
#include <utility>

// ---------------------------------------------------------------- exceptions

const char *DomException::messageFor(TDomExceptionCode code)
{
    // Each code maps to one fixed message; a value outside the enumeration falls out of the switch
    // and gets the empty string.
    switch (code) {
    case INDEX_SIZE_ERR: return "If index or size is negative, or greater than the allowed value";
    case DOMSTRING_SIZE_ERR: return "If the specified range of text does not fit into a DOMString";
    case HIERARCHY_REQUEST_ERR: return "If any node is inserted somewhere it doesn't belong";
    case WRONG_DOCUMENT_ERR:
        return "If a node is used in a different document than the one that created it (that doesn't support it)";
    case INVALID_CHARACTER_ERR: return "If an invalid or illegal character is specified, such as in a name.";
    case NO_DATA_ALLOWED_ERR: return "If data is specified for a node which does not support data";
    case NO_MODIFICATION_ALLOWED_ERR:
        return "If an attempt is made to modify an object where modifications are not allowed";
    case NOT_FOUND_ERR: return "If an attempt is made to reference a node in a context where it does not exist";
    case NOT_SUPPORTED_ERR:
        return "If the implementation does not support the requested type of object or operation.";
    case INUSE_ATTRIBUTE_ERR: return "If an attempt is made to add an attribute that is already in use elsewhere";
    case INVALID_STATE_ERR: return "If an attempt is made to use an object that is not, or is no longer, usable.";
    case SYNTAX_ERR: return "If an invalid or illegal string is specified.";
    case INVALID_MODIFICATION_ERR: return "If an attempt is made to modify the type of the underlying object.";
    case NAMESPACE_ERR:
        return "If an attempt is made to create or change an object in a way which is incorrect with regard to "
               "namespaces.";
    case INVALID_ACCESS_ERR: return "If a parameter or an operation is not supported by the underlying object.";
    }
    return "";
}

// what() returns the code's message, and the code itself is kept in FCode.
DomException::DomException(TDomExceptionCode code) : std::runtime_error(messageFor(code)), FCode(code) {}

// ---------------------------------------------------------------- node lists

TNode *TNodeList::item(int index) const
{
    // An index out of range gives null instead of throwing.
    if (index < 0 || index >= length())
        return nullptr;
    return FNodes[std::size_t(index)];
}

// A live view of a node's children. It remembers the last position it read,
// so a loop over item(0..length-1) walks the list once.
class TChildNodeList : public TNodeList {
public:
    using TNodeList::TNodeList;
    // The length is read from the owner on every call, which is what keeps the list live.
    int length() const override { return FOwnerNode->childCount(); }
    TNode *item(int index) const override
    {
        const int count = length();
        if (index < 0 || index >= count)
            return nullptr;
        // Start from whichever known point is nearest: either end or the cursor.
        TNode *node;
        int pos;
        // The cursor is used only while it is still a child of the owner and the count matches the
        // last read, since a move or an insertion would leave it at the wrong position.
        const bool cursorValid = FCursor && FCursor->FParentNode == FOwnerNode && FCursorCount == count;
        // Example: with 10 children and index 7 the walk starts at the last child (position 9); a
        // valid cursor at 6 is nearer (1 step against 2), so it starts there instead. On a tie the
        // end is kept.
        if (index < count / 2) {
            node = FOwnerNode->firstChild();
            pos = 0;
        } else {
            node = FOwnerNode->lastChild();
            pos = count - 1;
        }
        if (cursorValid && std::abs(FCursorIndex - index) < std::abs(pos - index)) {
            node = FCursor;
            pos = FCursorIndex;
        }
        while (pos < index) {
            node = node->FNextSibling;
            ++pos;
        }
        while (pos > index) {
            node = node->FPreviousSibling;
            --pos;
        }
        FCursor = node;
        FCursorIndex = index;
        FCursorCount = count;
        return node;
    }

    // Called by the owner whenever its child list changes.
    void invalidate() { FCursor = nullptr; }

private:
    // Mutable because item() is const yet moves the cursor.
    mutable TNode *FCursor = nullptr;
    mutable int FCursorIndex = 0;
    mutable int FCursorCount = 0;
};

// A linear search that returns the first attribute with exactly this name, or null.
TAttr *TNamedNodeMap::getNamedItem(const QString &name) const
{
    const int i = indexOfName(name);
    return i < 0 ? nullptr : static_cast<TAttr *>(FNodes[std::size_t(i)]);
}

void TNamedNodeMap::appendAttr(TAttr *attr) { FNodes.push_back(attr); }

// Callers pass an index that indexOfName or indexOf has just found.
void TNamedNodeMap::removeAt(int index) { FNodes.erase(FNodes.begin() + index); }

int TNamedNodeMap::indexOfName(const QString &name) const
{
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i]->nodeNameRef() == name)
            return int(i);
    return -1;
}

int TNamedNodeMap::indexOf(const TAttr *attr) const
{
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i] == attr)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- nodes

TNode::TNode(TDocument *owner, TNodeType type, QString name)
    : FOwnerDocument(owner), FNodeName(std::move(name)), FNodeType(type)
{
}

TNode::~TNode() = default;

QString TNode::GetNodeName() const { return FNodeName; }

QString TNode::GetNodeValue() const { return FNodeValue; }

// The base rule for which node types may become children; attributes, documents and any other type
// are refused.
bool TNode::CanInsert(const TNode *newChild) const
{
    switch (newChild->FNodeType) {
    case ELEMENT_NODE:
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case ENTITY_REFERENCE_NODE:
        return true;
    default:
        return false;
    }
}

// Attributes, text, comments and the other types keep the value they are given.
void TNode::SetNodeValue(const QString &value)
{
    // Elements and documents have no value; setting it has no effect.
    if (FNodeType != ELEMENT_NODE && FNodeType != DOCUMENT_NODE)
        FNodeValue = value;
}


// Patches the neighbours, or the first and last pointers at either end, and clears the child's own
// links so it can be linked again; the child is not freed.
void TNode::unlinkChild(TNode *child)
{
    if (child->FPreviousSibling)
        child->FPreviousSibling->FNextSibling = child->FNextSibling;
    else
        FFirstChild = child->FNextSibling;
    if (child->FNextSibling)
        child->FNextSibling->FPreviousSibling = child->FPreviousSibling;
    else
        FLastChild = child->FPreviousSibling;
    child->FPreviousSibling = nullptr;
    child->FNextSibling = nullptr;
    child->FParentNode = nullptr;
    --FChildCount;
    childrenChanged();
}

// Expects a child that has no parent and appends it at the tail.
void TNode::linkLastChild(TNode *child)
{
    child->FParentNode = this;
    child->FPreviousSibling = FLastChild;
    child->FNextSibling = nullptr;
    if (FLastChild)
        FLastChild->FNextSibling = child;
    else
        FFirstChild = child;
    FLastChild = child;
    ++FChildCount;
    childrenChanged();
}

// The checks run in order: null, other document, refused type, the node itself, then an ancestor
// of this node.
TNode *TNode::appendChild(TNode *newChild)
{
    if (!newChild)
        throw DomException(NOT_FOUND_ERR);
    if (newChild->FOwnerDocument != FOwnerDocument)
        throw DomException(WRONG_DOCUMENT_ERR);
    if (!CanInsert(newChild))
        throw DomException(HIERARCHY_REQUEST_ERR);
    // A node may not become its own descendant. Only a node with children
    // (or the node itself) can close such a loop, so fresh nodes skip the walk.
    if (newChild == this)
        throw DomException(HIERARCHY_REQUEST_ERR);
    // The walk starts at the parent, since this node itself was checked just above.
    if (newChild->FFirstChild) {
        for (const TNode *n = FParentNode; n; n = n->FParentNode)
            if (n == newChild)
                throw DomException(HIERARCHY_REQUEST_ERR);
    }
    // On an attribute this first creates the text child from its value, so the appended node comes
    // after it.
    materializeChildren();
    // Detaching first means appending a node already here moves it to the end.
    if (newChild->FParentNode)
        newChild->FParentNode->unlinkChild(newChild);
    linkLastChild(newChild);
    return newChild;
}

// Attributes have the element as parent but are not in its sibling list, so they are refused; a
// removed node stays allocated until releaseNode or the document's end.
TNode *TNode::removeChild(TNode *oldChild)
{
    materializeChildren();
    if (!oldChild || oldChild->FParentNode != this || oldChild->FNodeType == ATTRIBUTE_NODE)
        throw DomException(NOT_FOUND_ERR);
    unlinkChild(oldChild);
    return oldChild;
}

// ---------------------------------------------------------------- elements

TElement::TElement(TDocument *owner, const QString &tagName) : TNode(owner, ELEMENT_NODE, tagName) {}

// The map is created on the first attribute set, so elements without attributes carry none.
TNamedNodeMap *TElement::ensureAttributes()
{
    if (!FAttributes)
        FAttributes = std::make_unique<TNamedNodeMap>(this);
    return FAttributes.get();
}

// A missing attribute and an empty one both give an empty string; hasAttribute tells them apart.
QString TElement::getAttribute(const QString &name) const
{
    if (!FAttributes)
        return QString();
    const TAttr *attr = FAttributes->getNamedItem(name);
    return attr ? attr->FNodeValue : QString();
}

bool TElement::hasAttribute(const QString &name) const
{
    return FAttributes && FAttributes->getNamedItem(name) != nullptr;
}

TAttr *TElement::getAttributeNode(const QString &name) const
{
    return FAttributes ? FAttributes->getNamedItem(name) : nullptr;
}

// Every call makes a new attribute node, even when the value has not changed.
void TElement::setAttribute(const QString &name, const QString &value)
{
    TAttr *attr = FOwnerDocument->createAttribute(name);
    attr->FNodeValue = value;
    // The attribute it replaces is freed at once.
    if (TAttr *replaced = setAttributeNode(attr))
        FOwnerDocument->releaseNode(replaced);
}

// Returns the attribute it replaced, detached but still allocated; the caller decides whether to
// release it.
TAttr *TElement::setAttributeNode(TAttr *attr)
{
    if (!attr)
        throw DomException(NOT_FOUND_ERR);
    if (attr->FOwnerDocument != FOwnerDocument)
        throw DomException(WRONG_DOCUMENT_ERR);
    // Setting an attribute that is already on this element does nothing and replaces nothing.
    if (attr->FParentNode == this)
        return nullptr;
    if (attr->FParentNode)
        throw DomException(INUSE_ATTRIBUTE_ERR);
    TNamedNodeMap *map = ensureAttributes();
    TAttr *replaced = nullptr;
    // The new node goes at the end of the map, so order changes: with a, b, c, setting b again
    // gives a, c, b.
    const int existing = map->indexOfName(attr->FNodeName);
    if (existing >= 0) {
        replaced = static_cast<TAttr *>(map->FNodes[std::size_t(existing)]);
        map->removeAt(existing);
        replaced->FParentNode = nullptr;
    }
    attr->FParentNode = this;
    map->appendAttr(attr);
    return replaced;
}

// The removed attribute is detached but stays listed in the store until the document is destroyed.
void TElement::removeAttribute(const QString &name)
{
    if (!FAttributes)
        return;
    const int i = FAttributes->indexOfName(name);
    if (i < 0)
        return;
    FAttributes->FNodes[std::size_t(i)]->FParentNode = nullptr;
    FAttributes->removeAt(i);
}

// ---------------------------------------------------------------- attributes

TAttr::TAttr(TDocument *owner, const QString &name) : TNode(owner, ATTRIBUTE_NODE, name) {}

// An attribute may hold only text and entity references.
bool TAttr::CanInsert(const TNode *newChild) const
{
    return newChild->FNodeType == TEXT_NODE || newChild->FNodeType == ENTITY_REFERENCE_NODE;
}

// The old text child is unlinked, not released; the next materializeChildren builds a new one from
// the new value.
void TAttr::SetNodeValue(const QString &value)
{
    FNodeValue = value;
    // Replace the text child, if one was already handed out.
    while (FFirstChild)
        unlinkChild(FFirstChild);
}

// Const because callers only read children, so const_cast lets the first read create the text
// child.
TNode *TAttr::materializeChildren() const
{
    if (FFirstChild)
        return FFirstChild;
    auto *self = const_cast<TAttr *>(this);
    self->linkLastChild(FOwnerDocument->createTextNode(FNodeValue));
    return FFirstChild;
}

// ---------------------------------------------------------------- character data

TCharacterData::TCharacterData(TDocument *owner, TNodeType type, const QString &data)
    : TNode(owner, type,
            type == COMMENT_NODE      ? QStringLiteral("#comment")
            : type == TEXT_NODE       ? QStringLiteral("#text")
                                      : QStringLiteral("#cdata-section"))
{
    // Any type other than comment or text is named as a CDATA section.
    FNodeValue = data;
}

// ---------------------------------------------------------------- document

// Memory for the nodes of one document: fixed-size slots carved from large
// blocks, with released slots reused. Every live node is listed, so the
// document frees them all in one flat pass.
class TDocument::TNodeStore {
public:
    static constexpr std::size_t kSlotAlign = alignof(TNode);
    // The largest node type rounded up to TNode's alignment: a largest size of 100 with alignment
    // 8 gives slots of 104 bytes.
    static constexpr std::size_t kSlotSize =
        (std::max({sizeof(TElement), sizeof(TAttr), sizeof(TTextNode), sizeof(TCDATASection), sizeof(TComment)}) +
         kSlotAlign - 1) & ~(kSlotAlign - 1);
    static constexpr std::size_t kSlotsPerBlock = 256;

    // Released slots hold null in the list and are skipped; the blocks are freed afterwards with
    // their owning pointers.
    ~TNodeStore()
    {
        for (TNode *n : FNodes)
            if (n)
                n->~TNode();
    }

    // A slot for a new node and its index in the node list.
    void *allocate(std::uint32_t &index)
    {
        // A released slot is reused last-in first-out and keeps its index in the node list.
        if (!FFree.empty()) {
            const TFreeSlot slot = FFree.back();
            FFree.pop_back();
            index = slot.index;
            return slot.memory;
        }
        // A new block is taken when the current one is full or none exists yet; space in older
        // blocks comes back only through the free list.
        if (FUsedInBlock == kSlotsPerBlock || FBlocks.empty()) {
            FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlotSize * kSlotsPerBlock));
            FUsedInBlock = 0;
        }
        // The index is the node's position in FNodes, which grows only when a fresh slot is
        // carved.
        index = std::uint32_t(FNodes.size());
        FNodes.push_back(nullptr);
        return FBlocks.back().get() + kSlotSize * FUsedInBlock++;
    }

    // Called once the node is constructed, so the list never points at raw memory.
    void adopt(TNode *node) { FNodes[node->FArenaIndex] = node; }

    // Fails for a released node, whose slot holds null or a newer node, and for one from another
    // store.
    bool owns(const TNode *node) const { return node->FArenaIndex < FNodes.size() && FNodes[node->FArenaIndex] == node; }

    // The live child list of a node, created on first use. Few nodes ever
    // need one, so they are kept here rather than in every node.
    TChildNodeList *childList(TNode *node)
    {
        // operator[] inserts an empty entry on first use, which is then filled.
        std::unique_ptr<TChildNodeList> &list = FChildLists[node];
        if (!list)
            list = std::make_unique<TChildNodeList>(node);
        return list.get();
    }

    // Drops the node's child list, destroys the node and returns its slot for reuse; nothing here
    // unlinks it from a parent.
    void release(TNode *node)
    {
        if (node->FHasChildList)
            FChildLists.erase(node);
        const std::uint32_t index = node->FArenaIndex;
        FNodes[index] = nullptr;
        node->~TNode();
        FFree.push_back({node, index});
    }

    // Example: 300 slots carved and 20 on the free list give 280 live nodes.
    std::size_t liveCount() const { return FNodes.size() - FFree.size(); }

private:
    struct TFreeSlot {
        void *memory;
        std::uint32_t index;
    };
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::size_t FUsedInBlock = 0;
    std::vector<TNode *> FNodes;
    std::vector<TFreeSlot> FFree;
    std::unordered_map<const TNode *, std::unique_ptr<TChildNodeList>> FChildLists;
};

// The document names itself as owner; it is not made in its own store.
TDocument::TDocument() : TNode(this, DOCUMENT_NODE, QStringLiteral("#document")), FStore(std::make_unique<TNodeStore>()) {}

// Resetting here destroys the nodes while the document is still whole.
TDocument::~TDocument()
{
    // Nodes are released in one flat pass; no node frees another.
    FStore.reset();
}

std::unique_ptr<TDocument> TDocument::createEmptyDocument()
{
    return std::unique_ptr<TDocument>(new TDocument());
}

std::size_t TDocument::nodeCount() const { return FStore->liveCount(); }

// Takes a slot, builds the node in it with placement new, records its index and only then lists
// it.
template <class T, class... Args> T *TDocument::make(Args &&...args)
{
    std::uint32_t index = 0;
    void *memory = FStore->allocate(index);
    T *node = new (memory) T(this, std::forward<Args>(args)...);
    node->FArenaIndex = index;
    FStore->adopt(node);
    return node;
}

void TDocument::releaseNode(TNode *node)
{
    // Only a detached node of this document that the store still lists can be released; an
    // attribute still on an element has a parent and must be removed first.
    if (!node || node == this || node->FOwnerDocument != this || node->FParentNode || !FStore->owns(node))
        throw DomException(NOT_FOUND_ERR);
    // A node with no children and no attribute map is freed at once.
    if (!node->FFirstChild && !node->FAttributes) {
        FStore->release(node);
        return;
    }
    // Collect the subtree first (no recursion), then free it node by node.
    std::vector<TNode *> doomed{node};
    // The list grows while it is walked, so it is indexed rather than iterated; push_back would
    // invalidate iterators.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        const TNode *n = doomed[i];
        for (TNode *c = n->FFirstChild; c; c = c->FNextSibling)
            doomed.push_back(c);
        // Attributes are collected too, and their text children are added when their own turn
        // comes.
        if (n->FAttributes)
            for (int a = 0; a < n->FAttributes->length(); ++a)
                doomed.push_back(n->FAttributes->item(a));
    }
    // All links were read during collection, so freeing a parent before its children reads nothing
    // freed.
    for (TNode *n : doomed)
        FStore->release(n);
}

TElement *TDocument::createElement(const QString &tagName) { return make<TElement>(tagName); }

TTextNode *TDocument::createTextNode(const QString &data) { return make<TTextNode>(TEXT_NODE, data); }

TCDATASection *TDocument::createCDATASection(const QString &data) { return make<TCDATASection>(data); }

TComment *TDocument::createComment(const QString &data) { return make<TComment>(data); }

TAttr *TDocument::createAttribute(const QString &name) { return make<TAttr>(name); }

// The first element child, skipping comments and text; null if there is none.
TElement *TDocument::documentElement() const
{
    for (TNode *n = FFirstChild; n; n = n->FNextSibling)
        if (n->isElement())
            return static_cast<TElement *>(n);
    return nullptr;
}

// Unlike the base rule, a document refuses entity references.
bool TDocument::CanInsert(const TNode *newChild) const
{
    return newChild->FNodeType == ELEMENT_NODE || newChild->FNodeType == COMMENT_NODE ||
           newChild->FNodeType == PROCESSING_INSTRUCTION_NODE || newChild->FNodeType == TEXT_NODE ||
           newChild->FNodeType == CDATA_SECTION_NODE;
}

// Child lists live in the document's store (defined above).
TNodeList *TNode::childNodes() const
{
    // The flag lets release and childrenChanged skip the store's map for nodes that never asked
    // for a list.
    FHasChildList = true;
    return FOwnerDocument->FStore->childList(const_cast<TNode *>(this));
}

void TNode::childrenChanged()
{
    // Only a node that has handed out a list needs its cursor reset.
    if (FHasChildList)
        FOwnerDocument->FStore->childList(this)->invalidate();
}
