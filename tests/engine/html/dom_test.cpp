// Tree operations, ownership and the DOM exceptions.
#include <gtest/gtest.h>

#include <functional>

#include "engine/html/dom.h"
#include "engine/html/html_reader.h"

namespace {

// Each test gets a fresh empty document. Tests never delete the nodes they create; the document is
// relied on to own them, and the unique_ptr ends it together with the fixture.
class DomTest : public testing::Test {
protected:
    std::unique_ptr<TDocument> doc = TDocument::createEmptyDocument();
};

TEST_F(DomTest, NodeNamesTypesAndValues)
{
    // One row per node kind: the node, and the name, type and value it must report.
    struct Row {
        TNode *node;
        const char *name;
        TNodeType type;
        const char *value;
    };
    // createElement keeps the case it is given ("DiV"), and an attribute name with a colon is
    // taken whole. Document, element and attribute all report an empty value.
    const Row rows[] = {
        {doc.get(), "#document", DOCUMENT_NODE, ""},
        {doc->createElement("DiV"), "DiV", ELEMENT_NODE, ""},
        {doc->createAttribute("a:b"), "a:b", ATTRIBUTE_NODE, ""},
        {doc->createTextNode("t"), "#text", TEXT_NODE, "t"},
        {doc->createCDATASection("c"), "#cdata-section", CDATA_SECTION_NODE, "c"},
        {doc->createComment("m"), "#comment", COMMENT_NODE, "m"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.node->nodeName(), QString(r.name));
        EXPECT_EQ(r.node->nodeType(), r.type) << r.name;
        EXPECT_EQ(r.node->nodeValue(), QString(r.value)) << r.name;
        // Every node reports doc as its owner, including the ones never placed in the tree.
        EXPECT_EQ(r.node->ownerDocument(), doc.get()) << r.name;
    }
    // isText holds for CDATA sections as well as for text nodes, but not for comments; DumpTree
    // relies on this to print sections as quoted text.
    EXPECT_TRUE(doc->createCDATASection("x")->isText());
    EXPECT_FALSE(doc->createComment("x")->isText());
}

TEST_F(DomTest, ChildLinksAndSiblings)
{
    TElement *parent = doc->createElement("ul");
    doc->appendChild(parent);
    EXPECT_EQ(parent->firstChild(), nullptr);
    EXPECT_EQ(parent->childNodes()->length(), 0);

    TNode *items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = doc->createElement("li");
        // appendChild returns the node it appended.
        EXPECT_EQ(parent->appendChild(items[i]), items[i]);
    }
    EXPECT_EQ(parent->firstChild(), items[0]);
    EXPECT_EQ(parent->lastChild(), items[2]);
    EXPECT_EQ(items[0]->previousSibling(), nullptr);
    EXPECT_EQ(items[2]->nextSibling(), nullptr);
    EXPECT_EQ(items[1]->previousSibling(), items[0]);
    EXPECT_EQ(items[1]->nextSibling(), items[2]);
    EXPECT_EQ(items[1]->parentNode(), parent);
    EXPECT_EQ(parent->childNodes()->item(2), items[2]);
    // Indexes outside 0..length-1 give null rather than throwing: here 3, with three children, and
    // -1.
    EXPECT_EQ(parent->childNodes()->item(3), nullptr);
    EXPECT_EQ(parent->childNodes()->item(-1), nullptr);

    // removeChild returns the removed node and clears its parent and sibling links. It also joins
    // the node's former neighbours, so items[0] is now followed directly by items[2].
    EXPECT_EQ(parent->removeChild(items[1]), items[1]);
    EXPECT_EQ(items[1]->parentNode(), nullptr);
    EXPECT_EQ(items[1]->nextSibling(), nullptr);
    EXPECT_EQ(items[0]->nextSibling(), items[2]);
    EXPECT_EQ(parent->childNodes()->length(), 2);
    // The list is reindexed: index 1 now holds the node that was at index 2.
    EXPECT_EQ(parent->childNodes()->item(1), items[2]);

    // Appending a child of another parent moves it; re-appending moves it last.
    TElement *other = doc->createElement("ol");
    other->appendChild(items[0]);
    // Moving items[0] into other leaves items[2] as parent's only child.
    EXPECT_EQ(parent->firstChild(), items[2]);
    EXPECT_EQ(items[0]->parentNode(), other);
    other->appendChild(items[1]);
    // items[0] was already other's first child. Appending it again moves it behind items[1]
    // without duplicating it, so the length stays 2.
    other->appendChild(items[0]);
    EXPECT_EQ(other->firstChild(), items[1]);
    EXPECT_EQ(other->lastChild(), items[0]);
    EXPECT_EQ(other->childNodes()->length(), 2);
}

