// The reader's tree for crafted pages: end-tag repair, whitespace clean-up,
// entity and encoding rules, attribute quirks and the meta character set.
#include <gtest/gtest.h>

#include <QString>

#include "engine/html/html_reader.h"
#include "engine/html/named_references.h"
#include "tests/engine/html/tree_dump.h"

namespace {

// One table row: the page, and the DumpTree line its tree must give.
struct ReaderCase {
    const char *label;
    QString html;
    std::string tree;
};

// Lets gtest name a failing parameter by its label instead of printing the struct's bytes.
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.label; }

class ReaderTree : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTree, BuildsExpectedTree)
{
    EXPECT_EQ(ParseAndDump(GetParam().html), GetParam().tree) << GetParam().label;
}

// NUL characters in text, in an attribute value and in a script.
QString WithNuls()
{
    // The NULs are joined in as QChar, because a page written as a char literal would end at its
    // first NUL. The expected dump shows ? for each one, as it does for the other characters
    // outside the code page in DecodedOnce.
    const QChar nul(0);
    return QStringLiteral("<p>a") + nul + QStringLiteral("b</p><i title=\"t") + nul + QStringLiteral("\">c</i><script>x")
        + nul + QStringLiteral("</script><b>d</b>");
}

// A stray end tag closes the open element, and an ancestor's end tag closes everything inside it.
// A second <p> nests inside the first rather than ending it. The uppercase DOCTYPE is dropped,
// while the lowercase one becomes an element named "!doctype". In "<?php echo 1 ?>" the digit
// stops the attribute scan, as in the Attributes suite, so only "echo" survives.
INSTANTIATE_TEST_SUITE_P(EndTagRepair, ReaderTree, testing::Values(
    ReaderCase{"end tag of ancestor closes the inner ones", "<div><span>x</div>y", "div(span(\"x\")) \"y\""},
    ReaderCase{"stray end tag closes the open element", "<b>x</i>y", "b(\"x\") \"y\""},
    ReaderCase{"void element, plain", "<br>", "br"},
    ReaderCase{"void element, self-closed", "<br/>", "br"},
    ReaderCase{"void element end tag ignored", "<br></br>x", "br \"x\""},
    ReaderCase{"no implied end tags", "<p>a<p>b", "p(\"a\" p(\"b\"))"},
    ReaderCase{"end tag matched without regard to case", "<DIV>a</div>b</Div>", "div(\"a\") \"b\""},
    ReaderCase{"empty-element tag of a normal element", "<div/>x", "div \"x\""},
    ReaderCase{"processing instruction becomes an element", "<?php echo 1 ?>x", "php[echo=] \"x\""},
    ReaderCase{"lower-case doctype is a void element", "<!doctype html><p>", "!doctype[html=] p"},
    ReaderCase{"doctype declaration adds nothing", "<!DOCTYPE html PUBLIC \"-//W3C//DTD\" [ <!ENTITY x \">\"> ]><p>", "p"},
    ReaderCase{"unterminated tag runs to the end", "<a href=x", "a[href=x]"},
    ReaderCase{"lone < at the end", "a<", "\"a\""},
    ReaderCase{"lone </ at the end", "a</", "\"a\""},
    ReaderCase{"< and a space start a tag", "a < b", "\"a \"  b"},
    ReaderCase{"empty page", "", ""},
    ReaderCase{"a NUL character reads as U+FFFD and the page goes on", WithNuls(),
               "p(\"a?b\") i[title=t?](\"c\") script(\"x?\") b(\"d\")"}));

