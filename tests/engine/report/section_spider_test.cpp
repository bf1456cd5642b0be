// Spider view and keyword cloud marking (page texts escaped first), the
// suggestions section, and a run of every shipped section template.
#include "engine/report/report_sections.h"
#include "engine/report/section_spider.h"
#include "base/template/simple_template_engine.h"
#include "tests/engine/report/section_fixture_test.h"
#include "engine/report/suggestion_register.h"

#include <QDirIterator>

namespace {

// Short form for keyword k's opening span, so the expected strings follow its markup.
QString Open(int k)
{
    return Keyword_Opening_Span(k);
}

// Marking is case-sensitive: "SEO" is not marked for "seo". After a marked span the next character
// is skipped, so in "seoseo" only the first occurrence is marked. In the "life span" case the
// keyword "span" (index 1) is marked in the text. "class" is never marked, because it occurs only
// inside the span markup added earlier. Empty text or an empty keyword leaves the text unchanged.
TEST(SpiderMarking, MarksEveryOccurrenceCaseSensitively)
{
    struct TCase {
        const char *text;
        QStringList keywords;
        QString expected;
    };
    const QString s = "</span>";
    for (const TCase &c : {
             TCase{"seo tips and seo tools", {"seo"}, Open(0) + "seo" + s + " tips and " + Open(0) + "seo" + s + " tools"},
             TCase{"SEO tips", {"seo"}, "SEO tips"},
             // nothing between two occurrences: the character after a span is skipped
             TCase{"seoseo", {"seo"}, Open(0) + "seo" + s + "seo"},
             TCase{"seo tools", {"seo", "tools"}, Open(0) + "seo" + s + " " + Open(1) + "tools" + s},
             // a later keyword that names markup is not marked inside an earlier span
             TCase{"life span of seo", {"seo", "span", "class"},
                   "life " + Open(1) + "span" + s + " of " + Open(0) + "seo" + s},
             TCase{"", {"seo"}, ""},
             TCase{"text", {""}, "text"},
         }) {
        EXPECT_EQ(Mark_Keywords(QString::fromUtf8(c.text), c.keywords), c.expected) << c.text;
    }
}

// Page text is HTML-escaped before marking, so keywords match in escaped form: "a&b" matches
// "a&amp;b" and "<h1>" matches "&lt;h1&gt;". The script shows as text, and quotes and apostrophes
// become entity references. A page without meta keywords, or a page index past the single page,
// gives an empty string.
TEST(SpiderMarking, PageTextsAreShownAsTextAndKeywordsMatchEscaped)
{
    TSectionFixture f(1, {"a&b", "<h1>", "amp"});
    f.Page(0).wsTitle = QStringLiteral("Use a&b with <h1> tags");
    f.Page(0).wsBody = QStringLiteral("<script>alert(1)</script> <b>bold</b> \"q\" it's");
    f.Page(0).wsMeta_Description = QStringLiteral("Tom & Jerry");
    EXPECT_EQ(Set_Text(f.Context(), 0, svtTitle),
              "Use " + Open(0) + "a&amp;b</span> with " + Open(1) + "&lt;h1&gt;</span> tags");
    EXPECT_EQ(Set_Text(f.Context(), 0, svtBody),
              "&lt;script&gt;alert(1)&lt;/script&gt; &lt;b&gt;bold&lt;/b&gt; &quot;q&quot; it&#39;s");
    // "amp" is never marked inside the reference that stands for "&".
    EXPECT_EQ(Set_Text(f.Context(), 0, svtMetaDescription), "Tom &amp; Jerry");
    EXPECT_EQ(Set_Text(f.Context(), 0, svtMetaKeywords), "");
    EXPECT_EQ(Set_Text(f.Context(), 1, svtTitle), "");
}

// The result depends on the nearest angle bracket before the position. The first "seo" sits inside
// an attribute, after a "<", so it is in a tag. The text after ">" and text with no bracket at all
// are not. Position 1 in "<", which is its end, counts as inside.
TEST(SpiderMarking, IsInTagLooksBackToTheNearestAngleBracket)
{
    const QString text = "<span title=\"seo\">seo</span> seo";
    EXPECT_TRUE(IsInTag(text.indexOf("seo") + 1, text));
    EXPECT_FALSE(IsInTag(text.indexOf(">seo") + 2, text));
    EXPECT_FALSE(IsInTag(text.lastIndexOf("seo") + 1, text));
    EXPECT_FALSE(IsInTag(1, "plain"));
    EXPECT_TRUE(IsInTag(1, "<"));
}

// When the written title has the same length as the measured one, the written form is shown with
// its own case, and keywords are matched through the measured text. When the lengths differ, as
// with "Coffee", the measured text is shown instead.
TEST(SpiderView, TheTitleShowsAsWrittenWithTheKeywordsMarked)
{
    TSectionFixture f(1, {"coffee roasting", "home"});
    f.Page(0).wsTitle = QStringLiteral("coffee roasting at home & <more>\r\n");
    f.Page(0).wsTitle_Written = QStringLiteral("Coffee Roasting at HOME & <More>\r\n");
    EXPECT_EQ(Set_Text(f.Context(), 0, svtTitle),
              Open(0) + "Coffee Roasting</span> at " + Open(1) + "HOME</span> &amp; &lt;More&gt;\r\n");
    // Another length (a letter whose lower case is longer): the measured text.
    f.Page(0).wsTitle_Written = QStringLiteral("Coffee");
    EXPECT_TRUE(Set_Text(f.Context(), 0, svtTitle).startsWith(Open(0) + "coffee roasting</span>"));
}

TEST(SpiderView, ATextThePageLacksSaysNone)
{
    TSectionFixture f(2, {"seo"});
    f.Page(0).wsTitle = QStringLiteral("seo tools");
    f.Page(0).wsMeta_Description = QStringLiteral("\r\n");
    // Pages are numbered from 1 here. Text that is missing or only "\r\n" renders the muted
    // "(none)", while a page that does not exist renders nothing. The output gains a trailing
    // "\r\n".
    f.WriteTemplate("Report spider.txt", "[{$title1}][{$meta_description1}][{$meta_keywords2}][{$title3}]");
    EXPECT_EQ(Add_Search_Spider_View(f.Context(), 1, "", ""),
              "[" + Open(0) + "seo</span> tools][<span class=\"muted\">(none)</span>]"
              "[<span class=\"muted\">(none)</span>][]\r\n"); // no third page: nothing
}

// "Garden" and "garden" are counted together as "garden (2)". The keyword span goes only around
// the visible word, never into the title attribute. Page 2 does not exist and gives an empty
// cloud.
TEST(CloudMarking, KeywordMarkedInTheVisibleWordOnly)
{
    TSectionFixture f(1, {"garden", "women's"});
    f.Page(0).wsBody = QStringLiteral("Garden tools for the garden. Women's gloves, women's boots.");
    const QString cloud = Word_Cloud_Text(f.Context(), 0);
    EXPECT_TRUE(cloud.contains("title=\"garden (2)\">&nbsp;" + Open(0) + "garden</span>&nbsp;</span>")) << qPrintable(cloud);
    EXPECT_TRUE(cloud.contains("&nbsp;" + Open(1) + "women's</span>&nbsp;")) << qPrintable(cloud);
    EXPECT_FALSE(cloud.contains("title=\"" + Open(0)));
    EXPECT_EQ(Word_Cloud_Text(f.Context(), 2), "");
}

// A repeated general key and a repeated keyword key are each counted once, and the blank
// suggestion is not counted, so the general count is 2 and keyword 0 has 2. "keyword_high" is 1
// for two keywords. Keyword text is escaped, so "<h1>" shows as "&lt;h1&gt;". The "has_" flags are
// "y" or empty, and with no suggestions the keyword count still reads 0.
TEST(SuggestionsSection, ListsInRegisterOrderWithCounts)
{
    TSectionFixture f(1, {"seo", "<h1>"});
    TReportContext &c = f.Context();
    QString bulb;
    AddGeneralSuggestion(c, bulb, "introductory", "Intro", "Intro");
    AddGeneralSuggestion(c, bulb, "blank", "", "");
    AddGeneralSuggestion(c, bulb, "need_more_words_in_page", "More words", "More words");
    AddGeneralSuggestion(c, bulb, "introductory", "Again", "Again");
    AddKeywordSuggestion(c, bulb, 0, "Keyword0", "t", "Title!", "", "no_keyword_in_title");
    AddKeywordSuggestion(c, bulb, 0, "Keyword0", "t", "Title again", "", "no_keyword_in_title");
    AddKeywordSuggestion(c, bulb, 0, "Keyword0", "t", "Weight", "TITLE", "keyword_weight_too_low");
    f.WriteTemplate("Report suggestions.txt",
                    "{$has_general_suggestions}|{$general_suggestions_count}|{% for c 1 to $general_suggestions_count %}"
                    "[{$general_suggestion_$c}]{% endfor %}|{$keyword_high}"
                    "{% for k 0 to $keyword_high %}|{$keyword$k}:{$has_keyword_suggestions_$k}:"
                    "{$keyword_suggestions_count_$k}{% for j 1 to $keyword_suggestions_count_$k %}"
                    "[{$keyword_suggestion_$j|$k}]{% endfor %}{% endfor %}");
    EXPECT_EQ(Add_Suggestion_for_improvement(c, 2),
              "y|2|[Intro][More words]|1|seo:y:2[Title!][Weight]|&lt;h1&gt;::0\r\n");

    TSectionFixture empty;
    empty.WriteTemplate("Report suggestions.txt", "[{$has_general_suggestions}][{$general_suggestions_count}]"
                                                  "[{$keyword_suggestions_count_0}]");
    EXPECT_EQ(Add_Suggestion_for_improvement(empty.Context(), 1), "[][][0]\r\n");
}

// Every shipped section template runs against a full result: none is empty
// (an empty fragment means a syntax error), each keeps the anchors and
// image names the bulbs and checks point at, and page text stays text.
TEST(ShippedTemplates, EverySectionRendersWithTwoCompetitors)
{
    TSectionFixture f(3, {"seo", "tools"});
    // Every shipped "Report *.txt" file is copied into the fixture, so each section below renders
    // the real template.
    const QString shipped = QStringLiteral(PW_SHARE_DIR "/Templates");
    QDirIterator it(shipped, {"Report *.txt"});
    while (it.hasNext()) {
        const QString path = it.next();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        f.WriteTemplate(QFileInfo(path).fileName(), in.readAll());
    }
    for (int p = 0; p < 3; ++p) {
        // Every page gets a body with a script element, so the spider view can be checked for
        // escaping on all three pages.
        f.Page(p).wsBody = QStringLiteral("<script>alert('x')</script> seo tools seo tools guide for seo");
        f.Page(p).wsTitle = QStringLiteral("SEO tools");
        for (int k = 0; k < 2; ++k) {
            f.Measure(p, k, 2, 2, 1, 50 - p, 100);
            f.Measure(p, k, 8, 300 + p, 3, 2 + p, 70);
            f.Keyword(p, k).Google_Pos = {{"google.com", true, false, 1, 3, 10}};
        }
    }
    TReportContext &c = f.Context();
    const QString quality = Add_Quality_and_Performance(c, 2, "Quality", "Sub");
    const QString keywords = Add_Keyword_Density_Analysis(c, 2, "Keywords", "");
    const QString charts = Add_Keyword_Density_Charts(c, 2, "Charts", "", true);
    const QString cloud = Add_Word_Cloud_View(c, 2, "", "");
    const QString spider = Add_Search_Spider_View(c, 2, "", "");
    const QString suggestions = Add_Suggestion_for_improvement(c, 2);
    for (const QString *fragment : {&quality, &keywords, &charts, &cloud, &spider, &suggestions})
        EXPECT_FALSE(fragment->trimmed().isEmpty());
    EXPECT_TRUE(quality.contains("id=\"quality\"") && quality.contains("<h2 class=\"pw-title\">Quality</h2>"));
    EXPECT_TRUE(quality.contains("Report_Files/images/bulb.png"));
    EXPECT_TRUE(keywords.contains("id=\"keywords\"") && !keywords.contains("pw-subtitle"));
    EXPECT_TRUE(charts.contains("style=\"width:"));
    EXPECT_TRUE(cloud.contains("class=\"pw-cloud\"") && cloud.contains(Open(0)));
    EXPECT_TRUE(spider.contains("&lt;script&gt;") && !spider.contains("<script>"));
    for (const char *anchor : {"id=\"General\"", "id=\"Keyword0\"", "id=\"Keyword1\""})
        EXPECT_TRUE(suggestions.contains(anchor)) << anchor;
}

} // namespace
