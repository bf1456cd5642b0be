/*
 * Implements the document tree. Nodes are small records whose texts stay as Windows-1252 bytes of
 * the page until something writes a Unicode text. The document keeps side tables keyed by node
 * (Unicode texts, child lists, attribute maps, attribute value children), and flag bits on each
 * node tell which entries it has. TNodeStore hands out fixed-size slots from 64 KiB blocks whose
 * header names the document, which is how ownerDocument works without a stored pointer. The reader
 * builds nodes through adoptPageText, keepText, the createPage calls and mergeFollowingTexts,
 * while DOM callers use appendChild, setAttribute and the like; releaseNode returns detached
 * subtrees to the slot pools.
 */
#include "engine/html/dom.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "base/text/windows1252.h"

// Node records hold no resources: freeing their blocks frees them.
static_assert(std::is_trivially_destructible_v<TElement> && std::is_trivially_destructible_v<TAttr> &&
              std::is_trivially_destructible_v<TTextNode> && std::is_trivially_destructible_v<TCDATASection> &&
              std::is_trivially_destructible_v<TComment>);

// ---------------------------------------------------------------- exceptions

const char *DomException::messageFor(TDomExceptionCode code)
{
    // Maps each code to its fixed message; a value outside the listed codes falls through to the
    // empty string below.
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

// The message is chosen once from the code, and FCode keeps the code itself.
DomException::DomException(TDomExceptionCode code) : std::runtime_error(messageFor(code)), FCode(code) {}

// ---------------------------------------------------------------- page texts

namespace {

// The Windows-1252 no-break space byte, as a char so it compares directly against page bytes.
constexpr char kNbsp = char(0xA0);

// Appends Windows-1252 bytes as Unicode; with `nbspAsReference` a 0xA0 byte
// is written as "&#160;".
void AppendPageText(QString &out, const char *bytes, qsizetype size, bool nbspAsReference)
{
    if (size == 0)
        return; // an empty text may have no bytes at all
    // The 0xA0 bytes are counted first so the output is sized once: each becomes the six
    // characters of "&#160;" instead of one, five extra. For the bytes a, 0xA0, b that gives 3 + 5
    // = 8 characters.
    qsizetype extra = 0;
    if (nbspAsReference) {
        for (const char *p = bytes, *end = bytes + size; (p = static_cast<const char *>(std::memchr(p, kNbsp, std::size_t(end - p))));
             ++p)
            extra += 5;
    }
    const qsizetype at = out.size();
    // Grows once, then writes through the raw UTF-16 buffer; every byte yields exactly one
    // character except the expanded no-break spaces, so the loop fills the new tail exactly.
    out.resize(at + size + extra);
    char16_t *o = reinterpret_cast<char16_t *>(out.data()) + at;
    for (qsizetype i = 0; i < size; ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        if (u < 0x80) {
            *o++ = u;
        } else if (u == 0xA0 && nbspAsReference) {
            // The literal ends with a null character, which the test skips, so exactly six
            // characters are written.
            for (const char16_t c : u"&#160;")
                if (c)
                    *o++ = c;
        } else {
            *o++ = Windows1252ToUnicode(u);
        }
    }
}

// Blank means every UTF-16 unit is at or below U+0020; an empty text counts as blank.
bool IsBlankUnicode(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= u' '; });
}

// Names for node types that have no interned name, held in function-local statics so the returned
// references stay valid; any other type gets the empty name.
const QString &StaticName(TNodeType type)
{
    static const QString text = QStringLiteral("#text");
    static const QString cdata = QStringLiteral("#cdata-section");
    static const QString comment = QStringLiteral("#comment");
    static const QString document = QStringLiteral("#document");
    static const QString none;
    switch (type) {
    case TEXT_NODE: return text;
    case CDATA_SECTION_NODE: return cdata;
    case COMMENT_NODE: return comment;
    case DOCUMENT_NODE: return document;
    default: return none;
    }
}

} // namespace

// ---------------------------------------------------------------- storage