// Blank texts go after block elements such as li and ul, but stay between inline elements and
// after a comment. Neighbouring texts merge, including CDATA content and across a dropped DOCTYPE.
// pre and everything inside it keep each text as written. Blanks at document level survive the end
// of the page; they go only when a stray end tag at the top cleans the document. Control
// characters such as \x01 count as blank.
INSTANTIATE_TEST_SUITE_P(WhitespaceCleanUp, ReaderTree, testing::Values(
    ReaderCase{"blank text after block elements goes", "<ul>\n  <li>a</li>\n</ul>", "ul(li(\"a\"))"},
    ReaderCase{"blank text between inline elements stays", "<p><b>x</b> <i>y</i></p>", "p(b(\"x\") \" \" i(\"y\"))"},
    ReaderCase{"blank text after a comment stays", "<div><!--c--> </div>", "div(<!--c--> \" \")"},
    ReaderCase{"adjacent texts are merged", "<p>a<!DOCTYPE x>b<![CDATA[c]]></p>", "p(\"abc\")"},
    ReaderCase{"pre keeps texts unmerged and blanks", "<pre>\n<![CDATA[ ]]><b>x</b>\n\n</pre>",
               "pre(\"\\n\" \" \" b(\"x\") \"\\n\\n\")"},
    ReaderCase{"text inside a preserving ancestor is kept", "<pre><div>\n<p>a</p>\n</div></pre>",
               "pre(div(\"\\n\" p(\"a\") \"\\n\"))"},
    ReaderCase{"document level is not cleaned at the end", "\n<p>a</p>\n", "\"\\n\" p(\"a\") \"\\n\""},
    ReaderCase{"a stray end tag at the top cleans the document", "\n<p>a</p>\n</x>", "p(\"a\")"},
    ReaderCase{"control characters count as blank", "<div><p>a</p>\x01\t</div>", "div(p(\"a\"))"},
    ReaderCase{"empty texts join and go", "<p><![CDATA[]]><![CDATA[]]></p><i><![CDATA[]]><![CDATA[]]>x</i>",
               "p i(\"x\")"}));

// An "&" that starts no reference is text, and never reaches past the run
// it stands in.
INSTANTIATE_TEST_SUITE_P(BareAmpersand, ReaderTree, testing::Values(
    ReaderCase{"no semicolon anywhere near", "AT&T wins; ok", "\"AT&T wins; ok\""},
    ReaderCase{"markup after a bare & stays markup", "<p>a&x<b>y</b>;z</p>", "p(\"a&x\" b(\"y\") \";z\")"},
    ReaderCase{"a result list after a bare &",
               "<ol><li>Customize & Buy<a href=/1>A</a></li><li><a href=/2>B</a></li></ol>;",
               "ol(li(\"Customize & Buy\" a[href=/1](\"A\")) li(a[href=/2](\"B\"))) \";\""},
    ReaderCase{"legacy name without semicolon", "<p>&copy 2014</p><p>x</p>", "p(\"\u00a9 2014\") p(\"x\")"},
    ReaderCase{"not a name character after &", "a & b &; &&amp;", "\"a & b &; &&\""},
    ReaderCase{"unknown names stay as written", "&foo; &Amp; &zzz", "\"&foo; &Amp; &zzz\""},
    ReaderCase{"# without digits", "&#; &#x; &#xZZ; &#a", "\"&#; &#x; &#xZZ; &#a\""},
    ReaderCase{"& at the end of a run", "<p>a&</p>b&", "p(\"a&\") \"b&\""}));

