// The XPath engine on parsed pages: the expressions the result-page reading
// passes, and the odd corners of the grammar.
#include <gtest/gtest.h>

#include "engine/html/xpath.h"
#include "engine/html/xpath_scanner.h"
#include "engine/html/xpath_tokens.h"
#include "engine/html/xpath_value.h"
#include "tests/engine/html/xpath_test_support.h"

#include <string>
#include <vector>

namespace {

// One expression, and the labels its result must give, in result order. The expected lists label
// nodes by id, or by name when they have no id; attributes appear as @name and texts in quotes.
struct Case {
    const char *expression;
    QStringList expected;
};


// Runs each case from root. On a mismatch the failure message also carries the listing, so a parse
// error in the expression shows up next to the wrong result.
void expectCases(TNode *root, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        QString listing;
        EXPECT_EQ(FindLabels(root, QString::fromUtf8(c.expression), &listing), c.expected)
            << "expression: " << c.expression << "\n" << listing.toStdString();
    }
}

// A result page with the markup the fixed expressions look for.
const char kResultPage[] =
    "<html><body>"
    "<div id=d1 class=g><h3 class=r><a id=a1 href='/1'>One</a></h3></div>"
    "<div id=d2 class='g extra'><h3 class=r><a id=a2 href='/2'>Two</a></h3></div>"
    "<div id=d3 class=g><h3 class=x><a id=a3>Three</a></h3><h3 class=r><a id=a4>Four</a></h3></div>"
    "<div id=web><div><h3><a id=w1>deep</a></h3></div><h3><a id=w2>near</a></h3></div>"
    "<table><tr><td><a id=fl1 class=fl>Next</a></td><td><a id=fl2>x</a></td></tr></table>"
    "<h2><a id=h1>first</a></h2><h2><a id=h2>second</a></h2>"
    "<ul><li><nav><ul><li><a id=n1 href=x>with</a><a id=n2>without</a></li></ul></nav></li></ul>"
    "<a id=next class=next>more</a>"
    "</body></html>";

TEST(XPathExpressions, TheResultPageExpressionsPickTheirLinks)
{
    auto doc = ReadPage(kResultPage);
    // d2's class "g extra" does not equal "g", and d3's first h3 has class x, so of the four links
    // only a1 and a4 pass. The "web" case finds w1 two levels down as well as w2. Of n1 and n2,
    // only n1 has an href.
    expectCases(doc.get(), {
        {R"(//div[@class="g"]/h3[@class="r"]/a)", {"a1", "a4"}},
        {R"(//td/a[@class="fl"])", {"fl1"}},
        {R"(//h2/a)", {"h1", "h2"}},
        {R"(//li/nav/ul/li/a[@href])", {"n1"}},
        {R"(//div[@id="web"]//h3/a)", {"w1", "w2"}},
        {R"(//a[@class="next"])", {"next"}},
    });
}

// Three links, the third one nested deeper.
const char kLinks[] = "<div id=top><a id=a1>1</a><a id=a2>2</a><span><a id=a3>3</a></span></div>";

TEST(XPathExpressions, PositionPredicatesCountWithinTheFilteredSet)
{
    auto doc = ReadPage(kLinks);
    // Positions count within the set the step produced. "//a[count(following::a)]" is traced per
    // tested node: a1 has two a after it and picks a2, a2 has one and picks a1, and a3 has none
    // and picks nothing. Zero, positions past the end and a number too large for an int all give
    // no nodes.
    expectCases(doc.get(), {
        {"//a[2]", {"a2"}},
        {"//a[5]", {}},
        {"//a[0]", {}},
        {"//a[last()]", {"a3"}},
        {"//a[position()=2]", {"a2"}},
        {"//a[position() > 1]", {"a2", "a3"}},
        {"//a[not(position()=1)]", {"a2", "a3"}},
        // No arithmetic and no ranges: the last operand counts.
        {"//a[1 + 2]", {"a2"}},
        {"//a[3 - 1]", {"a1"}},
        {"//a[1 to 3]", {"a3"}},
        // After "/" the set is per parent; after "//" it is the whole subtree.
        {"//div/a[1]", {"a1"}},
        {"//*/a[1]", {"a1", "a3"}},
        {"(//a)[2]", {"a2"}},
        {"//a[last()][1]", {"a3"}},
        {"//a[99999999999]", {}},
        // A position that depends on the tested node: kept in the order kept.
        {"//a[count(following::a)]", {"a2", "a1"}},
    });
}