// The loop only checks that every index resolves; the size is what matters. Reading the indexes
// one by one, forwards and then backwards, must cost about the same per call. An item() that
// walked from the first child each time would need about 2×10^10 link steps per pass.
TEST_F(DomTest, ChildListWalkIsLinear)
{
    TElement *parent = doc->createElement("div");
    constexpr int kCount = 200000;
    // Empty texts are appended as they are, because appendChild does not merge adjacent texts. The
    // list therefore keeps all 200000 nodes.
    for (int i = 0; i < kCount; ++i)
        parent->appendChild(doc->createTextNode(QString()));
    const TNodeList *list = parent->childNodes();
    int seen = 0;
    for (int i = 0; i < list->length(); ++i)
        seen += list->item(i) != nullptr;
    for (int i = list->length() - 1; i >= 0; --i)
        seen += list->item(i) != nullptr;
    EXPECT_EQ(seen, 2 * kCount);
}

TEST_F(DomTest, Attributes)
{
    TElement *el = doc->createElement("div");
    // A missing attribute reads as an empty string, not as an error.
    EXPECT_EQ(el->getAttribute("class"), QString());
    el->setAttribute("class", "a");
    el->setAttribute("id", "x");
    // Setting an existing name replaces the attribute itself rather than its value in place, so
    // "class" moves behind "id", as the next two checks show.
    el->setAttribute("class", "b");
    ASSERT_EQ(el->attributes()->length(), 2);
    EXPECT_EQ(el->attributes()->item(0)->nodeName(), QString("id"));
    EXPECT_EQ(el->attributes()->item(1)->nodeName(), QString("class"));
    EXPECT_EQ(el->getAttribute("class"), QString("b"));
    // Lookup by name is case sensitive here: "CLASS" does not find "class".
    EXPECT_EQ(el->getAttribute("CLASS"), QString());

    TNode *attr = el->attributes()->item(1);
    // An attribute is not a child of its element: parentNode is null, and ownerElement is the only
    // link back.
    EXPECT_EQ(attr->parentNode(), nullptr);
    EXPECT_EQ(static_cast<TAttr *>(attr)->ownerElement(), el);
    // The value is held by one text child, replaced when the value changes.
    ASSERT_NE(attr->firstChild(), nullptr);
    EXPECT_EQ(attr->firstChild()->nodeValue(), QString("b"));
    EXPECT_EQ(attr->firstChild(), attr->lastChild());
    // Changing the value replaces the text child, so the list still holds one node and
    // getAttribute sees "c".
    attr->setNodeValue("c");
    EXPECT_EQ(attr->firstChild()->nodeValue(), QString("c"));
    EXPECT_EQ(attr->childNodes()->length(), 1);
    EXPECT_EQ(el->getAttribute("class"), QString("c"));
}

TEST_F(DomTest, TextData)
{
    TTextNode *text = doc->createTextNode("ab");
    text->appendData("cd");
    EXPECT_EQ(text->nodeValue(), QString("abcd"));
    EXPECT_EQ(text->length(), 4);
}

TEST_F(DomTest, ExceptionsCarryStandardCodesAndMessages)
{
    // A second document, whose nodes count as foreign to doc.
    auto otherDoc = TDocument::createEmptyDocument();
    TElement *el = doc->createElement("p");
    TElement *child = doc->createElement("b");
    el->appendChild(child);
    TElement *holder = doc->createElement("i");
    holder->setAttribute("x", "1");
    // held belongs to holder, so placing it on el as well must fail.
    TAttr *held = static_cast<TAttr *>(holder->attributes()->item(0));

    // A null message checks only the code, for exceptions whose wording is not pinned.
    struct Row {
        const char *label;
        std::function<void()> action;
        TDomExceptionCode code;
        const char *message;
    };
    // child is el's child, not doc's, which makes removing it from doc a NOT_FOUND case. el is
    // child's parent, which makes appending el to child an ancestor case.
    const Row rows[] = {
        {"remove a non-child", [&] { doc->removeChild(child); }, NOT_FOUND_ERR,
         "If an attempt is made to reference a node in a context where it does not exist"},
        {"append a node of another document", [&] { el->appendChild(otherDoc->createElement("x")); },
         WRONG_DOCUMENT_ERR,
         "If a node is used in a different document than the one that created it (that doesn't support it)"},
        {"place an attribute held elsewhere", [&] { el->setAttributeNode(held); }, INUSE_ATTRIBUTE_ERR,
         "If an attempt is made to add an attribute that is already in use elsewhere"},
        {"append an ancestor", [&] { child->appendChild(el); }, HIERARCHY_REQUEST_ERR,
         "If any node is inserted somewhere it doesn't belong"},
        {"append a node to itself", [&] { el->appendChild(el); }, HIERARCHY_REQUEST_ERR,
         "If any node is inserted somewhere it doesn't belong"},
        {"append a document", [&] { el->appendChild(doc.get()); }, HIERARCHY_REQUEST_ERR, nullptr},
        {"append to a text node", [&] { doc->createTextNode("t")->appendChild(doc->createElement("x")); },
         HIERARCHY_REQUEST_ERR, nullptr},
    };
    for (const Row &r : rows) {
        try {
            r.action();
            // Reached only when the action returned normally. ADD_FAILURE records the failure and
            // lets the remaining rows run. An exception of another type leaves the loop and fails
            // the test.
            ADD_FAILURE() << r.label << ": no exception";
        } catch (const DomException &e) {
            EXPECT_EQ(e.code(), r.code) << r.label;
            if (r.message) {
                EXPECT_STREQ(e.what(), r.message) << r.label;
            }
        }
    }
}