// Node records: fixed-size slots carved from blocks aligned to their size.
// The header of a block names the document, so a node finds its document
// from its own address. Released slots are reused.
class TDocument::TNodeStore {
public:
    // Blocks are 64 KiB and aligned to that size, so masking the low 16 bits of any slot address
    // yields the block start, where THeader sits within the first 64 bytes.
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kHeaderSize = 64;
    // Two pools: small slots sized for character data, and large slots that fit the larger of an
    // element and an attribute. The asserts keep each slot size a multiple of the node alignment,
    // so consecutive slots stay aligned.
    static constexpr std::size_t kSlotSizes[2] = {sizeof(TCharacterData), std::max(sizeof(TElement), sizeof(TAttr))};
    static_assert(sizeof(TCharacterData) <= kSlotSizes[0] && sizeof(TElement) <= kSlotSizes[1] &&
                  sizeof(TAttr) <= kSlotSizes[1] && kSlotSizes[0] % alignof(TNode) == 0 &&
                  kSlotSizes[1] % alignof(TNode) == 0);

    explicit TNodeStore(TDocument *owner) : FOwner(owner) {}
    ~TNodeStore()
    {
        for (void *block : FBlocks)
            std::free(block);
    }
    TNodeStore(const TNodeStore &) = delete;
    TNodeStore &operator=(const TNodeStore &) = delete;

    // Valid only for a node whose record came from a TNodeStore: a node at 0x7f0012345678 masks to
    // 0x7f0012340000, whose header gives the owner.
    static TDocument *ownerOf(const TNode *node)
    {
        const auto block = reinterpret_cast<std::uintptr_t>(node) & ~std::uintptr_t(kBlockSize - 1);
        return reinterpret_cast<const THeader *>(block)->owner;
    }

    void *allocate(std::size_t size)
    {
        // The pool is picked by size, so release must be passed a size that picks the same pool.
        TPool &pool = FPools[size <= kSlotSizes[0] ? 0 : 1];
        const std::size_t slot = size <= kSlotSizes[0] ? kSlotSizes[0] : kSlotSizes[1];
        // A freed slot holds the next free slot in its first bytes, so reuse pops that intrusive
        // list.
        if (pool.freeSlots) {
            void *memory = pool.freeSlots;
            pool.freeSlots = *static_cast<void **>(memory);
            return memory;
        }
        // When the current block cannot fit another slot, a new block starts this pool and the
        // remainder of the old one is left unused. Each block serves one pool, and its owner
        // header is written before any slot is handed out.
        if (std::size_t(pool.end - pool.next) < slot) {
            void *block = std::aligned_alloc(kBlockSize, kBlockSize);
            if (!block)
                throw std::bad_alloc();
            FBlocks.push_back(block);
            new (block) THeader{FOwner};
            pool.next = static_cast<char *>(block) + kHeaderSize;
            pool.end = static_cast<char *>(block) + kBlockSize;
        }
        void *memory = pool.next;
        pool.next += slot;
        return memory;
    }

    // Pushes the slot onto its pool's free list; the memory stays in its block until the store is
    // destroyed.
    void release(void *memory, std::size_t size)
    {
        TPool &pool = FPools[size <= kSlotSizes[0] ? 0 : 1];
        *static_cast<void **>(memory) = pool.freeSlots;
        pool.freeSlots = memory;
    }

private:
    struct THeader {
        TDocument *owner;
    };
    struct TPool {
        char *next = nullptr;
        char *end = nullptr;
        void *freeSlots = nullptr;
    };
    TDocument *FOwner;
    std::vector<void *> FBlocks;
    TPool FPools[2];
};

// Bytes of node texts: the page buffer the reader decoded in place, and
// chunks for texts that did not fit where they came from.
class TDocument::TTextStore {
public:
    // The page buffer adopted from the reader; page texts point straight into its bytes.
    QByteArray page;