TEST(XPathExpressions, NameTestsAreExactAfterDoubleSlashAndCaselessAfterSlash)
{
    auto doc = ReadPage("<html><body id=b><p id=p1>x</p><P id=p2 CLASS=c>y</P></body></html>");
    // The reader lowercases element names, so "//P" finds nothing while "//p" finds both, and
    // after "/" either spelling matches. Attribute names match without regard to case, in
    // predicates and in steps, and the label shows the lowercase name. "/.." gives nothing because
    // the document has no parent. "html/body" without a leading slash also starts at the document.
    expectCases(doc.get(), {
        {"//A", {}},
        {"//P", {}},
        {"//p", {"p1", "p2"}},
        {"/html/BODY", {"b"}},
        {"/HTML/body/P", {"p1", "p2"}},
        {"html/body", {"b"}},
        // "//x" includes the context node itself.
        {"/html/body//body", {"b"}},
        {"//p[@CLASS='c']", {"p2"}},
        {"//p/@Class", {"@class"}},
        {"//p/text()", {"'x'", "'y'"}},
        {"//body//text()", {"'x'", "'y'"}},
        // Only the lowercase spellings act as kind tests.
        {"//p/TEXT()", {}},
        {"//p/node()", {}},
        // Keywords are no element names: a parse error, no nodes.
        {"//count", {}},
        {"//p/.", {"p1", "p2"}},
        {"//p/..", {"b"}},
        {"/..", {}},
    });
}

const char kCells[] =
    "<table><tr><td id=t1>3</td><td id=t2>7</td><td id=t3>12</td><td id=t4>x</td></tr></table>"
    "<p id=p1>ab cd</p><p id=p2>bc</p><p id=p3>it's</p><p id=p4>B</p>";