TEST_F(DomTest, ReleasedAndReplacedNodesAreFreedOnce)
{
    TElement *el = doc->createElement("div");
    doc->appendChild(el);
    el->setAttribute("class", "a");
    el->attributes()->item(0)->firstChild(); // hand out the text child
    // Reading firstChild above made the text child exist, so before counts it.
    const std::size_t before = doc->nodeCount();
    el->setAttribute("class", "b"); // the old attribute and its text go
    // The old attribute and its text go (2 nodes), and the new attribute comes without a text
    // child (1 node): before - 2 + 1 = before - 1.
    EXPECT_EQ(doc->nodeCount(), before - 1);

    TElement *sub = doc->createElement("p");
    el->appendChild(sub);
    sub->appendChild(doc->createTextNode("x"));
    sub->setAttribute("id", "y");
    const std::size_t withSub = doc->nodeCount();
    doc->releaseNode(el->removeChild(sub));
    // sub, its text and its attribute go: 3 nodes. The attribute's text child was never read, so
    // it adds nothing to the count.
    EXPECT_EQ(doc->nodeCount(), withSub - 3);
    EXPECT_THROW(doc->releaseNode(el), DomException); // still in the tree
}

// The reader leaves texts as Windows-1252 bytes in the page buffer; through
// the interface they must read and change like texts set as strings.
TEST(DomPageTexts, ReadAndChangeLikeCreatedTexts)
{
    std::unique_ptr<TDocument> doc =
        TXHTMLParser().parseString(QString::fromUtf8("<p class=\"a&amp;b\">one&#160;<![CDATA[two]]></p><i>&#8364;</i>"));
    // The reader adds no wrapper element: the document's first child is the p itself.
    auto *p = static_cast<TElement *>(doc->firstChild());
    auto *text = static_cast<TCharacterData *>(p->firstChild());
    ASSERT_TRUE(text && text->isText());
    EXPECT_EQ(text->data(), QString("one&#160;two")); // text and section joined, no-break space as a reference
    // The reference counts as written: "one" (3) + "&#160;" (6) + "two" (3) = 12.
    EXPECT_EQ(text->length(), 12);
    // The second element's text comes from the numeric reference and must read as U+20AC.
    EXPECT_EQ(static_cast<TCharacterData *>(doc->lastChild()->firstChild())->data(), QString(QChar(0x20AC)));

    TAttr *cls = p->getAttributeNode("class");
    EXPECT_EQ(cls->value(), QString("a&b"));
    EXPECT_EQ(cls->firstChild()->nodeValue(), QString("a&b"));
    // U+0416 has no Windows-1252 byte, so this checks that a changed value is not forced back into
    // the page encoding.
    cls->setValue(QString(QChar(0x416)));
    EXPECT_EQ(p->getAttribute("class"), QString(QChar(0x416)));
    EXPECT_EQ(cls->firstChild()->nodeValue(), QString(QChar(0x416)));

    text->appendData("!");
    EXPECT_EQ(text->data(), QString("one&#160;two!"));
    p->appendChild(doc->createTextNode("more"));
    EXPECT_EQ(p->lastChild()->nodeValue(), QString("more"));
    // The created text stays a node of its own next to the page text, giving two children.
    EXPECT_EQ(p->childNodes()->length(), 2);

    TNode *gone = p->removeChild(p->lastChild());
    doc->releaseNode(gone);
    // The first release freed gone; a second one must throw rather than free it again.
    EXPECT_THROW(doc->releaseNode(gone), DomException); // freed already
}

TEST(DomDepth, DeepTreeIsFreedWithoutRecursion)
{
    auto doc = TDocument::createEmptyDocument();
    TNode *at = doc.get();
    for (int i = 0; i < 200000; ++i) {
        TElement *el = doc->createElement("div");
        el->setAttribute("class", "c");
        // appendChild returns its argument, so at moves one level down on each pass.
        at = at->appendChild(el);
    }
    // 200000 elements plus one attribute each. No attribute text child was ever read, and the
    // document itself is not in the count.
    EXPECT_EQ(doc->nodeCount(), 400000u);
    doc.reset(); // sanitizers report any leak or double free
}

} // namespace