// The page reaches the reader as Unicode: its letters are taken as they
// are, whatever the page declares.
INSTANTIATE_TEST_SUITE_P(DecodedOnce, ReaderTree, testing::Values(
    ReaderCase{"letters of the code page", "<p>caf\u00e9-berlin b\u00fccher \u20ac</p>",
               "p(\"caf\u00e9-berlin b\u00fccher \u20ac\")"},
    ReaderCase{"a utf-8 declaration does not decode again",
               "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>caf\u00e9-berlin a&#160;b",
               "meta[content=text/html; charset=UTF-8 http-equiv=Content-Type] \"caf\u00e9-berlin a&#160;b\""},
    ReaderCase{"text that looks like UTF-8 bytes stays", "<p>\u00c3\u00a9</p>", "p(\"\u00c3\u00a9\")"},
    ReaderCase{"values and character data", "<a title='\u00e9t\u00e9'><![CDATA[d\u00e9j\u00e0]]></a>",
               "a[title=\u00e9t\u00e9](\"d\u00e9j\u00e0\")"},
    ReaderCase{"XML declaration changes nothing",
               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><p>\u00e9</p>", "p(\"\u00e9\")"},
    ReaderCase{"outside the code page", "<p>\u4e2d\U0001F600</p>", "p(\"??\")"}));

// Character references: the full named table, numbers, and the no-break
// space kept as its reference in text.
INSTANTIATE_TEST_SUITE_P(References, ReaderTree, testing::Values(
    ReaderCase{"predefined entities", "&lt;&gt;&amp;&apos;&quot;", "\"<>&'\"\""},
    ReaderCase{"names of the HTML table", "&eacute;&mdash;&hellip;&euro;&Uuml;&AMP;",
               "\"\u00e9\u2014\u2026\u20ac\u00dc&\""},
    ReaderCase{"no-break space written as its reference", "a&nbsp;b&#160;c", "\"a&#160;b&#160;c\""},
    ReaderCase{"outside the code page becomes 0xBF", "&rarr;&nvlt;&fjlig;", "\"\u00bf\u00bffj\""},
    ReaderCase{"decoded once", "&amp;amp; &amp;lt;", "\"&amp; &lt;\""},
    ReaderCase{"longest legacy name, in text", "&notit; &copyright &ampx &nbspx;",
               "\"\u00acit; \u00a9right &x &#160;x;\""},
    ReaderCase{"numbers", "&#x41;&#66;&#8364;&#999999;&#65x&#99999999999;", "\"AB\u20ac\u00bfAx \""}));

// Names are lowercased, and the map lists them in name order, so "z=1 y=2" dumps as y then z. With
// b=1 and B=2, b=1 stays. A digit where a name should start ends the scan; the tag then closes at
// the first >, even one inside quotes, which turns y"> and t into text. Legacy names in values
// stay as written before = or a letter ("&copy=1", "&notit"), while "&reg;" and a final "&para"
// decode. In values the no-break space becomes U+00A0, whereas in text it stays as its reference.
INSTANTIATE_TEST_SUITE_P(Attributes, ReaderTree, testing::Values(
    ReaderCase{"names are lowercased", "<DIV CLASS=g>", "div[class=g]"},
    ReaderCase{"decoded reference in a value", "<a href='/url?q=x&amp;sa=U'>", "a[href=/url?q=x&sa=U]"},
    ReaderCase{"ampersand without reference stays", "<a href='/url?q=x&sa=U'>", "a[href=/url?q=x&sa=U]"},
    ReaderCase{"next-page link", "<a href='?q=fellow&page=2&amp;qid=5&amp;amp;x'>",
               "a[href=?q=fellow&page=2&qid=5&amp;x]"},
    ReaderCase{"legacy name before = or a letter stays", "<a href='?a&copy=1&notit=2&reg;3&para'>",
               "a[href=?a&copy=1&notit=2\u00ae3\u00b6]"},
    ReaderCase{"named and numeric references", "<a t='&eacute;t&eacute; &#233;&#xZZ; &#99999999999; &fjlig;&fjlig;'>",
               "a[t=\u00e9t\u00e9 \u00e9&#xZZ; \u00bf fjfj]"},
    ReaderCase{"no-break space in a value", "<a t='a&nbsp;b'>", "a[t=a\u00a0b]"},
    ReaderCase{"line breaks and tabs become spaces", "<a t=\"a\tb\nc\r\">", "a[t=a b c ]"},
    ReaderCase{"valueless attribute before a value", "<a data-nolog href=\"/x\">t</a>", "a[data-nolog= href=/x](\"t\")"},
    ReaderCase{"valueless attributes, blanks around =", "<input disabled name = x checked>",
               "input[checked= disabled= name=x]"},
    ReaderCase{"valueless attribute at the end", "<p a b>x", "p[a= b=](\"x\")"},
    ReaderCase{"valueless attribute before a slash", "<div hidden/>x", "div[hidden=] \"x\""},
    ReaderCase{"map in name order", "<a z=1 y=2>", "a[y=2 z=1]"},
    ReaderCase{"same name twice: the first wins", "<a b=1 b=2>", "a[b=1]"},
    ReaderCase{"names differing in case: later in byte order wins", "<a b=1 B=2>", "a[b=1]"},
    ReaderCase{"a digit ends the attribute scan", "<a 1=x title=y>t", "a(\"t\")"},
    ReaderCase{"quoted > after an early stop ends the tag", "<a 1=\"x>y\">t", "a(\"y\">t\")"},
    ReaderCase{"quoted > inside a scanned value does not", "<a href=\"x>y\">t", "a[href=x>y](\"t\")"},
    ReaderCase{"unterminated quote runs to the end", "<a t='x>y", "a[t=x>y]"},
    ReaderCase{"slash after a value makes an empty tag", "<div id=a />x", "div[id=a] \"x\""}));

// Script and style content is kept verbatim, < and && included. "]]>" inside a script splits the
// content into the texts "a]]" and ">b". A self-closed <script/> is an empty element, and a script
// that never closes is read as ordinary markup. Unterminated comments and CDATA sections run to
// the end of the page.
INSTANTIATE_TEST_SUITE_P(RawText, ReaderTree, testing::Values(
    ReaderCase{"script content kept unchanged", "<script>if (a<b && c) x();</script>", "script(\"if (a<b && c) x();\")"},
    ReaderCase{"style with attributes", "<STYLE type=\"text/css\">p>b{}</style>", "style[type=text/css](\"p>b{}\")"},
    ReaderCase{"literal ]]> survives as two texts", "<script>a]]>b</script>", "script(\"a]]\" \">b\")"},
    ReaderCase{"empty script stays as it is", "<script></script>x", "script \"x\""},
    ReaderCase{"self-closed opener is not raw text", "<script/>x</script>y", "script \"x\" \"y\""},
    ReaderCase{"unclosed script is ordinary markup", "<script>a<b>c", "script(\"a\" b(\"c\"))"},
    ReaderCase{"comment", "<!--x-->", "<!--x-->"},
    ReaderCase{"unterminated comment runs to the end", "<p><!--x", "p(<!--x-->)"},
    ReaderCase{"unterminated character data", "<![CDATA[a<b", "\"a<b\""}));

// One meta case: the page, and the value encoding() must report afterwards.
struct EncodingCase {
    const char *label;
    QString html;
    QString encoding;
};

// The value after "charset=" in a content-type meta's content is taken, with the key matched
// without regard to case. The rest of the value is kept and lowercased: "Charset=ISO-8859-1; x"
// gives "iso-8859-1; x". A charset attribute alone sets nothing, an empty content leaves the
// earlier value, and a later meta replaces an earlier one.
TEST(ReaderEncoding, MetaContentTypeSetsCharacterSet)
{
    const EncodingCase cases[] = {
        {"content-type with charset", "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>", "utf-8"},
        {"no charset in content", "<meta http-equiv='content-type' content='text/html'>", ""},
        {"charset attribute alone", "<meta charset='utf-8'>", ""},
        {"empty content is ignored", "<meta http-equiv='content-type' content='text/html; charset=x'>"
                                     "<meta http-equiv='content-type' content=''>", "x"},
        {"later meta overrides", "<meta http-equiv='content-type' content='charset=a'>"
                                 "<meta http-equiv='content-type' content='charset=b'>", "b"},
        {"rest of the value is kept", "<meta http-equiv='content-type' content='text/html; Charset=ISO-8859-1; x'>",
         "iso-8859-1; x"},
    };
    for (const EncodingCase &c : cases) {
        // A fresh reader per case keeps each result free of the cases before it.
        TXHTMLParser reader;
        reader.parseString(c.html);
        EXPECT_EQ(reader.encoding(), c.encoding) << c.label;
    }
}

TEST(NamedReferences, EveryNameOfTheTableIsFound)
{
    // The lookup is a binary search: the generated table must be in byte
    // order, each name once (the WHATWG list: 2231 entries, 106 of them the
    // legacy forms without ";").
    const std::span<const TNamedReference> table = NamedReferences();
    // 2125 is the list's 2231 less the 106 forms without ";". Each legacy form is a flag on its
    // name's entry, not an entry of its own, as the legacy count below confirms.
    EXPECT_EQ(table.size(), 2125u);
    int legacy = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The search must return this very entry, which holds only when names are unique and in
        // order; the next check asserts the order directly.
        ASSERT_EQ(FindNamedReference(table[i].name), &table[i]) << table[i].name;
        if (i > 0) {
            ASSERT_LT(table[i - 1].name, table[i].name);
        }
        legacy += table[i].legacy;
    }
    EXPECT_EQ(legacy, 106);
    // Lookup is exact. A wrong case ("Amp"), a longer name ("nbspx"), a trailing ";" ("zwnj;") and
    // the empty name all find nothing.
    for (const char *name : {"", "Amp", "nbspx", "zwnj;", "zz"})
        EXPECT_EQ(FindNamedReference(name), nullptr) << name;
}

} // namespace
