// Keyword density cells (values, trailing spaces, suggestions and keys),
// hidden rows, and the density chart data.
#include "engine/report/report_sections.h"
#include "engine/report/section_keywords.h"
#include "engine/report/section_texts.h"
#include "tests/engine/report/section_fixture_test.h"
#include "engine/report/report_numbers.h"
#include "engine/report/report_snippets.h"

namespace {

// Tags 2, 3, 5, 7 and 9 with no words show "0 ", where the trailing space marks a cell with a
// suggestion, and each adds one general key. The body (tag 8) is flagged at 199 words but not at
// 200. Tags 6 and 10 are never flagged when empty. The competitor's cell always shows the plain
// number and adds no key.
TEST(DensityCells, WordCountOfTheUserPage)
{
    struct TCase {
        int tag;
        quint32 words;
        const char *shown;
        const char *key;
    };
    for (const TCase &c : {TCase{2, 0, "0 ", "empty_title"}, TCase{3, 0, "0 ", "empty_meta_description"},
                           TCase{5, 0, "0 ", "empty_h1"}, TCase{7, 0, "0 ", "empty_bold"},
                           TCase{8, 199, "199 ", "need_more_words_in_page"}, TCase{8, 200, "200", ""},
                           TCase{9, 0, "0 ", "empty_img_alt"}, TCase{6, 0, "0", ""}, TCase{10, 0, "0", ""},
                           TCase{2, 7, "7", ""}}) {
        TSectionFixture f(2);
        f.Measure(0, 0, c.tag, c.words, 0);
        f.Measure(1, 0, c.tag, c.words, 0);
        EXPECT_EQ(Set_Word_Count(f.Context(), c.tag, 0, 0).Value, QString::fromLatin1(c.shown)) << c.tag;
        EXPECT_EQ(Set_Word_Count(f.Context(), c.tag, 0, 1).Value, QString::number(c.words));
        EXPECT_EQ(f.GeneralKeys(), c.key[0] ? QStringList{c.key} : QStringList{}) << c.tag;
    }
}

// A place with words but no keyword shows "0 " and adds a keyword key. The bulb is filled exactly
// when a key is added. H2-H6 (tag 6) is never flagged here. A place with no words at all (tag 3
// with 0 words) is left to the word-count cell.
TEST(DensityCells, KeywordCountOfTheUserPage)
{
    struct TCase {
        int tag;
        quint32 words, count;
        const char *shown;
        const char *key;
    };
    for (const TCase &c : {TCase{1, 3, 0, "0 ", "no_keyword_in_url"}, TCase{2, 5, 0, "0 ", "no_keyword_in_title"},
                           TCase{3, 5, 0, "0 ", "no_keyword_in_meta_desc"}, TCase{5, 5, 0, "0 ", "no_keyword_in_h1"},
                           TCase{6, 5, 0, "0", ""}, TCase{7, 5, 0, "0 ", "no_keyword_in_bold"},
                           TCase{8, 5, 0, "0 ", "no_keyword_in_body"}, TCase{9, 5, 0, "0 ", "no_keyword_in_img_alt"},
                           TCase{10, 5, 0, "0 ", "no_keyword_in_body_top"}, TCase{3, 0, 0, "0", ""},
                           TCase{2, 5, 2, "2", ""}}) {
        TSectionFixture f;
        f.Measure(0, 0, c.tag, c.words, c.count);
        const TCheckResult cell = Set_Keyword_Count(f.Context(), c.tag, 0, 0);
        EXPECT_EQ(cell.Value, QString::fromLatin1(c.shown)) << c.tag;
        EXPECT_EQ(f.KeywordKeys(0), c.key[0] ? QStringList{c.key} : QStringList{}) << c.tag;
        EXPECT_EQ(cell.Bulb.isEmpty(), c.key[0] == '\0');
    }
    // A local page is never told to put the keyword into its address.
    TSectionFixture f;
    // The address keeps its leading space, and the page is still treated as local.
    f.Page(0).wsURL = QStringLiteral(" file:///home/u/seo.html");
    f.Measure(0, 0, 1, 3, 0);
    EXPECT_EQ(Set_Keyword_Count(f.Context(), 1, 0, 0).Value, "0 ");
    EXPECT_TRUE(f.KeywordKeys(0).isEmpty());
}

// One weight rule case. The number of pages follows from which rival weights are non-negative; for
// example, rival1 0 and rival2 22 give three pages.
struct TWeightCase {
    int tag;
    quint32 words, count;
    double own, rival1, rival2; // a negative rival weight: that competitor does not exist
    const char *key;            // expected keyword suggestion key, or ""
};

// Body weight 4 at 150 words is quite high, but the same weight at 90 words is not flagged; 5 is
// too high and 3 is fine. TITLE 14 against 20 is flagged and 16 against 20 is not. A second
// competitor's 22 flags 16 even when the first has 0. H2-H6 is compared even without the keyword,
// since its count cell stays silent, but 1 against 5 passes there. Meta description is never
// compared.
TEST(DensityCells, KeywordWeightRules)
{
    const TWeightCase cases[] = {
        {8, 150, 6, 4, -1, -1, "keyword_weight_quite_high_in_body"},
        {8, 90, 6, 4, -1, -1, ""},
        {8, 150, 8, 5, -1, -1, "keyword_weight_too_high_in_body"},
        {8, 150, 8, 3, -1, -1, ""},
        {2, 10, 1, 8, -1, -1, "TITLEkeyword_weight_too_low"},
        {2, 10, 1, 12, -1, -1, ""},
        {5, 10, 1, 9.9, -1, -1, "H1keyword_weight_too_low"},
        {7, 10, 1, 2, -1, -1, ""},
        {2, 10, 1, 14, 20, -1, "TITLEkeyword_weight_less_than_comp"},
        {2, 10, 1, 16, 20, -1, ""},
        {2, 10, 1, 16, 0, 22, "TITLEkeyword_weight_less_than_comp"},
        {6, 10, 0, 0, 5, -1, "H2 - H6keyword_weight_less_than_comp"},
        {6, 10, 1, 1, 5, -1, ""},
        {10, 10, 1, 1, 5, -1, "keyword_weight_in_body_top_less_than_comp"},
        {3, 10, 1, 1, 5, -1, ""},
        {2, 10, 0, 0, 5, -1, ""}, // keyword absent: the count cell speaks
    };
    for (const TWeightCase &c : cases) {
        const int pages = c.rival2 >= 0 ? 3 : (c.rival1 >= 0 ? 2 : 1);
        TSectionFixture f(pages);
        f.Measure(0, 0, c.tag, c.words, c.count, c.own);
        if (pages > 1)
            f.Measure(1, 0, c.tag, c.words, 1, c.rival1);
        if (pages > 2)
            f.Measure(2, 0, c.tag, c.words, 1, c.rival2);
        const TCheckResult cell = Set_Keyword_Weight(f.Context(), c.tag, 0, 0);
        // The user's weight cell ends in " % " whether or not a key was added.
        EXPECT_EQ(cell.Value, Remove_Zero(c.own, QLatin1Char('.')) + " % ");
        EXPECT_EQ(f.KeywordKeys(0), c.key[0] ? QStringList{c.key} : QStringList{})
            << "tag " << c.tag << " own " << c.own;
        if (pages > 1) {
            EXPECT_EQ(Set_Keyword_Weight(f.Context(), c.tag, 0, 1).Value, Remove_Zero(c.rival1, '.') + " % ");
        }
    }
}

// A keyword whose body weight is at or above the stuffing threshold is
// warned of, naming the threshold, and never told to rise to a competitor's
// weight, in the body or any other place, in the cells or the charts.
TEST(DensityCells, AKeywordAboveTheStuffingThresholdIsNeverAdvisedToRise)
{
    struct TCase {
        const char *what;
        double body;   // the user's body weight
        int tag;       // the place a competitor is far ahead in
        bool advised;  // whether rising there is advised
    };
    for (const TCase &c : {TCase{"stuffed body, competitor higher still", 8, 8, false},
                           TCase{"stuffed body, competitor ahead in the title", 6, 2, false},
                           TCase{"stuffed body, competitor ahead in bold", 5, 7, false},
                           TCase{"below the threshold, competitor ahead in the title", 4.9, 2, true}}) {
        SCOPED_TRACE(c.what);
        TSectionFixture f(2);
        // The competitor's body weight 12 is always above the user's, so only the stuffing rule
        // can keep the advice away.
        f.Measure(0, 0, 8, 150, 12, c.body);
        f.Measure(1, 0, 8, 150, 20, 12);
        if (c.tag != 8) {
            // In the other place the user has 2 against the competitor's 30, far enough behind to
            // be advised when the body is not stuffed.
            f.Measure(0, 0, c.tag, 10, 1, 2);
            f.Measure(1, 0, c.tag, 10, 3, 30);
        }
        // The body cell is computed first, so its suggestion is entry [0][0] of the keyword
        // register checked below.
        Set_Keyword_Weight(f.Context(), 8, 0, 0);
        Set_Keyword_Weight(f.Context(), c.tag, 0, 0);
        const QStringList keys = f.KeywordKeys(0);
        // Exactly one "less than competitor" key at 4.9, and none from 5 on.
        EXPECT_EQ(keys.filter(u"less_than_comp"_qs).size(), c.advised ? 1 : 0) << keys.join(u", ").toStdString();
        EXPECT_EQ(GetChartData(f.Context(), 0, c.tag).Suggestion == Weight_Less_Than_Competitor_Text(c.tag), c.advised);
        if (c.body >= 5) {
            ASSERT_TRUE(keys.contains(u"keyword_weight_too_high_in_body"_qs));
            EXPECT_TRUE(f.Context().GSuggestions_Keyword[0][0].Suggestion.contains(
                u"from 5 % on, search engines may take it for keyword stuffing"_qs));
        }
    }
}

TEST(DensityCells, WeightSuggestionTextsAndTips)
{
    TSectionFixture f;
    // TITLE weight 8 with no competitor triggers the "too low" rule.
    f.Measure(0, 0, 2, 10, 1, 8);
    const TCheckResult cell = Set_Keyword_Weight(f.Context(), 2, 0, 0);
    const QString link = Link_with_popup_message(
        "keyword weight",
        "Keyword weight (also called keyword density) shows what percentage of the textual content consists of your keyword.");
    // The register text embeds the pop-up link, while the bulb gets the plain sentence together
    // with the keyword's anchor name "Keyword0".
    EXPECT_EQ(f.Context().GSuggestions_Keyword[0][0].Suggestion,
              "Try increasing " + link + " in your TITLE</b> tag");
    EXPECT_EQ(cell.Bulb, Suggestion_in_popup_message("Try increasing keyword weight in your TITLE tag", "Keyword0"));
}

TEST(DensityCells, ProminenceAgainstCompetitors)
{
    struct TCase {
        int tag;
        double own, rival; // rival < 0: no competitor
        const char *shown;
        const char *key;
    };
    // Prominence is flagged when it is lower by even 1 point. Equal values pass. 49.96 is
    // displayed rounded to 50 but is still compared unrounded, so it falls under the 50 floor.
    // Body and meta description are never flagged.
    for (const TCase &c : {TCase{2, 60, 61, "60 % ", "TITLEkeyword_prominence_less_than_comp"},
                           TCase{2, 60, 60, "60 %", ""}, TCase{2, 49.96, -1, "50 % ", "TITLEkeyword_prominence_too_low"},
                           TCase{5, 50, -1, "50 %", ""}, TCase{8, 10, -1, "10 %", ""},
                           TCase{10, 40, 41, "40 % ", "body topkeyword_prominence_less_than_comp"},
                           TCase{3, 40, 41, "40 %", ""}}) {
        TSectionFixture f(c.rival >= 0 ? 2 : 1);
        f.Measure(0, 0, c.tag, 10, 1, 1, c.own);
        if (c.rival >= 0)
            f.Measure(1, 0, c.tag, 10, 1, 1, c.rival);
        EXPECT_EQ(Set_Keyword_Prominence(f.Context(), c.tag, 0, 0).Value, QString::fromLatin1(c.shown)) << c.own;
        EXPECT_EQ(f.KeywordKeys(0), c.key[0] ? QStringList{c.key} : QStringList{}) << c.tag << " " << c.own;
    }
    // Without the keyword in the place nothing is compared.
    TSectionFixture f(2);
    f.Measure(1, 0, 2, 10, 1, 1, 90);
    EXPECT_EQ(Set_Keyword_Prominence(f.Context(), 2, 0, 0).Value, "0 %");
}

TEST(DensityTable, HiddenRowsUrlCellsAndOneEntryPerKeyword)
{
    // Each of the four keywords has TITLE 14 against the competitor's 20, so each should get
    // exactly one comparison key.
    TSectionFixture f(2, {"seo", "tools", "audit", "rank"});
    f.Page(0).wsURL = QStringLiteral("http://www.example.com/");
    for (int k = 0; k < 4; ++k) {
        f.Measure(0, k, 2, 10, 1, 14);
        f.Measure(1, k, 2, 10, 1, 20);
    }
    f.Measure(1, 2, 9, 3, 0); // one page has alt texts for keyword 2 only
    // Each probe line comes back as name=value ending in \r\n.
    f.WriteTemplate("Report keywords.txt",
                    Probe({"hiddensection8|0", "hiddensection7|0", "hiddensection7|2", "clean_title8|0",
                           "clean_title0|0", "domain_or_url1_8|0", "title8", "title4", "sectioncountdec", "rowspan",
                           "keywordweight1_0|3", "keywordweight2_0|3", "keywordweight3_0|3", "wordcount1_5|0"}));
    const QString out = Add_Keyword_Density_Analysis(f.Context(), 1, "", "");
    // The URL row 8 is hidden because the user URL has no path. Row 7 is hidden for keywords
    // without alt-text words but shown for keyword 2. The third weight column is empty because
    // there is no third page.
    EXPECT_EQ(out, QStringLiteral("hiddensection8|0=1\r\nhiddensection7|0=1\r\nhiddensection7|2=\r\n"
                                  "clean_title8|0=y\r\nclean_title0|0=y\r\n"
                                  "domain_or_url1_8|0=<a href=\"http://www.example.com/\" target=\"_blank\">/</a>\r\n"
                                  "title8=URL\r\ntitle4=Body top\r\nsectioncountdec=8\r\nrowspan=54\r\n"
                                  "keywordweight1_0|3=14 % \r\nkeywordweight2_0|3=20 % \r\nkeywordweight3_0|3=\r\n"
                                  "wordcount1_5|0=0 \r\n"));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.KeywordKeys(k).count("TITLEkeyword_weight_less_than_comp"), 1) << k;

