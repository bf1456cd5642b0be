// Inner text rules, entity decoding, spacers, link lookup and node-sets.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "engine/html/document_queries.h"
#include "engine/html/html_reader.h"

namespace {

// Separator the inner-text rules are expected to put between block-level parts and after br and
// hr; a lone LF inside text is dropped instead.
const QString CRLF = QStringLiteral("\r\n");

// Builds trees by hand, so that the rules are tested apart from the reader.
class QueriesTest : public testing::Test {
protected:
    // Each test gets its own empty document, and every node the helpers build comes from it.
    std::unique_ptr<TDocument> doc = TDocument::createEmptyDocument();

    // Appends the children in the order given, so an empty list gives a leaf element.
    TElement *el(const char *name, std::initializer_list<TNode *> children = {})
    {
        TElement *e = doc->createElement(name);
        for (TNode *c : children)
            e->appendChild(c);
        return e;
    }
    TNode *text(const QString &t) { return doc->createTextNode(t); }
};

TEST_F(QueriesTest, InnerTextRules)
{
    struct Row {
        const char *label;
        TNode *node;
        QString expected;
    };
    // Traced case: "&amp;amp;lt;" is decoded once at b, giving "&amp;lt;", and again at div,
    // giving "<". A text node alone is not decoded. In the two-hr case the ends make "\r\n\r\n",
    // and dropping the leading blank removes only the "\r".
    const Row rows[] = {
        {"inline children join without spacer", el("p", {text("Hello"), el("b", {text("big")}), text(" world")}),
         "Hellobig world"},
        {"block children are put on lines", el("div", {el("p", {text("a")}), el("p", {text("b")})}), "a" + CRLF + "b"},
        {"br ends a line", el("span", {text("x"), el("br"), text("y")}), "x" + CRLF + "y"},
        {"pre keeps whitespace", el("pre", {text("a\n  b")}), "a\n  b"},
        {"and so does text nested in pre", el("pre", {el("b", {text(" a\n  b")})}), " a\n  b"},
        {"LF joins, CR LF gives one space", el("p", {text("one\ntwo three\r\nfour")}), "onetwo three four"},
        {"no-break reference becomes a space", el("p", {text("a&#160;b")}), "a b"},
        {"leading space of a block child dropped", el("div", {text("a"), el("p", {text(" b")})}), "a" + CRLF + "b"},
        {"space after a space dropped", el("div", {text("a "), el("b", {text(" b")})}), "a b"},
        {"leading blank of the block dropped", el("div", {text(" a")}), "a"},
        {"inline element keeps its leading blank", el("span", {text(" a")}), " a"},
        {"comment counts as a block neighbour",
         el("div", {text("a"), doc->createComment("c"), text("b")}), "a" + CRLF + "b"},
        {"every level decodes again", el("div", {el("b", {text("&amp;amp;lt;")})}), "<"},
        {"only the first character of a leading break goes", el("div", {el("hr"), el("hr")}), "\n" + CRLF},
        {"no node", nullptr, ""},
    };
    // The label goes into the failure message, so a failing row names the rule it broke.
    for (const Row &r : rows)
        EXPECT_EQ(GetNodeInnerText(r.node), r.expected) << r.label;

    // A text node asked by itself is only normalised, not decoded.
    EXPECT_EQ(GetNodeInnerText(text("a&#160;b\n")), QString("a&#160;b"));
}

TEST_F(QueriesTest, InnerTextOfAttributesAndParsedPages)
{
    TElement *a = el("a");
    a->setAttribute("title", "x\ny  z");
    // An attribute's value is normalised: the LF is dropped ("xy") and the two spaces fold to one.
    EXPECT_EQ(GetNodeInnerText(a->attributes()->item(0)), QString("xy z"));

    TXHTMLParser reader;
    // The "\n" text between the p and the ul adds nothing beyond the block separator, and &nbsp;
    // turns into a plain space.
    auto page = reader.parseString("<div><h3>T &amp; U</h3><p>one&nbsp;two</p>\n<ul><li>a</li><li>b</li></ul></div>");
    EXPECT_EQ(GetNodeInnerText(page.get()), "T & U" + CRLF + "one two" + CRLF + "a" + CRLF + "b");
}

TEST_F(QueriesTest, SpacersEndersAndNameTests)
{
    TNode *p = el("p");
    TNode *b = el("b");
    TNode *t = text("x");
    // With no previous node there is nothing to separate, so the spacer is empty.
    EXPECT_EQ(GetNodeTextSpacer(nullptr, b), QString());
    EXPECT_EQ(GetNodeTextSpacer(p, b), CRLF);  // block before
    EXPECT_EQ(GetNodeTextSpacer(b, t), QString());
    EXPECT_EQ(GetNodeTextSpacer(t, p), CRLF);  // block itself
    EXPECT_EQ(GetNodeTextSpacer(t, b), QString());
    // Inside pre even a block element gets no spacer, because whitespace there is kept as written.
    TNode *inPre = el("pre", {el("div")});
    EXPECT_EQ(GetNodeTextSpacer(p, inPre->firstChild()), QString());

    EXPECT_EQ(GetNodeEnderText(el("BR")), CRLF);
    EXPECT_EQ(GetNodeEnderText(el("hr")), CRLF);
    EXPECT_EQ(GetNodeEnderText(el("b")), QString());

    EXPECT_TRUE(IsInlineElement(u"A"));
    EXPECT_TRUE(IsInlineElement(u"textarea"));
    EXPECT_TRUE(IsInlineElement(u"\u212Abd")); // Kelvin sign folds to "k"
    EXPECT_FALSE(IsInlineElement(u"div"));
    EXPECT_FALSE(IsInlineElement(u"#text"));
    EXPECT_FALSE(IsInlineElement(u""));

    TElement *code = el("CODE", {el("b", {text("x")})});
    // The walk goes up through b to an upper-case "CODE", so name matching here ignores case.
    EXPECT_TRUE(MustPreserveWhitespace(code->firstChild()->firstChild()));
    EXPECT_FALSE(MustPreserveWhitespace(el("div")));
    code->setAttribute("style", "x");
    // An attribute's walk ends at the attribute: only its own name counts.
    TElement *div = el("div");
    div->setAttribute("style", "x");
    div->setAttribute("id", "y");
    // The text inside a style attribute preserves whitespace, though the div that holds the
    // attribute does not.
    EXPECT_TRUE(MustPreserveWhitespace(div->attributes()->item(0)->firstChild()));
    EXPECT_FALSE(MustPreserveWhitespace(code->getAttributeNode("style") ? div->attributes()->item(1) : nullptr));
}

TEST(DecodeHTMLEntities, ReplacesTheSevenFormsInOrder)
{
    const std::pair<QString, QString> rows[] = {
        {"a&nbsp;b&#160;c", "a b c"},
        {"&lt;&gt;&apos;&quot;", "<>'\""},
        {"&amp;lt;", "<"},           // &amp; goes first
        {"&amp;amp;", "&amp;"},
        {"&NBSP;&eacute;&#65;", "&NBSP;&eacute;&#65;"},
        {"", ""},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(DecodeHTMLEntities(in), out) << in.toStdString();
}

TEST(NormalizeInnerText, FoldsBreaksTabsAndSpaces)
{
    // A CR LF pair becomes one space and a bare LF is dropped. Runs of spaces and tabs fold to
    // one, and edge runs are kept as a single space.
    const std::pair<QString, QString> rows[] = {
        {"a\r\nb", "a b"}, {"a\nb", "ab"}, {"a\t\t b", "a b"}, {"  a    b  ", " a b "}, {"\r\n\r\n", " "},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(NormalizeInnerText(in), out) << in.toStdString();
}

TEST_F(QueriesTest, ElementHref)
{
    TElement *link = el("A", {el("b", {text("x")})});
    // The value as the reader left it: "&amp;amp;" in the page, decoded once.
    link->setAttribute("href", "/url?q=a&amp;b=1");
    // The div gives the link a parent, as in a parsed page.
    el("div", {link});
    // The lookup walks up from the nested text node to the A element and returns the href
    // unchanged, with no further decoding.
    EXPECT_EQ(GetElementHref(link->firstChild()->firstChild()), QString("/url?q=a&amp;b=1"));
    EXPECT_EQ(GetElementHref(el("p")), QString());
    EXPECT_EQ(GetElementHref(link->attributes()->item(0)), QString()); // attribute: no parent
    EXPECT_EQ(GetElementHref(el("a")), QString());
}

TEST_F(QueriesTest, FindNodesAndAttributes)
{
    TElement *inner = el("div", {text("t")});
    TElement *outer = el("div", {el("p", {inner}), el("DIV")});
    TNodeArray found;
    FindNodesByName(found, outer, "div");
    // Results come in document order, outer before inner, and the upper-case "DIV" is left out:
    // element names match case-sensitively here.
    EXPECT_EQ(found, (TNodeArray{outer, inner}));
    found.clear();
    FindNodesByName(found, outer, "*");
    // "*" also takes the text node: outer, p, inner, its text and DIV make five.
    EXPECT_EQ(found.size(), 5u);
    found.clear();
    FindNodesByName(found, outer, "#text");
    EXPECT_EQ(found, (TNodeArray{inner->firstChild()}));
    found.clear();
    FindNodesByName(found, nullptr, "*");
    EXPECT_TRUE(found.empty());

    outer->setAttribute("class", "g");
    outer->setAttribute("id", "x");
    // Attribute names match regardless of case, unlike element names above.
    FindAttributesByName(found, outer, "CLASS");
    EXPECT_EQ(found, (TNodeArray{outer->attributes()->item(0)}));
    found.clear();
    FindAttributesByName(found, outer, "*");
    EXPECT_EQ(found, (TNodeArray{outer->attributes()->item(0), outer->attributes()->item(1)}));
    found.clear();
    // An attribute has no attributes, so searching from one finds nothing.
    FindAttributesByName(found, outer->attributes()->item(0), "*");
    EXPECT_TRUE(found.empty());
}

TEST_F(QueriesTest, UnionAndExclusion)
{
    TNode *a = el("a");
    TNode *b = text("b");
    TNode *c = el("c");
    TNodeArray set{a, b};
    UnionNodes(set, set);
    EXPECT_EQ(set, (TNodeArray{a, b}));
    // Duplicates, both already held and repeated within the new set, are skipped, and first-seen
    // order is kept.
    UnionNodes(set, TNodeArray{c, a, c});
    EXPECT_EQ(set, (TNodeArray{a, b, c}));
    set.push_back(nullptr);
    // Null entries go too, along with the text node.
    ExcludeNonElementNodes(set);
    EXPECT_EQ(set, (TNodeArray{a, c}));

    // 10,000-node sets: hashing keeps this far from quadratic.
    TNodeArray big, other;
    for (int i = 0; i < 10000; ++i) {
        big.push_back(el("x"));
        other.push_back(el("y"));
    }
    other.insert(other.end(), big.begin(), big.end());
    QElapsedTimer timer;
    timer.start();
    TNodeArray acc;
    // The hash is carried across calls so that each single-node union checks membership without
    // rescanning the accumulated set.
    TNodeHash held;
    for (TNode *n : other)
        UnionNodes(acc, TNodeArray{n}, held);
    UnionNodes(big, other);
    // The 10,000 nodes shared with other are not added twice, so 10,000 plus 10,000 new ones.
    EXPECT_EQ(big.size(), 20000u);
    EXPECT_EQ(acc.size(), 20000u);
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
