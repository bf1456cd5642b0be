// The report's shared helpers: number format, suggestion register, address
// display, snippets, places and guide links.
#include "engine/report/report_context.h"
#include "engine/report/report_addresses.h"
#include "engine/report/report_numbers.h"
#include "engine/report/report_places.h"
#include "engine/report/report_snippets.h"
#include "engine/report/report_text.h"
#include "engine/report/suggestion_register.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<clAnalyse_Result> ResultWithPages(const QStringList &urls, int keywords)
{
    auto result = std::make_unique<clAnalyse_Result>();
    for (int p = 1; p < urls.size(); ++p)
        result->Add_Page();
    for (int p = 0; p < urls.size(); ++p) {
        clPage &page = *result->Page[std::size_t(p)];
        page.wsURL = urls[p];
        for (int k = 1; k < keywords; ++k)
            page.Add_Keyword();
    }
    return result;
}

TReportEnvironment TestEnvironment()
{
    TReportEnvironment environment;
    environment.ApplicationPath = QStringLiteral("/opt/pw/share/");
    environment.WorkingDirectory = QStringLiteral("/tmp/none");
    environment.Year = 2031;
    return environment;
}

} // namespace

TEST(RemoveZero, OneDecimalHalvesAwayFromZeroTrailingZeroDropped)
{
    struct Case {
        double value;
        const char *point;
        const char *comma;
    };
    const Case cases[] = {
        {2.5, "2.5", "2,5"},     {2.96, "3", "3"},         {3.04, "3", "3"},
        {99.96, "100", "100"},   {0.04, "0", "0"},         {0.05, "0.1", "0,1"},
        {12.34, "12.3", "12,3"}, {12.96, "13", "13"},      {2.25, "2.3", "2,3"},
        {0, "0", "0"},           {100, "100", "100"},      {33.333333, "33.3", "33,3"},
        {1234.56, "1235", "1235"}, {-2.5, "-2.5", "-2,5"}, {-0.04, "0", "0"},
        {12345.6, "1.235E+4", "1,235E+4"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Remove_Zero(c.value, QLatin1Char('.')), QLatin1String(c.point)) << c.value;
        EXPECT_EQ(Remove_Zero(c.value, QLatin1Char(',')), QLatin1String(c.comma)) << c.value;
    }
}

TEST(RemoveZero, UsesTheRunsSeparator)
{
    const clAnalyse_Result result;
    TReportEnvironment environment = TestEnvironment();
    environment.DecimalSeparator = QLatin1Char(',');
    const TReportContext context(result, environment);
    EXPECT_EQ(Remove_Zero(context, 4.25), QStringLiteral("4,3"));
}

TEST(SuggestionRegister, GeneralKeepsFirstOfEachKeyAndAlwaysGivesTheBulb)
{
    const clAnalyse_Result result;
    TReportContext context(result, TestEnvironment());
    QString bulb;
    AddGeneralSuggestion(context, bulb, QStringLiteral("need_more_words_in_page"), QStringLiteral("first"),
                         QStringLiteral("tip one"));
    EXPECT_EQ(bulb, Suggestion_in_popup_message(QStringLiteral("tip one"), QStringLiteral("General")));
    AddGeneralSuggestion(context, bulb, QStringLiteral("need_more_words_in_page"), QStringLiteral("second"),
                         QStringLiteral("tip two"));
    EXPECT_EQ(bulb, Suggestion_in_popup_message(QStringLiteral("tip two"), QStringLiteral("General")));
    // Keys are compared with letter case.
    AddGeneralSuggestion(context, bulb, QStringLiteral("NEED_more_words_in_page"), QStringLiteral("third"),
                         QStringLiteral("tip"));

    const TSuggestionList expected{{QStringLiteral("need_more_words_in_page"), QStringLiteral("first")},
                                   {QStringLiteral("NEED_more_words_in_page"), QStringLiteral("third")}};
    EXPECT_EQ(context.GSuggestions_General, expected);
}