    // A page with a path shows the URL row with its links instead of the plain title.
    TSectionFixture g(1);
    g.WriteTemplate("Report keywords.txt", Probe({"hiddensection8|0", "clean_title8|0"}));
    EXPECT_EQ(Add_Keyword_Density_Analysis(g.Context(), 0, "", ""), "hiddensection8|0=\r\nclean_title8|0=\r\n");
}

TEST(DensityTable, RowOrderOfSuggestions)
{
    // No measurement for URL, TITLE and BODY gives a missing keyword. The BODY's 150 words are too
    // few, and the other places have no words.
    TSectionFixture f(1);
    f.Measure(0, 0, 8, 150, 0);
    f.Measure(0, 0, 2, 5, 0);
    f.Measure(0, 0, 1, 3, 0);
    // Only the register matters here, so a one-character template is enough.
    f.WriteTemplate("Report keywords.txt", "x");
    Add_Keyword_Density_Analysis(f.Context(), 0, "", "");
    // Keys follow the table's row order rather than tag numbers: TITLE, then BODY, with the URL
    // row last.
    EXPECT_EQ(f.GeneralKeys(), (QStringList{"empty_meta_description", "empty_h1", "need_more_words_in_page",
                                           "empty_bold", "empty_img_alt"}));
    EXPECT_EQ(f.KeywordKeys(0), (QStringList{"no_keyword_in_title", "no_keyword_in_body", "no_keyword_in_url"}));
}

