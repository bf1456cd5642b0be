// The reader's tree for crafted pages: end-tag repair, whitespace clean-up,
// entity and encoding rules, attribute quirks and the meta character set.
#include <gtest/gtest.h>

#include <QString>

#include "html/html_reader.h"
#include "tree_dump.h"

namespace {

// One table row. The label names the case in gtest output, html is the page given to ParseAndDump,
// and tree is the expected dump: name(...) holds children, [k=v ...] holds attributes, quoted text
// is a text node and siblings are separated by spaces.
struct ReaderCase {
    const char *label;
    QString html;
    std::string tree;
};

// gtest finds this overload by argument lookup when it prints a parameter, so output shows only
// the label rather than the QString and std::string fields.
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.label; }

class ReaderTree : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTree, BuildsExpectedTree)
{
    // Each row is parsed from scratch. The label is streamed again so a failure names its row.
    EXPECT_EQ(ParseAndDump(GetParam().html), GetParam().tree) << GetParam().label;
}

// Built with QChar(0) because a ReaderCase literal becomes a QString through const char*, which
// would stop at the zero. Here the zero sits inside the page, and the expected p("a") shows that
// reading ends there, losing b and the i element.
QString WithNul() { return QStringLiteral("<p>a") + QChar(0) + QStringLiteral("b</p><i>c</i>"); }

// With no implied end tags, <p>a<p>b nests the second p inside the first. An end tag closes
// everything opened after its match, so in <div><span>x</div>y the y lands beside div.
// Declarations depend on case: lower-case <!doctype ...> becomes a void element named !doctype,
// while the upper-case form with a bracketed subset vanishes, even the > quoted inside it.
INSTANTIATE_TEST_SUITE_P(EndTagRepair, ReaderTree, testing::Values(
    ReaderCase{"end tag of ancestor closes the inner ones", "<div><span>x</div>y", "div(span(\"x\")) \"y\""},
    ReaderCase{"stray end tag closes the open element", "<b>x</i>y", "b(\"x\") \"y\""},
    ReaderCase{"void element, plain", "<br>", "br"},
    ReaderCase{"void element, self-closed", "<br/>", "br"},
    ReaderCase{"void element end tag ignored", "<br></br>x", "br \"x\""},
    ReaderCase{"no implied end tags", "<p>a<p>b", "p(\"a\" p(\"b\"))"},
    ReaderCase{"end tag matched without regard to case", "<DIV>a</div>b</Div>", "div(\"a\") \"b\""},
    ReaderCase{"empty-element tag of a normal element", "<div/>x", "div \"x\""},
    ReaderCase{"processing instruction becomes an element", "<?php echo 1 ?>x", "php \"x\""},
    ReaderCase{"lower-case doctype is a void element", "<!doctype html><p>", "!doctype p"},
    ReaderCase{"doctype declaration adds nothing", "<!DOCTYPE html PUBLIC \"-//W3C//DTD\" [ <!ENTITY x \">\"> ]><p>", "p"},
    ReaderCase{"unterminated tag runs to the end", "<a href=x", "a[href=x]"},
    ReaderCase{"lone < at the end", "a<", "\"a\""},
    ReaderCase{"lone </ at the end", "a</", "\"a\""},
    ReaderCase{"< and a space start a tag", "a < b", "\"a \"  b"},
    ReaderCase{"empty page", "", ""},
    ReaderCase{"page ends at a NUL character", WithNul(), "p(\"a\")"}));

// Blank text goes only after block elements: the newlines inside ul are removed, but the space
// between b and i stays, as does a blank after a comment. At document level nothing is cleaned
// until a stray end tag such as </x> closes the top. Under pre, texts keep their blanks and are
// not merged, so the newline and the CDATA space stay two nodes.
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
    ReaderCase{"empty texts join and go", "<p>&<![CDATA[]]></p><i>&<![CDATA[]]>x</i>", "p i(\"x\")"}));

