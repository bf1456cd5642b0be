/*
 * Checks the helpers that turn four keyword boxes and a list of page addresses into stored text
 * and back. It also covers the refusal and warning messages, colour formatting and the host check.
 * The keyword text writes a Color= line for every box, followed by that box's entries one per
 * line. Parsing gives each keyword the colour of the last Color= line before it, so the empty
 * second box leaves no keyword with #CCFFCC.
 */
#include <gtest/gtest.h>

#include "analysis/pipeline/analyse_input.h"

TEST(AnalyseInput, KeywordTextFromTheFourBoxes)
{
    // Build_Keyword_Text lowercases the boxes in place. It splits "web design, Logo" at the comma
    // into two lines, the second keeping its leading space.
    std::array<QString, kKeywordBoxes> boxes = {u"SEO Tools"_qs, QString(), u"web design, Logo"_qs, QString()};
    const std::array<QString, kKeywordBoxes> colors = {u"#D7EBFF"_qs, u"#CCFFCC"_qs, u"#FFE7CE"_qs, u"#FFE6FF"_qs};
    const QString text = Build_Keyword_Text(boxes, colors);
    EXPECT_EQ(boxes[0], u"seo tools"_qs); // the boxes show the lower-cased text
    EXPECT_EQ(text, u"Color=#D7EBFF\nseo tools\nColor=#CCFFCC\nColor=#FFE7CE\nweb design\n logo\nColor=#FFE6FF"_qs);

    const TKeywordList list = Parse_Keyword_Text(text);
    EXPECT_EQ(list.Keywords, (QStringList{u"seo tools"_qs, u"web design"_qs, u" logo"_qs}));
    EXPECT_EQ(list.Colors, (QStringList{u"#D7EBFF"_qs, u"#FFE7CE"_qs, u"#FFE7CE"_qs}));

    std::array<QString, kKeywordBoxes> empty;
    EXPECT_TRUE(Build_Keyword_Text(empty, colors).isEmpty());
    EXPECT_TRUE(Parse_Keyword_Text(QString()).Keywords.isEmpty());
}

TEST(AnalyseInput, PageTextSkipsEmptyCompetitors)
{
    // Addresses are trimmed, empty competitors are skipped and the rest are joined by newlines.
    EXPECT_EQ(Build_Page_Text(u" http://a.org/ "_qs, {QString(), u" http://c.org "_qs}), u"http://a.org/\nhttp://c.org"_qs);
    EXPECT_EQ(Parse_Page_Text(u"http://a.org/\nhttp://c.org"_qs), (QStringList{u"http://a.org/"_qs, u"http://c.org"_qs}));
    EXPECT_TRUE(Parse_Page_Text(QString()).isEmpty());
}

TEST(AnalyseInput, RefusalsAndMessages)
{
    EXPECT_EQ(Analyse_Input_Refusal({}, {}), u"Add at least one web page and keyword"_qs);
    EXPECT_EQ(Analyse_Input_Refusal({u"http://a.org"_qs}, {}), u"Add at least one keyword"_qs);
    EXPECT_EQ(Analyse_Input_Refusal({}, {u"seo"_qs}), u"Add at least one web page"_qs);
    EXPECT_TRUE(Analyse_Input_Refusal({u"http://a.org"_qs}, {u"seo"_qs}).isEmpty());
    EXPECT_EQ(Domain_Not_Found_Text(u"a.invalid, b.invalid"_qs),
              u"Domain : a.invalid, b.invalid not found\n\nDo you want to continue Web page analysis?"_qs);
    // Red sits in the low byte: 16772055 is 0xFFEBD7, written low byte first as #D7EBFF. By the
    // same rule, 0x0000FF gives #FF0000.
    EXPECT_EQ(ColorToRgbText(16772055), u"#D7EBFF"_qs);
    EXPECT_EQ(ColorToRgbText(0x0000FF), u"#FF0000"_qs);
}

TEST(AnalyseInput, HostCheckSkipsLocalFilesAndResolvesWithoutPort)
{
    EXPECT_EQ(Unresolved_Hosts({u"file:///home/u/x.html"_qs, QString(), u"http://127.0.0.1:8080/a"_qs,
                                u"http://localhost/"_qs}),
              QString());
    EXPECT_EQ(Unresolved_Hosts({u"http://no-such-host.invalid/"_qs}), u"no-such-host.invalid"_qs);
}