TEST(SuggestionRegister, KeywordKeyIsTypeAndTagPerKeyword)
{
    const auto result = ResultWithPages({QStringLiteral("http://a.example/")}, 4);
    TReportContext context(*result, TestEnvironment());
    EXPECT_TRUE(context.GSuggestions_Keyword.isEmpty()); // sized on first use

    QString bulb;
    const QString tip = QStringLiteral("tip");
    AddKeywordSuggestion(context, bulb, 2, QStringLiteral("Keyword2"), tip, QStringLiteral("low in title"),
                         QStringLiteral("TITLE"), QStringLiteral("keyword_weight_too_low"));
    EXPECT_EQ(bulb, Suggestion_in_popup_message(tip, QStringLiteral("Keyword2")));
    AddKeywordSuggestion(context, bulb, 2, QStringLiteral("Keyword2"), tip, QStringLiteral("again"),
                         QStringLiteral("TITLE"), QStringLiteral("keyword_weight_too_low"));
    AddKeywordSuggestion(context, bulb, 2, QStringLiteral("Keyword2"), tip, QStringLiteral("low in H1"),
                         QStringLiteral("H1"), QStringLiteral("keyword_weight_too_low"));
    AddKeywordSuggestion(context, bulb, 0, QStringLiteral("Keyword0"), tip, QStringLiteral("k0"),
                         QString(), QStringLiteral("no_keyword_in_title"));
    // An index beyond the keywords lists nothing but still gives the bulb.
    bulb.clear();
    AddKeywordSuggestion(context, bulb, 7, QStringLiteral("Keyword7"), tip, QStringLiteral("x"), QString(),
                         QStringLiteral("y"));
    EXPECT_FALSE(bulb.isEmpty());

    ASSERT_EQ(context.GSuggestions_Keyword.size(), 4);
    const TSuggestionList k2{{QStringLiteral("TITLEkeyword_weight_too_low"), QStringLiteral("low in title")},
                             {QStringLiteral("H1keyword_weight_too_low"), QStringLiteral("low in H1")}};
    EXPECT_EQ(context.GSuggestions_Keyword[2], k2);
    const TSuggestionList k0{{QStringLiteral("no_keyword_in_title"), QStringLiteral("k0")}};
    EXPECT_EQ(context.GSuggestions_Keyword[0], k0);
    EXPECT_TRUE(context.GSuggestions_Keyword[1].isEmpty());
    EXPECT_TRUE(context.GSuggestions_General.isEmpty());

    context.ClearSuggestions();
    EXPECT_TRUE(context.GSuggestions_Keyword.isEmpty());
}

TEST(Snippets, ExactMarkup)
{
    EXPECT_EQ(Suggestion_in_popup_message(QStringLiteral("Add words."), QStringLiteral("Keyword1")),
              QStringLiteral("<img src=\"Report_Files/images/bulb.png\" width=\"16\" height=\"16\" alt=\"\" "
                             "class=\"bulb\" /> <a class=\"infotip\" href=\"#\" title=\"Add words. <a "
                             "class='more' href='#Keyword1' onclick='ShowSFI(this.href)' >more...</a>\">"
                             "<span>suggestion</span></a>"));
    EXPECT_EQ(Positive_or_negative_image(1),
              QStringLiteral("<img src=\"Report_Files/images/pos.png\" width=\"16\" height=\"16\" "
                             "alt=\"Positive\" class=\"yesno\" />  "));
    EXPECT_EQ(Positive_or_negative_image(0),
              QStringLiteral("<img src=\"Report_Files/images/neg.png\" width=\"16\" height=\"16\" "
                             "alt=\"Negative\" class=\"yesno\" />  "));
    EXPECT_EQ(Link_with_popup_message(QStringLiteral("weight"), QStringLiteral("Explained")),
              QStringLiteral("<a class=\"infotip\" href=\"#\" title=\"Explained\">weight</a>"));
}