INSTANTIATE_TEST_SUITE_P(EntitiesAndEncoding, ReaderTree, testing::Values(
    ReaderCase{"reference runs to the next semicolon", "AT&T wins; ok", "\"ATT wins ok\""},
    ReaderCase{"reference swallows markup up to the semicolon", "<p>a&x<b>y</b>;z</p>", "p(\"ax<b>y</b>z\")"},
    ReaderCase{"unknown name stays bare", "a&nbsp;b", "\"anbspb\""},
    ReaderCase{"ampersand without semicolon is dropped", "a&b", "\"ab\""},
    ReaderCase{"predefined entities", "&lt;&gt;&amp;&apos;&quot;", "\"<>&'\"\""},
    ReaderCase{"numeric references", "&#x41;&#66;&#xZZ;&#8364;&#999999;", "\"AB \u20ac\u00bf\""},
    ReaderCase{"no-break space written as its reference", "a&#160;b", "\"a&#160;b\""},
    ReaderCase{"UTF-8 sequences are decoded", "<p>\u00c3\u00a9</p>", "p(\"\u00e9\")"},
    ReaderCase{"cut-off UTF-8 sequence", "<p>\u00e9</p>", "p(\"\u00bf\")"},
    ReaderCase{"lead byte swallows the next bytes", "<p>\u00e9ab</p>", "p(\"\u00bf\")"},
    ReaderCase{"outside the code page", "<p>\u4e2d</p>", "p(\"?\")"},
    ReaderCase{"XML declaration switches decoding off",
               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><p>\u00e9</p>", "p(\"\u00e9\")"},
    ReaderCase{"utf-8 meta decodes text a second time",
               "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>a&#160;b",
               "meta[content=text/html; charset=UTF-8 http-equiv=Content-Type] \"a\u00bfb\""}));

// Values have their references decoded, but a bare & stays, and each tab, newline or carriage
// return becomes one space. A valueless name takes the next value, so disabled=x swallows name.
// Names are lowercased into a name-ordered map where the first entry wins, so b=1 B=2 keeps b=1. A
// name starting with a digit stops the scan, and the tag then ends at the first >, even a quoted
// one.
INSTANTIATE_TEST_SUITE_P(Attributes, ReaderTree, testing::Values(
    ReaderCase{"names are lowercased", "<DIV CLASS=g>", "div[class=g]"},
    ReaderCase{"decoded reference in a value", "<a href='/url?q=x&amp;sa=U'>", "a[href=/url?q=x&sa=U]"},
    ReaderCase{"ampersand without reference stays", "<a href='/url?q=x&sa=U'>", "a[href=/url?q=x&sa=U]"},
    ReaderCase{"bad number in a value", "<a t='&#xZZ;'>", "a[t=\u00bf]"},
    ReaderCase{"semicolon looked for two characters on", "<a t='&;x;'>", "a[t=;x]"},
    ReaderCase{"line breaks and tabs become spaces", "<a t=\"a\tb\nc\r\">", "a[t=a b c ]"},
    ReaderCase{"bare attribute takes the next value", "<input disabled name=x>", "input[disabled=x]"},
    ReaderCase{"bare attribute at the end is dropped", "<p a b>x", "p(\"x\")"},
    ReaderCase{"map in name order", "<a z=1 y=2>", "a[y=2 z=1]"},
    ReaderCase{"same name twice: the first wins", "<a b=1 b=2>", "a[b=1]"},
    ReaderCase{"names differing in case: later in byte order wins", "<a b=1 B=2>", "a[b=1]"},
    ReaderCase{"a digit ends the attribute scan", "<a 1=x title=y>t", "a(\"t\")"},
    ReaderCase{"quoted > after an early stop ends the tag", "<a 1=\"x>y\">t", "a(\"y\">t\")"},
    ReaderCase{"quoted > inside a scanned value does not", "<a href=\"x>y\">t", "a[href=x>y](\"t\")"},
    ReaderCase{"unterminated quote runs to the end", "<a t='x>y", "a[t=x>y]"},
    ReaderCase{"slash after a value makes an empty tag", "<div id=a />x", "div[id=a] \"x\""}));

// Script and style bodies stay one text, < and && included. They become ordinary markup instead if
// the opener is self-closed or no closing tag follows. Comments and CDATA that never close run to
// the page's end.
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

struct EncodingCase {
    const char *label;
    QString html;
    QString encoding;
};

TEST(ReaderEncoding, MetaContentTypeSetsCharacterSet)
{
    // Only a content-type meta whose content names charset= sets the value. The value is
    // lowercased and taken from after charset= to the end, hence iso-8859-1; x. A charset
    // attribute alone sets nothing, an empty content leaves the earlier x, and a later meta
    // replaces an earlier one.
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
        // A new reader for each row, so one page's encoding cannot carry into the next.
        TXHTMLParser reader;
        reader.parseString(c.html);
        EXPECT_EQ(reader.encoding(), c.encoding) << c.label;
    }
}

} // namespace