    // Bump allocation: a request that does not fit the current chunk opens a new one of 64 KiB, or
    // exactly the request if larger, and the old chunk's tail is abandoned. Chunks are freed only
    // with the store, so returned bytes stay valid until then.
    char *allocate(qsizetype size)
    {
        if (size > FEnd - FNext) {
            const qsizetype chunk = std::max<qsizetype>(size, 64 * 1024);
            FChunks.push_back(std::make_unique_for_overwrite<char[]>(std::size_t(chunk)));
            FNext = FChunks.back().get();
            FEnd = FNext + chunk;
        }
        char *memory = FNext;
        FNext += size;
        return memory;
    }

private:
    std::vector<std::unique_ptr<char[]>> FChunks;
    char *FNext = nullptr;
    char *FEnd = nullptr;
};

// ---------------------------------------------------------------- node lists

// A live view of a node's children. It remembers the last position it read,
// so a loop over item(0..length-1) walks the list once.
class TChildNodeList : public TNodeList {
public:
    explicit TChildNodeList(TNode *owner) : TNodeList(owner) {}

    // The count is cached until invalidate, so repeated calls cost one walk.
    int length() const override
    {
        if (FCount < 0)
            FCount = FOwnerNode->childCount();
        return FCount;
    }

    TNode *item(int index) const override
    {
        const int count = length();
        if (index < 0 || index >= count)
            return nullptr;
        // Start from whichever known point is nearest: either end or the cursor.
        TNode *node;
        int pos;
        // Starts from the nearer end: an index below half walks forward from the first child,
        // otherwise backward from the last.
        if (index < count / 2) {
            node = FOwnerNode->firstChild();
            pos = 0;
        } else {
            node = FOwnerNode->lastChild();
            pos = count - 1;
        }
        // For count 10 and index 7 the walk would start at the last child (pos 9). If the cursor
        // is at 6 it is nearer (distance 1 against 2), so the walk takes one step forward from it.
        if (FCursor && std::abs(FCursorIndex - index) < std::abs(pos - index)) {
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
        // Remembering this position lets a sequential loop take one step per call.
        FCursor = node;
        FCursorIndex = index;
        return node;
    }

    // Called by the owner whenever its child list changes.
    void invalidate()
    {
        // Both the cursor and the count may now be stale, so the next item call recounts and
        // starts from an end.
        FCursor = nullptr;
        FCount = -1;
    }

private:
    mutable TNode *FCursor = nullptr;
    mutable int FCursorIndex = 0;
    mutable int FCount = -1;
};

// Counts by walking the attribute list on each call; nothing is cached, and item also walks from
// the first attribute.
int TNamedNodeMap::length() const
{
    int count = 0;
    for (const TAttr *a = static_cast<const TElement *>(FOwnerNode)->firstAttribute(); a; a = a->nextAttribute())
        ++count;
    return count;
}

TNode *TNamedNodeMap::item(int index) const
{
    // A negative index yields null, as does an index past the last attribute once the walk runs
    // out.
    if (index < 0)
        return nullptr;
    TAttr *a = static_cast<const TElement *>(FOwnerNode)->firstAttribute();
    for (; a && index > 0; --index)
        a = a->nextAttribute();
    return a;
}

TAttr *TNamedNodeMap::getNamedItem(const QString &name) const
{
    // Matches exactly and case-sensitively, through the element.
    return static_cast<const TElement *>(FOwnerNode)->getAttributeNode(name);
}

// ---------------------------------------------------------------- nodes

TDocument *TNode::ownerDocument() const
{
    // A document is its own owner; any other node finds its document from the header of the block
    // its record lives in.
    if (FNodeType == DOCUMENT_NODE)
        return const_cast<TDocument *>(static_cast<const TDocument *>(this));
    return TDocument::TNodeStore::ownerOf(this);
}

const QString &TNode::nodeNameRef() const
{
    // Elements and attributes keep an interned name id in FWord; other types use the fixed names,
    // or the empty one.
    if (FNodeType == ELEMENT_NODE || FNodeType == ATTRIBUTE_NODE)
        return ownerDocument()->nameOf(FWord);
    return StaticName(FNodeType);
}

// Attributes use FWord for their name id, so their byte count lives in FSize; other nodes keep the
// byte count in FWord.
std::uint32_t TNode::pageSize() const { return isAttr() ? static_cast<const TAttr *>(this)->FSize : FWord; }

QString TNode::GetNodeValue() const
{
    QString value; // appending to an empty string shares a Unicode text, no copy
    appendNodeValueTo(value);
    return value;
}

void TNode::appendNodeValueTo(QString &out) const
{
    // A Unicode text, once set, takes precedence over the page bytes; elements and documents
    // append nothing.
    switch (FNodeType) {
    case ATTRIBUTE_NODE:
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
        if (hasUnicodeText())
            out += ownerDocument()->unicodeText(this);
        else
            AppendPageText(out, pageBytes(), pageSize(), FFlags & NbspAsReference);
        return;
    default:
        return;
    }
}

// Character-data nodes accept no children, attributes accept only text and entity references, and
// the document accepts the five listed types.
bool TNode::CanInsert(const TNode *newChild) const
{
    switch (FNodeType) {
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
        return false;
    case ATTRIBUTE_NODE:
        return newChild->FNodeType == TEXT_NODE || newChild->FNodeType == ENTITY_REFERENCE_NODE;
    case DOCUMENT_NODE:
        return newChild->FNodeType == ELEMENT_NODE || newChild->FNodeType == COMMENT_NODE ||
               newChild->FNodeType == PROCESSING_INSTRUCTION_NODE || newChild->FNodeType == TEXT_NODE ||
               newChild->FNodeType == CDATA_SECTION_NODE;
    // Elements and every other parent type land here and accept the six content types.
    default:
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
}

void TNode::SetNodeValue(const QString &value)
{
    switch (FNodeType) {
    case ATTRIBUTE_NODE:
        // The new value goes into the Unicode table. A text child handed out earlier would still
        // show the old value, so each one is unlinked, and attrFirstChild rebuilds one from the
        // new text on demand.
        ownerDocument()->setUnicodeText(this, value);
        // Replace the text child, if one was already handed out.
        while (TNode *child = (FFlags & HasAttrChildren) ? childListHead() : nullptr)
            unlinkChild(child);
        return;
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case COMMENT_NODE:
        ownerDocument()->setUnicodeText(this, value);
        return;
    default:
        // Elements and documents have no value; setting it has no effect.
        return;
    }
}

// Walks the siblings, so the cost grows with the number of children.
int TNode::childCount() const
{
    int count = 0;
    for (const TNode *c = firstChild(); c; c = c->FNextSibling)
        ++count;
    return count;
}

// Sibling lists are half-circular: the head's FPreviousSibling points to the tail, and the tail's
// FNextSibling is null. Appending C to A,B sets B.next=C, C.prev=B and A.prev=C; a lone head
// points back to itself.
void TNode::listAppend(TNode *&head, TNode *node)
{
    node->FNextSibling = nullptr;
    if (!head) {
        head = node;
        node->FPreviousSibling = node;
        return;
    }
    TNode *tail = head->FPreviousSibling;
    tail->FNextSibling = node;
    node->FPreviousSibling = tail;
    head->FPreviousSibling = node;
}

// Removing the head passes the tail pointer on to the new head, and removing the tail points the
// head back at the new tail. The removed node leaves with both links null.
void TNode::listRemove(TNode *&head, TNode *node)
{
    TNode *next = node->FNextSibling;
    TNode *prev = node->FPreviousSibling; // the tail when `node` is the head
    if (node == head) {
        head = next;
        if (next)
            next->FPreviousSibling = prev;
    } else {
        prev->FNextSibling = next;
        if (next)
            next->FPreviousSibling = prev;
        else
            head->FPreviousSibling = prev;
    }
    node->FPreviousSibling = nullptr;
    node->FNextSibling = nullptr;
}

void TNode::unlinkChild(TNode *child)
{
    listRemove(childListHead(), child);
    child->FParentNode = nullptr;
    // A live child list must drop its cached count and cursor after every change.
    childrenChanged();
}

void TNode::linkLastChild(TNode *child)
{
    listAppend(childListHead(), child);
    child->FParentNode = this;
    childrenChanged();
}

TNode *TNode::appendChild(TNode *newChild)
{
    // All checks run before any link changes, so a throw leaves both trees as they were.
    if (!newChild)
        throw DomException(NOT_FOUND_ERR);
    if (newChild->ownerDocument() != ownerDocument())
        throw DomException(WRONG_DOCUMENT_ERR);
    if (!CanInsert(newChild))
        throw DomException(HIERARCHY_REQUEST_ERR);
    // A node may not become its own descendant. Only a node with children
    // (or the node itself) can close such a loop, so fresh nodes skip the walk.
    if (newChild == this)
        throw DomException(HIERARCHY_REQUEST_ERR);
    // Walking the ancestors of this node finds newChild only if newChild already contains this
    // node.
    if (newChild->holdsChildList() && newChild->FFirstChild) {
        for (const TNode *n = FParentNode; n; n = n->FParentNode)
            if (n == newChild)
                throw DomException(HIERARCHY_REQUEST_ERR);
    }
    firstChild(); // an attribute's value child comes first
    // A node that already has a parent is moved; appending a child of this same node moves it to
    // the end.
    if (newChild->FParentNode)
        newChild->FParentNode->unlinkChild(newChild);
    linkLastChild(newChild);
    return newChild;
}

TNode *TNode::removeChild(TNode *oldChild)
{
    // Materializes an attribute's value child first, so that child can be found and removed;
    // attribute nodes are never children and are rejected.
    firstChild();
    if (!oldChild || oldChild->FParentNode != this || oldChild->FNodeType == ATTRIBUTE_NODE)
        throw DomException(NOT_FOUND_ERR);
    unlinkChild(oldChild);
    return oldChild;
}

// Nodes that hold no child list keep their children in a document table. The flag is set before
// the lookup so forgetNode will erase the entry. The reference return lets list operations edit
// the stored head in place.
TNode *&TNode::childListHead()
{
    if (holdsChildList())
        return FFirstChild;
    FFlags |= HasAttrChildren;
    return ownerDocument()->FAttrChildren[this];
}

// On first use, creates a text child carrying the attribute's value: set from the Unicode text, or
// pointing at the same page bytes with the same size.
TNode *TNode::attrFirstChild() const
{
    TDocument *doc = ownerDocument();
    if (FFlags & HasAttrChildren)
        if (TNode *first = doc->FAttrChildren[this])
            return first;
    TTextNode *text = doc->make<TTextNode>(TEXT_NODE);
    if (hasUnicodeText()) {
        doc->setUnicodeText(text, doc->unicodeText(this));
    } else {
        text->FBytes = FBytes;
        text->FWord = pageSize();
    }
    const_cast<TNode *>(this)->linkLastChild(text);
    return text;
}

// Child lists and attribute maps live in the document.
TNodeList *TNode::childNodes() const
{
    // One list per node, created on first request and kept in the document; the flag lets
    // childrenChanged find it to invalidate and forgetNode erase it.
    std::unique_ptr<TNodeList> &list = ownerDocument()->FNodeLists[this];
    if (!list)
        list = std::make_unique<TChildNodeList>(const_cast<TNode *>(this));
    FFlags |= HasChildList;
    return list.get();
}

TNamedNodeMap *TNode::attributes() const
{
    // Only elements have an attribute map; any other node gets null.
    if (FNodeType != ELEMENT_NODE)
        return nullptr;
    std::unique_ptr<TNamedNodeMap> &map = ownerDocument()->FAttrMaps[this];
    if (!map)
        map.reset(new TNamedNodeMap(const_cast<TNode *>(this)));
    FFlags |= HasAttrMap;
    return map.get();
}

void TNode::childrenChanged()
{
    if (FFlags & HasChildList)
        static_cast<TChildNodeList *>(ownerDocument()->FNodeLists[this].get())->invalidate();
}

// ---------------------------------------------------------------- elements

TAttr *TElement::getAttributeNode(const QString &name) const
{
    // Each interned id is resolved and compared with the name exactly, so the match is
    // case-sensitive.
    if (!FFirstAttr)
        return nullptr;
    const TDocument *doc = ownerDocument();
    for (TAttr *a = firstAttribute(); a; a = a->nextAttribute())
        if (doc->nameOf(a->FWord) == name)
            return a;
    return nullptr;
}

QString TElement::getAttribute(const QString &name) const
{
    const TAttr *attr = getAttributeNode(name);
    return attr ? attr->value() : QString();
}

bool TElement::hasAttribute(const QString &name) const { return getAttributeNode(name) != nullptr; }

void TElement::setAttribute(const QString &name, const QString &value)
{
    TDocument *doc = ownerDocument();
    // A fresh attribute carries the value; an attribute with the same name is replaced, then
    // released together with any children it had.
    TAttr *attr = doc->createAttribute(name);
    doc->setUnicodeText(attr, value);
    // The attribute it replaces is freed at once.
    if (TAttr *replaced = setAttributeNode(attr))
        doc->releaseNode(replaced);
}

TAttr *TElement::setAttributeNode(TAttr *attr)
{
    if (!attr)
        throw DomException(NOT_FOUND_ERR);
    if (attr->ownerDocument() != ownerDocument())
        throw DomException(WRONG_DOCUMENT_ERR);
    // Setting an attribute that is already on this element changes nothing and reports no
    // replacement.
    if (attr->FParentNode == this)
        return nullptr;
    if (attr->FParentNode)
        throw DomException(INUSE_ATTRIBUTE_ERR);
    TAttr *replaced = firstAttribute();
    // Replacement matches by interned name id, the same exact-name rule as getAttributeNode. The
    // replaced node is unlinked but left allocated for the caller.
    while (replaced && replaced->FWord != attr->FWord)
        replaced = replaced->nextAttribute();
    if (replaced)
        unlinkAttr(replaced);
    linkAttr(attr);
    return replaced;
}

void TElement::removeAttribute(const QString &name)
{
    // The attribute is only unlinked; its record stays allocated until releaseNode.
    if (TAttr *attr = getAttributeNode(name))
        unlinkAttr(attr);
}

void TElement::linkAttr(TAttr *attr)
{
    listAppend(FFirstAttr, attr);
    attr->FParentNode = this;
}

void TElement::unlinkAttr(TAttr *attr)
{
    listRemove(FFirstAttr, attr);
    attr->FParentNode = nullptr;
}

// ---------------------------------------------------------------- character data

int TCharacterData::length() const
{
    // The length is in UTF-16 units, as AppendPageText would produce them: a 4-byte page text with
    // two 0xA0 bytes and NbspAsReference gives 4 + 10 = 14.
    if (hasUnicodeText())
        return int(ownerDocument()->unicodeText(this).size());
    qsizetype size = FWord;
    if (FFlags & NbspAsReference)
        size += 5 * std::count(FBytes, FBytes + FWord, kNbsp);
    return int(size);
}

void TCharacterData::appendData(const QString &arg)
{
    TDocument *doc = ownerDocument();
    // A page text switches to Unicode on its first append, so later appends only extend the stored
    // string.
    if (!hasUnicodeText())
        doc->setUnicodeText(this, data());
    doc->unicodeText(this) += arg;
}

bool TCharacterData::isBlank() const
{
    if (hasUnicodeText())
        return IsBlankUnicode(ownerDocument()->unicodeText(this));
    // Page bytes are blank if every byte is at or below a space; bytes above 0x7F, 0xA0 included,
    // are not.
    return std::all_of(FBytes, FBytes + FWord, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// ---------------------------------------------------------------- document

TDocument::TDocument()
    : TNode(DOCUMENT_NODE), FNodes(std::make_unique<TNodeStore>(this)), FTexts(std::make_unique<TTextStore>())
{
}

// The node records are freed with their blocks, in one flat pass.
TDocument::~TDocument() = default;

std::unique_ptr<TDocument> TDocument::createEmptyDocument()
{
    return std::unique_ptr<TDocument>(new TDocument());
}

template <class T, class... Args> T *TDocument::make(Args &&...args)
{
    // Placement new into a pool slot; the record's destructor never runs, which the static_assert
    // above allows. FLiveNodes counts the records not yet released.
    void *memory = FNodes->allocate(sizeof(T));
    T *node = new (memory) T(std::forward<Args>(args)...);
    ++FLiveNodes;
    return node;
}

// Gives each distinct name a dense id that indexes FNames; names that differ only in letter case
// get different ids.
std::uint32_t TDocument::internName(const QString &name)
{
    const auto found = FNameIds.constFind(name);
    if (found != FNameIds.cend())
        return found.value();
    const auto id = std::uint32_t(FNames.size());
    FNames.push_back(name);
    FNameIds.insert(name, id);
    return id;
}

void TDocument::setUnicodeText(TNode *node, QString text)
{
    FUnicodeTexts[node] = std::move(text);
    // NbspAsReference describes page bytes only, so it is cleared once the value lives in the
    // Unicode table.
    node->FFlags = std::uint8_t((node->FFlags | UnicodeText) & ~NbspAsReference);
}

// Each flag marks a side-table entry, so only the tables that may hold the node are touched.
void TDocument::forgetNode(TNode *node)
{
    if (node->FFlags & UnicodeText)
        FUnicodeTexts.erase(node);
    if (node->FFlags & HasChildList)
        FNodeLists.erase(node);
    if (node->FFlags & HasAttrMap)
        FAttrMaps.erase(node);
    if (node->FFlags & HasAttrChildren)
        FAttrChildren.erase(node);
}

void TDocument::releaseNode(TNode *node)
{
    // Rejects null, the document, a record already released (type zero), a node of another
    // document, and a node that is still attached.
    if (!node || node->FNodeType == DOCUMENT_NODE || node->FNodeType == TNodeType(0) || node->ownerDocument() != this ||
        node->FParentNode)
        throw DomException(NOT_FOUND_ERR);
    const auto free = [this](TNode *n) {
        forgetNode(n);
        // The size picks the same pool the record came from.
        const std::size_t size = n->isElement() ? sizeof(TElement) : n->isAttr() ? sizeof(TAttr) : sizeof(TCharacterData);
        // Type zero marks the slot as released, so a second releaseNode on it throws.
        n->FNodeType = TNodeType(0);
        FNodes->release(n, size);
        --FLiveNodes;
    };
    const bool hasChildren = node->holdsChildList() ? node->FFirstChild != nullptr : (node->FFlags & HasAttrChildren);
    // A node with no children and no attributes is freed at once, without building the collection
    // vector.
    if (!hasChildren && !(node->isElement() && static_cast<TElement *>(node)->FFirstAttr)) {
        free(node);
        return;
    }
    // Collect the subtree first (no recursion), then free it node by node.
    std::vector<TNode *> doomed{node};
    // Breadth-first: the vector grows while it is scanned, taking in each node's children,
    // attribute value child and attributes, so the whole subtree is listed before anything is
    // freed.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        const TNode *n = doomed[i];
        const TNode *first = n->holdsChildList()              ? n->FFirstChild
                             : (n->FFlags & HasAttrChildren) ? FAttrChildren[n]
                                                             : nullptr;
        for (TNode *c = const_cast<TNode *>(first); c; c = c->FNextSibling)
            doomed.push_back(c);
        if (n->isElement())
            for (TNode *a = static_cast<const TElement *>(n)->FFirstAttr; a; a = a->FNextSibling)
                doomed.push_back(a);
    }
    for (TNode *n : doomed)
        free(n);
}

// Element names are interned, so repeated tags share one id.
TElement *TDocument::createElement(const QString &tagName) { return make<TElement>(internName(tagName)); }

// Nodes created through the DOM start with a Unicode text; only the page calls below point at
// bytes.
TTextNode *TDocument::createTextNode(const QString &data)
{
    TTextNode *text = make<TTextNode>(TEXT_NODE);
    setUnicodeText(text, data);
    return text;
}

TCDATASection *TDocument::createCDATASection(const QString &data)
{
    TCDATASection *section = make<TCDATASection>();
    setUnicodeText(section, data);
    return section;
}

TComment *TDocument::createComment(const QString &data)
{
    TComment *comment = make<TComment>();
    setUnicodeText(comment, data);
    return comment;
}

TAttr *TDocument::createAttribute(const QString &name) { return make<TAttr>(internName(name)); }

// Returns the first element child of the document, skipping comments and text.
TElement *TDocument::documentElement() const
{
    for (TNode *n = FFirstChild; n; n = n->FNextSibling)
        if (n->isElement())
            return static_cast<TElement *>(n);
    return nullptr;
}

// ---------------------------------------------------------------- reader support

char *TDocument::adoptPageText(QByteArray text)
{
    // The document takes over the page buffer, replacing any earlier one, and returns the address
    // the reader decodes into.
    FTexts->page = std::move(text);
    return FTexts->page.data();
}

const char *TDocument::keepText(QByteArrayView bytes, char *place, qsizetype room)
{
    // Bytes that are empty or already in place need no move. Bytes that fit the room at `place`
    // are moved there with memmove, which handles overlapping ranges; otherwise they go to the
    // text store. For example, 10 bytes with room 8 go to the store.
    if (bytes.data() == place || bytes.isEmpty())
        return place;
    char *target = bytes.size() <= room ? place : FTexts->allocate(bytes.size());
    std::memmove(target, bytes.data(), std::size_t(bytes.size()));
    return target;
}

TElement *TDocument::createPageElement(std::uint32_t nameId) { return make<TElement>(nameId); }

// A page node keeps a pointer and a size into stored bytes rather than its own text; the bytes are
// decoded only when a value is read.
TTextNode *TDocument::createPageText(const char *bytes, std::uint32_t size, bool nbspAsReference)
{
    TTextNode *text = make<TTextNode>(TEXT_NODE);
    text->FBytes = bytes;
    text->FWord = size;
    if (nbspAsReference)
        text->FFlags |= NbspAsReference;
    return text;
}

TComment *TDocument::createPageComment(const char *bytes, std::uint32_t size)
{
    TComment *comment = make<TComment>();
    comment->FBytes = bytes;
    comment->FWord = size;
    return comment;
}

TAttr *TDocument::createPageAttribute(std::uint32_t nameId, const char *bytes, std::uint32_t size)
{
    TAttr *attr = make<TAttr>(nameId);
    attr->FBytes = bytes;
    attr->FSize = size;
    return attr;
}

// Merges the run of text siblings after `text` into it and releases them; the first non-text
// sibling ends the run.
void TDocument::mergeFollowingTexts(TCharacterData *text)
{
    TNode *next = text->FNextSibling;
    if (!next || !next->isText())
        return;
    // Page texts of one kind join into one run of bytes; anything else
    // joins as Unicode.
    const std::uint8_t kind = text->FFlags & (UnicodeText | NbspAsReference);
    // Bytes can be joined only if every node in the run is a page text with the same
    // NbspAsReference setting; one Unicode node or mixed flags force the Unicode path.
    bool samePageKind = !(kind & UnicodeText);
    qsizetype total = text->FWord;
    for (TNode *n = next; n && n->isText(); n = n->FNextSibling) {
        samePageKind = samePageKind && (n->FFlags & (UnicodeText | NbspAsReference)) == kind;
        total += n->FWord;
    }
    // Page sizes are 32-bit, so a run over UINT32_MAX bytes also takes the Unicode path. Page
    // texts "ab" and "cd" join into four new bytes in the text store, and the originals are not
    // touched.
    if (samePageKind && total <= qsizetype(UINT32_MAX)) {
        char *joined = FTexts->allocate(total);
        char *o = joined;
        for (TNode *n = text; n && n->isText(); n = n->FNextSibling) {
            const auto *t = static_cast<const TCharacterData *>(n);
            if (t->FWord > 0) // an empty text may have no bytes at all
                o = std::copy_n(t->FBytes, t->FWord, o);
        }
        text->FBytes = joined;
        text->FWord = std::uint32_t(total);
    } else {
        // data() decodes the first node, and each follower appends its own value, whether page
        // bytes or Unicode.
        QString joined = text->data();
        for (TNode *n = next; n && n->isText(); n = n->FNextSibling)
            n->appendNodeValueTo(joined);
        setUnicodeText(text, std::move(joined));
    }
    TNode *parent = text->FParentNode;
    // Each follower is unlinked before release, since releaseNode rejects attached nodes.
    while (TNode *n = text->FNextSibling) {
        if (!n->isText())
            break;
        parent->unlinkChild(n);
        releaseNode(n);
    }
}