TEST(PageAddresses, DisplayOfEachKindOfAddress)
{
    const auto result = ResultWithPages(
        {QStringLiteral("www.shop.example/cat/a?x=1"), QStringLiteral("https://user@comp.example"),
         QStringLiteral("file:///home/u/site/index.html")},
        1);
    const TReportContext context(*result, TestEnvironment());

    EXPECT_EQ(Web_site_address(context, 0), QStringLiteral("http://www.shop.example/cat/a?x=1"));
    EXPECT_EQ(Web_site_address(context, 1), QStringLiteral("https://comp.example"));
    EXPECT_EQ(Web_site_address(context, 2), QStringLiteral("file:///home/u/site/index.html"));
    EXPECT_EQ(Web_site_address(context, 3), QString());

    EXPECT_EQ(Set_Pages_URL(context, 0),
              QStringLiteral("<a href=\"http://www.shop.example/cat/a?x=1\" target=\"_blank\">www.shop.example</a>"));
    EXPECT_EQ(Set_Pages_URL(context, 1),
              QStringLiteral("<a href=\"https://comp.example\" target=\"_blank\">comp.example</a>"));
    EXPECT_EQ(Set_Pages_URL(context, 2), QStringLiteral("<a href=\"file:///home/u/site/index.html\" "
                                                        "target=\"_blank\">home/u/site/index.html</a>"));
    EXPECT_EQ(Set_Pages_URL(context, 3), QString());

    EXPECT_EQ(Set_Domain_name_or_URL(context, 0, 0, false), QStringLiteral("www.shop.example"));
    EXPECT_EQ(Set_Domain_name_or_URL(context, 0, 0, true),
              QStringLiteral("<a href=\"http://www.shop.example\" target=\"_blank\">www.shop.example</a>"));
    EXPECT_EQ(Set_Domain_name_or_URL(context, 1, 0, false), QStringLiteral("/cat/a?x=1"));
    EXPECT_EQ(Set_Domain_name_or_URL(context, 1, 1, false), QStringLiteral("/"));
    EXPECT_EQ(Set_Domain_name_or_URL(context, 1, 1, true),
              QStringLiteral("<a href=\"http://comp.example\" target=\"_blank\">/</a>"));
    EXPECT_EQ(Set_Domain_name_or_URL(context, 0, 2, true), QString());
    EXPECT_EQ(Set_Domain_name_or_URL(context, 1, 2, false), QString());
    EXPECT_EQ(Set_Domain_name_or_URL(context, 2, 0, true), QString());
}

TEST(Places, ReportTagIndexesMapToTheirMeasurements)
{
    const auto result = ResultWithPages({QStringLiteral("a.example"), QStringLiteral("b.example")}, 2);
    const TReportContext context(*result, TestEnvironment());
    const clKeyword &keyword = *result->Page[1]->Keywords[1];
    const clValue *expected[REPORT_TAG_COUNT] = {
        keyword.Domain_name.get(), keyword.URL.get(),    keyword.Title.get(),
        keyword.Meta_Description.get(), keyword.Meta_Keywords.get(), keyword.H1.get(),
        keyword.H2_H6.get(),       keyword.Bolt_Strong.get(), keyword.Body.get(),
        keyword.Img_Alt.get(),     keyword.Keyword_Uses_In_Heigth.get()};
    for (int tag = 0; tag < REPORT_TAG_COUNT; ++tag)
        EXPECT_EQ(Pointer_To_Current_Tag(context, tag, 1, 1), expected[tag]) << tag;
    EXPECT_EQ(Pointer_To_Current_Tag(context, 11, 1, 1), nullptr);
    EXPECT_EQ(Pointer_To_Current_Tag(context, -1, 1, 1), nullptr);
    EXPECT_EQ(Pointer_To_Current_Tag(context, 2, 2, 1), nullptr);
    EXPECT_EQ(Pointer_To_Current_Tag(context, 2, 0, 2), nullptr);

    EXPECT_EQ(Tag_List(7), QStringLiteral("BOLD &amp; STRONG"));
    EXPECT_EQ(Tag_List(10), QStringLiteral("Body top"));
    EXPECT_EQ(Tag_List2(0), QStringLiteral("domain name"));
    EXPECT_EQ(Tag_List2(10), QStringLiteral("body top"));
    EXPECT_EQ(Tag_List(11), QString());
}

TEST(Text, GuideLinksAndEscaping)
{
    const clAnalyse_Result result;
    const TReportContext context(result, TestEnvironment());
    EXPECT_EQ(ProcessTags(context, QStringLiteral("<a href=\"%%seoguide%%#kw\">%%seoguide%%</a> %%SEOGUIDE%%")),
              QStringLiteral("<a href=\"/opt/pw/share/guide/SeoGuide.html#kw\">/opt/pw/share/guide/SeoGuide.html</a>"
                             " %%SEOGUIDE%%"));
    EXPECT_EQ(Html_Escape_Text(QStringLiteral("a&b <h1> \"q\" 'x'")),
              QStringLiteral("a&amp;b &lt;h1&gt; &quot;q&quot; &#39;x&#39;"));
}