TEST(DensityCharts, ChartDataBarsColoursAndSuggestions)
{
    { // user's 14 against 20: red, scaled to the competitor
        TSectionFixture f(2);
        f.Measure(0, 0, 2, 10, 1, 14);
        f.Measure(1, 0, 2, 10, 1, 20);
        const TChartData chart = GetChartData(f.Context(), 0, 2);
        EXPECT_EQ(chart.Color, "red");
        // Bars get 3 pixels added to the scaled length, so 105 becomes 108 and the competitor's
        // full 150 becomes 153.
        EXPECT_EQ(chart.Width[0], "108"); // 14/20*150 = 105
        EXPECT_EQ(chart.Width[1], "153");
        EXPECT_EQ(chart.Width[2], "");
        EXPECT_EQ(chart.Percent[0], "14\u00A0%"); // spaced as in the tables
        EXPECT_EQ(chart.Suggestion, Weight_Less_Than_Competitor_Text(2));
    }
    { // user's 16 against 20: green, the competitor's bar runs past 153
        TSectionFixture f(2);
        f.Measure(0, 0, 2, 10, 1, 16);
        f.Measure(1, 0, 2, 10, 1, 20);
        const TChartData chart = GetChartData(f.Context(), 0, 2);
        EXPECT_EQ(chart.Color, "green");
        // When the user is green the bars are scaled to the user's 16: 20/16 * 150 = 187.5,
        // rounded to 188, plus 3 gives 191.
        EXPECT_EQ(chart.Width[1], "191");
        EXPECT_TRUE(chart.Suggestion.isEmpty());
    }
    struct TCase {
        int tag;
        quint32 count;
        double own, rival;
        const char *color;
        QString suggestion;
    };
    // Unlike the cell rule, a body of only 10 words is still flagged at 3.5. Bold with no weight
    // anywhere stays green but still suggests the keyword. H2-H6 at 0 against 5 is red with the
    // competitor text.
    for (const TCase &c : {TCase{2, 0, 0, 5, "red", Sugg_Not_Keyword_In_Title()},
                           TCase{3, 1, 1, 5, "green", ""},
                           TCase{7, 0, 0, 0, "green", Sugg_Not_Keyword_In_Bold()},
                           TCase{8, 1, 5, 1, "red",
                                 Sugg_Keyword_Weight_Too_High_In_Body()
                                     + " The keyword makes up 5 % of the words in your body; from 5 % on, search "
                                       "engines may take it for keyword stuffing. Do not use it more often anywhere "
                                       "on the page."},
                           TCase{8, 1, 3.5, 1, "red", Sugg_Keyword_Weight_Quite_High_In_Body()},
                           TCase{8, 1, 3, 1, "green", ""},
                           TCase{10, 0, 0, 5, "red", Sugg_Not_Keyword_In_Page_Top()},
                           TCase{6, 1, 1, 5, "green", ""},
                           TCase{6, 0, 0, 5, "red", Weight_Less_Than_Competitor_Text(6)}}) {
        TSectionFixture f(2);
        f.Measure(0, 0, c.tag, 10, c.count, c.own);
        f.Measure(1, 0, c.tag, 10, 1, c.rival);
        const TChartData chart = GetChartData(f.Context(), 0, c.tag);
        EXPECT_EQ(chart.Color, QString::fromLatin1(c.color)) << c.tag << " " << c.own;
        EXPECT_EQ(chart.Suggestion, c.suggestion) << c.tag << " " << c.own;
    }
    { // no weight anywhere: no scale, no bars
        TSectionFixture f(2);
        f.Measure(0, 0, 9, 10, 0, 0);
        const TChartData chart = GetChartData(f.Context(), 0, 9);
        EXPECT_EQ(chart.Width[0], "");
        EXPECT_EQ(chart.Percent[1], "0\u00A0%");
    }
}