TEST(XPathExpressions, ComparisonsWithIntegersStringsAndTruthValues)
{
    auto doc = ReadPage(kCells);
    // t4 holds "x", not a number, yet it passes "<= 7" and "!= 7" and fails "> 5". A comparison
    // between constants, such as '12' = 12, is true for every cell. Truth values compare with each
    // other: (. = 7) = (1 = 2) keeps the cells that are not 7. String equality is case sensitive,
    // and "<" against a non-numeric string keeps nothing. "~*" keeps p2 because "bc" occurs in
    // "abc", while "ab cd" does not.
    expectCases(doc.get(), {
        {"//td[. > 5]", {"t2", "t3"}},
        {"//td[5 < .]", {"t2", "t3"}},
        {"//td[. <= 7]", {"t1", "t2", "t4"}},
        {"//td[. = 7]", {"t2"}},
        {"//td[. != 7]", {"t1", "t3", "t4"}},
        {"//td[. = '7']", {"t2"}},
        {"//td['7' = .]", {"t2"}},
        {"//td[. = 7 or . = 3]", {"t1", "t2"}},
        {"//td[. > 2 and . < 10]", {"t1", "t2"}},
        {"//td['12' = 12]", {"t1", "t2", "t3", "t4"}},
        {"//td['12' = 13]", {}},
        {"//td[(. = 7) = (1 = 2)]", {"t1", "t3", "t4"}},
        // Node-sets on both sides are not compared: the left side stays.
        {"//td[. = ../td[9]]", {"t1", "t2", "t3", "t4"}},
        {"//td[. is .]", {"t1", "t2", "t3", "t4"}},
        // "~": the string occurs in the text; "~*": the text occurs in the string.
        {"//p[. ~ 'ab']", {"p1"}},
        {"//p['ab' ~ .]", {"p1"}},
        {"//p[. ~* 'abc']", {"p2"}},
        {"//p[. ~ 'b']", {"p1", "p2"}},
        {"//p[. = 'B']", {"p4"}},
        {"//p[. = 'b']", {}},
        // Strings that follow each other form one literal.
        {"//p[. = 'it''s']", {"p3"}},
        {R"(//p[. = "it's"])", {"p3"}},
        {"//p[. < 'z']", {}},
    });
}

TEST(XPathExpressions, FunctionsWorkOnTheTestedNodeAndTheirArguments)
{
    auto doc = ReadPage(kCells);
    // count() at the top level returns a number, not nodes, so its label list is empty. In a
    // predicate a number acts as a position: count(root()//td) is 4 and picks p4. matches and
    // match ignore case ('^B' finds "bc"), while contains does not ('C' finds nothing). Blanks
    // around a function's name, parentheses and comma are allowed.
    expectCases(doc.get(), {
        {"count(//p)", {}},
        // "//" starts at the tested node; root() reaches the document.
        {"//p[count(//td) = 0]", {"p1", "p2", "p3", "p4"}},
        {"//p[count(root()//td) = 4]", {"p1", "p2", "p3", "p4"}},
        {"//p[count(root()//td)]", {"p4"}},
        {"//*[node-name() = 'td'][2]", {"t2"}},
        {"//td[nodename(..) = 'tr'][1]", {"t1"}},
        {"//p[contains(., 'c')]", {"p1", "p2"}},
        {"//p[contains(., 'C')]", {}},
        {"//p[matches(., '^B')]", {"p2", "p4"}},
        {"//p[match(., 'c$')]", {"p2"}},
        {"//p[match(., 'cd$')]", {"p1"}},
        {"//p[normalize-space(concat(' a ', '  b ')) = 'a b'][1]", {"p1"}},
        {"//p[trim('  x ') = 'x'][1]", {"p1"}},
        {"//p[upper-case(.) = 'BC']", {"p2"}},
        {"//p[lowercase('AbC') = 'abc'][1]", {"p1"}},
        {"//p[not(. = 'bc')][1]", {"p1"}},
        {"//td[last()]", {"t4"}},
        {"root()", {"#document"}},
        {"//td[1]/root()", {"#document"}},
        {"//p[ contains ( . , 'it' ) ]", {"p3"}},
    });
}

const char kList[] =
    "<html><body><ul id=u><li id=l1>a</li><li id=l2><b id=b>b</b></li><li id=l3>c</li></ul></body></html>";

TEST(XPathExpressions, AxesWalkTheTreeInTheirOwnOrder)
{
    auto doc = ReadPage(kList);
    // Reverse axes list the nearest node first: ancestors run from l2 up to html, and preceding
    // siblings from l2 back to l1. From l3, preceding:: takes in the ancestors ul, body and html
    // as well as the earlier nodes, in reverse document order. An explicit child:: name test is
    // exact ("LI" finds nothing). A union keeps the order of its operands rather than document
    // order, and lists each node once. A variable or an empty sequence as a predicate removes
    // nothing.
    expectCases(doc.get(), {
        {"//li[2]/following-sibling::li", {"l3"}},
        {"//li[2]/preceding-sibling::li", {"l1"}},
        {"//li[3]/preceding-sibling::*", {"l2", "l1"}},
        {"//b/ancestor::*", {"l2", "u", "body", "html"}},
        {"//b/ancestor::*[1]", {"l2"}},
        {"//b/ancestor-or-self::li", {"l2"}},
        {"//b/parent::li", {"l2"}},
        {"//b/parent::ul", {}},
        {"//ul/descendant::b", {"b"}},
        {"//ul/child::li", {"l1", "l2", "l3"}},
        {"//ul/child::LI", {}},
        {"//li[1]/following::*", {"l2", "b", "l3"}},
        {"//li[3]/preceding::*", {"b", "l2", "l1", "u", "body", "html"}},
        {"//li/self::li", {"l1", "l2", "l3"}},
        {"//ul/attribute::id", {"@id"}},
        {"//ul/@*", {"@id"}},
        {"//li[1]/descendant-or-self::text()", {"'a'"}},
        {"//li/text()", {"'a'", "'c'"}},
        {"//li//text()", {"'a'", "'b'", "'c'"}},
        // The prefix does not matter before an explicit axis or "@".
        {"//ul//child::li[1]", {"l1"}},
        {"//body//@id", {}},
        // Each parent once, in the order of its first child.
        {"//li/..", {"u"}},
        {"//b | //ul", {"b", "u"}},
        {"//li union //li[1] | //b", {"l1", "l2", "l3", "b"}},
        {"//li[$x]", {"l1", "l2", "l3"}},
        {"//li[()]", {"l1", "l2", "l3"}},
    });
}

TEST(XPathErrors, SyntaxErrorsGoToTheListingWithLineColumnAndMarker)
{
    auto doc = ReadPage(kLinks);
    QString listing;
    // The listing holds the header, the message, the line and 1-based column, a dotted rule, and
    // the expression split at the error by "ERROR->", each part ending in CR LF. Column 7 is just
    // past the six characters of "//div[".
    EXPECT_EQ(FindLabels(doc.get(), "//div[", &listing), QStringList());
    EXPECT_EQ(listing, "*** Errors ***\r\ninvalid PathExpr\r\nLine 1\r\nColumn 7\r\n"
                       "................................\r\n//div[ ERROR->\r\n");

    // One error per syntax error, not one per token that follows it.
    EXPECT_EQ(FindLabels(doc.get(), "//div]]]", &listing), QStringList({"top"}));
    // Column 6 is the first "]". The "//div" before it is still evaluated, so top comes back, and
    // the further "]" add no more errors.
    EXPECT_EQ(listing, "*** Errors ***\r\nEOF expected\r\nLine 1\r\nColumn 6\r\n"
                       "................................\r\n//div ERROR->]]]\r\n");

    // The function keyword without its parenthesis: a syntax error, then an
    // unknown function name.
    EXPECT_EQ(FindLabels(doc.get(), "//div[count]", &listing), QStringList());
    // Column 12 is the "]" after "//div[count"; the second error carries no position.
    EXPECT_EQ(listing, "*** Errors ***\r\n\"(\" expected\r\nLine 1\r\nColumn 12\r\n"
                       "................................\r\n//div[count ERROR->]\r\n"
                       "Unknown function name count\r\n");

    EXPECT_EQ(FindLabels(doc.get(), "//div[contains(.)]", &listing), QStringList());
    // An argument-count error has no position part and follows the header without a line break.
    EXPECT_EQ(listing, "*** Errors ***Function needs 2 parameters contains(\r\n");

    EXPECT_EQ(FindLabels(doc.get(), "//div", &listing), QStringList({"top"}));
    // A successful run leaves the listing empty, so each call replaces the listing rather than
    // appending to it.
    EXPECT_EQ(listing, QString());
}

TEST(XPathErrors, BadInputNeverRaisesAndKeepsWhatWasEvaluated)
{
    auto doc = ReadPage(kLinks);
    QString listing;
    // A TAB is an invalid token; "//a" before it is still evaluated.
    EXPECT_EQ(FindLabels(doc.get(), "//a\t[1]", &listing), QStringList({"a1", "a2", "a3"}));
    // Column 4 is the TAB, just after "//a".
    EXPECT_TRUE(listing.contains("not expected\r\nLine 1\r\nColumn 4\r\n")) << listing.toStdString();

    // An unterminated string is one invalid token up to the end.
    EXPECT_EQ(FindLabels(doc.get(), "//a[. = '2]", &listing), QStringList({"a1", "a2", "a3"}));
    // Column 9 is the opening quote; the invalid token runs from there to the end.
    EXPECT_TRUE(listing.contains("not expected\r\nLine 1\r\nColumn 9\r\n")) << listing.toStdString();

    EXPECT_EQ(FindLabels(doc.get(), "//a[matches(., '(')]", &listing), QStringList());
    // The pattern "(" does not compile, and no nodes come back.
    EXPECT_TRUE(listing.startsWith("*** Errors ***Regular expression error")) << listing.toStdString();

    // An empty expression evaluates nothing: the context comes back.
    EXPECT_EQ(FindLabels(doc.get(), "", &listing), QStringList({"#document"}));
    // "Empty Source" comes without the error header.
    EXPECT_EQ(listing, "Empty Source");

    const QString deep = QString(5000, u'(') + "1" + QString(5000, u')');
    EXPECT_EQ(FindLabels(doc.get(), deep, &listing), QStringList());
    // 5000 nested parentheses are reported as an error instead of being evaluated.
    EXPECT_TRUE(listing.contains("Expression nested too deeply")) << listing.left(300).toStdString();

    // Lone operators, unclosed brackets and strings, axes without a node test, and a non-ASCII
    // character must each end in an error listing, not an exception.
    for (const char *bad : {"/", "//", "@", "[", "]", "((", "a::b", "child::", "text(", "$", "'", "\"\"\"",
                            "//a[1", "//a[@]", "//a[. =]", "ancestor::", "not(", "\xC3\xA9", "!", ":"}) {
        EXPECT_NO_THROW(FindLabels(doc.get(), QString::fromUtf8(bad), &listing)) << bad;
        EXPECT_TRUE(listing.startsWith("*** Errors ***")) << bad;
    }
}

// Attribute texts are worked out without creating the attribute's text
// child; they must read exactly as the document queries read them.
TEST(XPathValues, AttributeTextsReadAsTheDocumentQueriesReadThem)
{
    auto doc = TDocument::createEmptyDocument();
    TElement *element = doc->createElement("p");
    doc->appendChild(element);
    // The values mix blanks, CR LF and TAB, an escaped reference, the no-break space, and empty
    // and all-blank strings. With six names this gives 48 pairs, each read both ways.
    const QString values[] = {"g", " a  b ", "\r\n z\t", "x&amp;lt;y", "&nbsp;lead", "", "  ", "it&#160;s"};
    const QString names[] = {"class", "b", "pre", "Style", "span", "href"};
    for (const QString &name : names) {
        for (const QString &value : values) {
            // setAttribute replaces the value under the same name, so each pass reads the value
            // just set.
            element->setAttribute(name, value);
            const TNode *attr = element->getAttributeNode(name);
            const QString ours = XPathInnerText(attr);
            EXPECT_EQ(ours, GetNodeInnerText(attr)) << name.toStdString() << "=" << value.toStdString();
        }
    }
}

std::vector<int> tokenCodes(const char *expression)
{
    TXPathScanner scanner;
    // The source is a QByteArray, so "\xE9" is a single byte that matches no token.
    scanner.SetSource(QByteArray(expression));
    std::vector<int> codes;
    // EndOfExpression ends the loop and is not recorded.
    for (TXPathTokenInfo t = scanner.Scan(); t.code != XPathToken::EndOfExpression; t = scanner.Scan())
        codes.push_back(t.code);
    return codes;
}

TEST(XPathScanner, TokensAndKeywords)
{
    using namespace XPathToken;
    const struct {
        const char *expression;
        // Keywords match without regard to case ("Following-Sibling", "COUNT", "tO"). An axis name
        // becomes an axis token only when "::" follows directly, so "child :: a" scans as a Name,
        // while "parent" is a keyword even when spaced. Names may hold ".", "-" and "_". A string
        // may not hold a TAB, and an unterminated string is one Invalid token. A lone "!" or ":"
        // is Invalid.
        std::vector<int> codes;
    } cases[] = {
        {R"(//div[@class="g"])", {DoubleSlash, Name, LeftBracket, At, Name, Equal, String, RightBracket}},
        {"child::a descendant-or-self::b parent :: c", {ChildAxis, Name, DescendantOrSelfAxis, Name, Parent, DoubleColon, Name}},
        {"child :: a", {Name, DoubleColon, Name}},
        {"Following-Sibling::x ancestor-or-self preceding-sibling", {FollowingSiblingAxis, Name, AncestorOrSelf, PrecedingSibling}},
        {"text() Node() COUNT(x) node-name", {Text, LeftParen, RightParen, XPathToken::Node, LeftParen, RightParen, Count, LeftParen, Name, RightParen, NodeNameHyphen}},
        {"a!=b <= << >= >> ~* ~ ! : ..", {Name, NotEqual, Name, LessEqual, Precedes, GreaterEqual, Follows, TildeStar, Tilde, Invalid, Invalid, DotDot}},
        {"or And tO union is | + - $ ,", {Or, And, To, UnionKeyword, Is, Bar, Plus, Minus, Dollar, Comma}},
        {"a.b-c_d 12 _x", {Name, Digits, Name}},
        {"'a' \"b\" 'a\tb' x", {String, String, Invalid, Name}},
        {"'abc", {Invalid}},
        {"\xE9 a\tb", {Invalid, Name, Invalid, Name}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tokenCodes(c.expression), c.codes) << c.expression;
}

TEST(XPathScanner, ErrorMessagesFollowTheCodes)
{
    const struct {
        int code;
        // The sampled codes fall into three bands: up to 66 the message reads "<token> expected",
        // 67 reads "not expected", and from 68 on it reads "invalid <rule>".
        const char *message;
    } cases[] = {
        {0, "EOF expected"}, {1, "Name expected"}, {2, "Digits expected"}, {3, "string expected"},
        {4, "\"OR\" expected"}, {10, "\"|\" expected"}, {24, "\"CHILD::\" expected"},
        {42, "\"]\" expected"}, {66, "\"NODE\" expected"}, {67, "not expected"},
        {68, "invalid FuncStart"}, {75, "invalid NodeTest"}, {81, "invalid PathExpr"}, {83, "invalid GeneralComp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XPathErrorMessage(c.code), QByteArray(c.message)) << c.code;
}

// Large node-sets: steps from many context nodes and unions stay linear.
TEST(XPathScale, TenThousandNodesAndDeepTrees)
{
    auto doc = TDocument::createEmptyDocument();
    TElement *list = doc->createElement("ul");
    doc->appendChild(list);
    for (int i = 0; i < 10000; ++i) {
        TElement *item = doc->createElement("li");
        item->setAttribute("class", i % 2 ? "odd" : "even");
        item->appendChild(doc->createTextNode(QString::number(i)));
        list->appendChild(item);
    }
    TNodeArray nodes;
    XPathFindElements(nodes, "//li/..", doc.get());
    // The 10000 li share one parent, which is reported once.
    EXPECT_EQ(nodes.size(), 1u);
    XPathFindElements(nodes, "//li | //li/self::li | //ul/li", doc.get());
    // Three spellings of the same items merge into one set of 10000. The size went from 1 to
    // 10000, not 10001, so each call replaces nodes instead of appending to it.
    EXPECT_EQ(nodes.size(), 10000u);
    XPathFindElements(nodes, "//li[@class='odd']/../li[. > 4999]", doc.get());
    // The 5000 odd items lead to the one ul. Its li with a number above 4999 are those from 5000
    // to 9999: 5000 nodes, each listed once.
    EXPECT_EQ(nodes.size(), 5000u);
    XPathFindElements(nodes, "//li[last()]", doc.get());
    ASSERT_EQ(nodes.size(), 1u);
    // The last li holds the text of i = 9999.
    EXPECT_EQ(nodes[0]->firstChild()->nodeValue(), "9999");

    // 200,000 nested elements: every walk is iterative.
    TNode *parent = doc.get();
    // A chain of 200000 b elements hangs from the document, next to the ul.
    for (int i = 0; i < 200000; ++i)
        parent = parent->appendChild(doc->createElement("b"));
    static_cast<TElement *>(parent)->setAttribute("id", "deepest");
    XPathFindElements(nodes, "//b[@id='deepest']/ancestor::b", doc.get());
    // Every b above the deepest one: 200000 - 1 = 199999.
    EXPECT_EQ(nodes.size(), 199999u);
    XPathFindElements(nodes, "/b/descendant::b[@id]/preceding::*[last()]", doc.get());
    ASSERT_EQ(nodes.size(), 1u);
    // preceding:: from the deepest b covers its ancestors and the whole list. In reverse document
    // order the last node is the earliest element, the ul.
    EXPECT_EQ(nodes[0], list);
}

} // namespace