TEST(DensityCharts, OneScaleForAKeywordsChartsSoBarsCompareAcrossRows)
{
    // TITLE 50 % and META description 15.8 %, each the highest of its row.
    TSectionFixture f(2);
    f.Measure(0, 0, 2, 10, 5, 50);
    f.Measure(1, 0, 2, 10, 1, 10);
    f.Measure(0, 0, 3, 19, 3, 15.8);
    f.Measure(1, 0, 3, 19, 1, 5);
    // The scale is the keyword's highest weight over all its rows, here TITLE's 50.
    const double scale = Chart_Group_Scale(f.Context(), 0);
    EXPECT_DOUBLE_EQ(scale, 50);
    // On that scale 50 gives 150 + 3 = 153, 47.4 rounds to 47 + 3 = 50, and 15 + 3 = 18.
    EXPECT_EQ(GetChartData(f.Context(), 0, 2, scale).Width[0], "153");
    EXPECT_EQ(GetChartData(f.Context(), 0, 3, scale).Width[0], "50"); // 15.8/50*150 = 47.4
    EXPECT_EQ(GetChartData(f.Context(), 0, 3, scale).Width[1], "18"); // 5/50*150 = 15
    // On its own scale the shorter row would fill the width as well.
    EXPECT_EQ(GetChartData(f.Context(), 0, 3).Width[0], "153");
}

TEST(DensityCharts, ChartedRowsMessagesAndSkipping)
{
    // Rows are numbered as in the density table: TITLE 0, BODY 5, the URL 8.
    const QByteArray probe = Probe({"message", "rowspan0", "visiblesec0|0", "visiblesec5|0", "visiblesec8|0",
                                    "visibleleftline0|0", "visibleleftline5|0", "title0", "title1", "domain1",
                                    "domain2", "domain3", "chcolor5|0", "sectioncount"});
    { // no competitor: nothing charted, the view asks for one
        TSectionFixture f(1);
        f.Measure(0, 0, 2, 5, 1, 20);
        f.WriteTemplate("Report charts.txt", probe);
        // Passing true returns nothing; passing false returns the explanatory message.
        EXPECT_EQ(Add_Keyword_Density_Charts(f.Context(), 0, "", "", true), "");
        EXPECT_TRUE(Add_Keyword_Density_Charts(f.Context(), 0, "", "", false)
                        .startsWith("message=Compare your site to at least one competitor"));
    }
    { // a competitor, but nobody uses the keyword
        TSectionFixture f(2);
        f.WriteTemplate("Report charts.txt", probe);
        EXPECT_EQ(Add_Keyword_Density_Charts(f.Context(), 1, "", "", true), "");
        EXPECT_TRUE(Add_Keyword_Density_Charts(f.Context(), 1, "", "", false)
                        .startsWith("message=Keyword density comparison charts were not generated"));
    }
    TSectionFixture f(2);
    f.Measure(0, 0, 2, 5, 1, 20); // user has it in TITLE: charted with a competitor
    f.Measure(1, 0, 8, 300, 3, 1); // competitor has it in BODY
    f.Measure(0, 0, 1, 3, 1, 30);  // the URL row is never charted
    f.WriteTemplate("Report charts.txt", probe);
    // TITLE (the user's) and BODY (the competitor's) need charts; the URL row is excluded.
    EXPECT_EQ(CountSectionsWithChartNeeded(f.Context(), 0), 2);
    // BODY is red because only the competitor uses the keyword there. The third domain is empty
    // because there are only two pages.
    EXPECT_EQ(Add_Keyword_Density_Charts(f.Context(), 1, "", "", true),
              "message=\r\nrowspan0=10\r\nvisiblesec0|0=y\r\nvisiblesec5|0=y\r\nvisiblesec8|0=\r\n"
              "visibleleftline0|0=y\r\nvisibleleftline5|0=\r\ntitle0=TITLE\r\ntitle1=\r\n"
              "domain1=www.example.com\r\ndomain2=rival1.example.org\r\ndomain3=\r\nchcolor5|0=red\r\n"
              "sectioncount=8\r\n");
    // The chart suggestions stay out of the register.
    EXPECT_TRUE(f.KeywordKeys(0).isEmpty());
}

} // namespace
