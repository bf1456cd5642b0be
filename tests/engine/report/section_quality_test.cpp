// Quality and performance checks: thresholds, displays, suggestion keys and
// their order, and the section's template variables.
#include "engine/report/report_sections.h"
#include "engine/report/section_quality.h"
#include "engine/report/section_texts.h"
#include "tests/engine/report/section_fixture_test.h"
#include "engine/report/report_snippets.h"

namespace {

struct TCountCase {
    quint32 words;
    bool positive;
    const char *key; // general suggestion raised on the user's page, or ""
};

// Body word count boundary: 199 words is negative and 200 is positive, so 200 is the smallest
// count that passes, and zero falls on the negative side. Both pages get the same count, so the
// competitor's image must match the user's. Only page 0 gets a bulb and raises a general key.
TEST(QualityChecks, BodyWordCountThreshold)
{
    for (const TCountCase &c : {TCountCase{199, false, "need_more_words_in_page"}, TCountCase{200, true, ""},
                                TCountCase{0, false, "need_more_words_in_page"}}) {
        TSectionFixture f(2);
        f.Measure(0, 0, 8, c.words, 0);
        f.Measure(1, 0, 8, c.words, 0);
        const TCheckResult own = Set_Page_Word_Count(f.Context(), 0);
        const TCheckResult rival = Set_Page_Word_Count(f.Context(), 1);
        // The value always reads "N words", with no singular form, so 0 gives "0 words".
        EXPECT_EQ(own.Value, QString::number(c.words) + " words");
        EXPECT_EQ(own.Image, c.positive ? kPositive : kNegative) << c.words;
        EXPECT_EQ(rival.Image, own.Image);
        EXPECT_TRUE(rival.Bulb.isEmpty());
        EXPECT_EQ(own.Bulb.isEmpty(), c.positive);
        // Turns the case's key into the expected list: an empty key expects an empty list, any
        // other key expects a list of exactly that one key.
        EXPECT_EQ(f.GeneralKeys(), c.key[0] ? QStringList{c.key} : QStringList{}) << c.words;
    }
}

// The meta description passes from 10 to 40 words inclusive. Zero words, 1 to 9 words and 41 or
// more words each raise a different key, so an empty description is told apart from a short one.
TEST(QualityChecks, MetaDescriptionWordCountThresholds)
{
    for (const TCountCase &c : {TCountCase{0, false, "empty_meta_description"},
                                TCountCase{1, false, "too_short_meta_description"},
                                TCountCase{9, false, "too_short_meta_description"}, TCountCase{10, true, ""},
                                TCountCase{40, true, ""}, TCountCase{41, false, "too_long_meta_description"}}) {
        TSectionFixture f;
        f.Measure(0, 0, 3, c.words, 0);
        const TCheckResult check = Set_Meta_Description_Word_Count(f.Context(), 0);
        EXPECT_EQ(check.Image, c.positive ? kPositive : kNegative) << c.words;
        EXPECT_EQ(check.Value, QString::number(c.words) + " words");
        EXPECT_EQ(f.GeneralKeys(), c.key[0] ? QStringList{c.key} : QStringList{}) << c.words;
    }
}

// Download time is shown in seconds. 450 ms shows as "0.4", with one decimal. From 5999 ms upward
// only whole seconds are shown, so 5999 reads "5" and 12500 reads "12". 6000 ms is the first
// negative case. A negative time shows "0.0 seconds" and still counts as positive.
TEST(QualityChecks, LoadTimeTexts)
{
    struct TCase {
        qint64 ms;
        const char *shown;
        bool positive;
    };
    for (const TCase &c : {TCase{450, "0.4 seconds", true}, TCase{0, "0.0 seconds", true},
                           TCase{5999, "5 seconds", true}, TCase{6000, "6 seconds", false},
                           TCase{-20, "0.0 seconds", true}, TCase{12500, "12 seconds", false}}) {
        TSectionFixture f(2);
        f.Page(0).iDownload_ms = c.ms;
        f.Page(1).iDownload_ms = c.ms;
        const TCheckResult own = Set_Page_load_Time(f.Context(), 0);
        EXPECT_EQ(own.Value, QString::fromLatin1(c.shown));
        EXPECT_EQ(own.Image, c.positive ? kPositive : kNegative) << c.ms;
        // The competitor is checked too, so the test can show that its slow time adds nothing to
        // the general keys.
        Set_Page_load_Time(f.Context(), 1);
        EXPECT_EQ(f.GeneralKeys(), c.positive ? QStringList{} : QStringList{"too_long_download_time"}) << c.ms;
    }
}

// Each validation result maps to an image, a status text and an address. "Errors" shows "N
// errors", links to the saved address if there is one and otherwise to the validator check built
// from the page's address, and is the only status that raises "validation_errors". "NotChecked"
// adds its detail in parentheses and has no image. "NoAnswer" shows "-" and "NoVerdict" shows
// nothing.
TEST(QualityChecks, ValidationStatuses)
{
    const QString serviceCheck = QStringLiteral(
        "http://validator.w3.org/check?uri=http://www.example.com/shop/seo-tools.html"
        "&charset=(detect+automatically)&doctype=Inline&group=0");
    using R = TValidationResult;
    struct TCase {
        R status;
        const char *savedUrl;
        QString image, shown, address;
        bool raises;
    };
    for (const TCase &c : {
             TCase{{R::Errors, 12}, "", kNegative, "12 errors", serviceCheck, true},
             TCase{{R::Errors, 3}, "file:///tmp/v.html", kNegative, "3 errors", "file:///tmp/v.html", true},
             TCase{{R::Valid}, "", kPositive, "No errors", "", false},
             TCase{{R::PageNotFound}, "", kNegative, "Page not found", "", false},
             TCase{{R::NotChecked}, "", "", "Not checked", serviceCheck, false},
             TCase{{R::NotChecked, 0, "the validator could not be reached: net::ERR_CONNECTION_REFUSED <x>"}, "", "",
                   "Not checked (the validator could not be reached: net::ERR_CONNECTION_REFUSED <x>)", serviceCheck,
                   false},
             TCase{{R::NoAnswer}, "", "", "-", "", false},
             TCase{{R::NoVerdict}, "", "", "", "", false},
         }) {
        TSectionFixture f;
        f.Page(0).Validation = c.status;
        f.Page(0).wsValidation_URL = QString::fromLatin1(c.savedUrl);
        const TValidationCheck check = Set_W3C_Validation_Results(f.Context(), 0);
        EXPECT_EQ(check.Image, c.image) << c.shown.toStdString();
        EXPECT_EQ(check.Status, c.shown);
        // The detail text containing "<x>" shows that the value is the status text HTML-escaped.
        EXPECT_EQ(check.Value, c.shown.toHtmlEscaped()) << "the status is text, shown as text";
        EXPECT_EQ(check.Address, c.address) << c.shown.toStdString();
        EXPECT_EQ(f.GeneralKeys(), c.raises ? QStringList{"validation_errors"} : QStringList{}) << c.shown.toStdString();
    }
}

// A stored count of -1 is shown as "0". A count of zero raises "no_inbound_links" whatever the
// competitor has. Five against the competitor's seven keeps the positive image but still raises
// "too_few_inbound_links", so the key depends on the competitor's count. Equal counts raise
// nothing.
TEST(QualityChecks, InboundAndOutboundLinks)
{
    struct TCase {
        int own, rival;
        const char *shown;
        QString image;
        const char *key;
    };
    for (const TCase &c : {TCase{-1, 0, "0", kNegative, "no_inbound_links"}, TCase{0, 3, "0", kNegative, "no_inbound_links"},
                           TCase{5, 7, "5", kPositive, "too_few_inbound_links"}, TCase{7, 7, "7", kPositive, ""}}) {
        TSectionFixture f(2);
        f.Page(0).iInboundLinks = c.own;
        f.Page(1).iInboundLinks = c.rival;
        const TCheckResult check = Set_Page_inbound_links(f.Context(), 0);
        EXPECT_EQ(check.Value, QString::fromLatin1(c.shown));
        EXPECT_EQ(check.Image, c.image);
        EXPECT_EQ(f.GeneralKeys(), c.key[0] ? QStringList{c.key} : QStringList{}) << c.own;
    }
    { // a local page shows its count and nothing else
        TSectionFixture f;
        // The scheme is written in upper case, and it is still treated as a local page: the count
        // is shown with no image and no key.
        f.Page(0).wsURL = QStringLiteral("FILE:///home/u/page.html");
        f.Page(0).iInboundLinks = -1;
        const TCheckResult check = Set_Page_inbound_links(f.Context(), 0);
        EXPECT_EQ(check.Value, "0");
        EXPECT_TRUE(check.Image.isEmpty());
        EXPECT_TRUE(f.GeneralKeys().isEmpty());
    }
    // Outbound links pass at 50 and fail at 51, which raises "too_many_outbound_links".
    for (int links : {50, 51}) {
        TSectionFixture f;
        f.Page(0).iOutboundLinks = links;
        const TCheckResult check = Set_Page_Link_Count(f.Context(), 0);
        EXPECT_EQ(check.Value, QString::number(links));
        EXPECT_EQ(check.Image, links == 50 ? kPositive : kNegative);
        EXPECT_EQ(f.GeneralKeys(), links == 50 ? QStringList{} : QStringList{"too_many_outbound_links"});
    }
}

TEST(QualityChecks, RankAndSearchPositions)
{
    TSectionFixture f(2);
    f.Page(0).iAlexaRank = 1234;
    EXPECT_EQ(Set_Alexa_Rank(f.Context(), 0),
              "<a href=\"http://www.alexa.com/siteinfo/www.example.com\" target=\"_blank\">1234 </a>");
    // Page 1 has no rank set and shows "N/A " with the trailing space; index 2 is past the
    // fixture's two pages and gives an empty string.
    EXPECT_EQ(Set_Alexa_Rank(f.Context(), 1), "N/A ");
    EXPECT_EQ(Set_Alexa_Rank(f.Context(), 2), "");

    struct TCase {
        TSearchResult result;
        const char *shown;
    };
    // Traced from the cases: a fourth value of 1 with fifth 1 gives a bold "#1", and with fifth 4
    // gives "#4". A fourth value of 2 gives "Page 2, #3", and 3 gives "Error". A false second
    // value reads "Below page 2", and a true third value gives "Error" even for a first place.
    for (const TCase &c : {TCase{{"g", true, false, 1, 1, 10}, "<b>#1</b>"}, TCase{{"g", true, false, 1, 4, 10}, "#4"},
                           TCase{{"g", true, false, 2, 3, 10}, "Page 2, #3"}, TCase{{"g", true, false, 3, 1, 10}, "Error"},
                           TCase{{"g", false, false, 0, 0, 0}, "Below page 2"},
                           TCase{{"g", true, true, 1, 1, 10}, "Error"}})
        EXPECT_EQ(Set_Google_Position(f.Context(), 0, c.result), QString::fromLatin1(c.shown));
    // A local-file page shows "Local file" whatever the result holds.
    f.Page(1).wsURL = QStringLiteral("file:///home/u/x.html");
    EXPECT_EQ(Set_Google_Position(f.Context(), 1, TSearchResult{"g", true, false, 1, 1, 10}), "Local file");
}

// Keyword 1 is absent everywhere, so on page 0 every place checked is negative. Only page 0 raises
// keyword keys, never the competitor. The eight places raise seven keys, in the order the places
// were checked; per the test's name, the H2 to H6 place raises none.
TEST(QualityChecks, KeywordPresenceRaisesForEveryPlaceButH2ToH6)
{
    TSectionFixture f(2, {"seo", "tools"});
    const int tags[] = {2, 3, 5, 6, 10, 8, 7, 9};
    for (int tag : tags) {
        EXPECT_EQ(Set_Keyword_Presence(f.Context(), tag, 1, 0).Image, kNegative);
        EXPECT_TRUE(Set_Keyword_Presence(f.Context(), tag, 1, 1).Bulb.isEmpty());
    }
    EXPECT_EQ(f.KeywordKeys(1), (QStringList{"no_keyword_in_title", "no_keyword_in_meta_desc", "no_keyword_in_h1",
                                            "no_keyword_in_body_top", "no_keyword_in_body", "no_keyword_in_bold",
                                            "no_keyword_in_img_alt"}));
    EXPECT_TRUE(f.KeywordKeys(0).isEmpty());
    // Measuring keyword 0 on page 0 at place 2 makes that place present: the image turns positive
    // and there is no bulb.
    f.Measure(0, 0, 2, 5, 1);
    const TCheckResult present = Set_Keyword_Presence(f.Context(), 2, 0, 0);
    EXPECT_EQ(present.Image, kPositive);
    EXPECT_TRUE(present.Bulb.isEmpty());
    // The bulb points at the keyword's anchor.
    EXPECT_TRUE(Set_Keyword_Presence(f.Context(), 2, 1, 0).Bulb.contains("href='#Keyword1'"));
}

TEST(QualitySection, VariablesAndGeneralSuggestionOrder)
{
    // Page 0 is set to fail load time (9000 ms), validation, inbound links (0) and outbound links
    // (80). It also gets a 50-word meta description and no body words.
    TSectionFixture f(2, {"seo", "tools"});
    f.Page(0).iDownload_ms = 9000;
    f.Page(0).Validation = {TValidationResult::Errors, 4};
    f.Page(0).iInboundLinks = 0;
    f.Page(0).iOutboundLinks = 80;
    f.Measure(0, 0, 3, 50, 0);
    for (int k = 0; k < 2; ++k) {
        f.Keyword(0, k).Google_Pos = {{"google.com", true, false, 1, 2, 10}};
        f.Keyword(0, k).Bing_Pos = {{"bing.com", false, false, 0, 0, 0}, {"bing.co.uk", true, false, 2, 1, 10}};
        f.Keyword(1, k).Google_Pos = {{"google.com", true, false, 1, 1, 10}};
        f.Keyword(1, k).Bing_Pos = {{"bing.com", true, true, 0, 0, 0}};
    }
    // This gives "has_in_title_2|1" the positive image, while the user's own title stays
    // unmeasured.
    f.Measure(1, 1, 2, 4, 1); // the competitor has keyword 1 in its title
    f.WriteTemplate("Report quality.txt",
                    Probe({"keywordcount", "keyword1", "searchenginecount", "searchenginerowcount",
                           "searchenginetitle|1|2", "se_pos1|1|1", "se_pos2|1|1", "se_pos1|1|3", "se_pos2|1|3",
                           "se_pos3|1|1", "has_in_title_2|1", "has_in_h2to6_suggestion|1", "wordcount3",
                           "inbound_links_suggestion", "title", "subtitle", "metadescription1"}));
    // The expected output shows that "keywordcount" is 1 for two keywords and that "keyword1" is
    // "tools", so keywords are numbered from zero. Three distinct engine names give
    // "searchenginecount=3". A page with no result for an engine, or a third page that does not
    // exist, gives an empty value.
    const QString out = Add_Quality_and_Performance(f.Context(), 1, "T", "");
    EXPECT_EQ(out, QStringLiteral("keywordcount=1\r\nkeyword1=tools\r\nsearchenginecount=3\r\nsearchenginerowcount=4\r\n"
                                  "searchenginetitle|1|2=bing.com\r\nse_pos1|1|1=#2\r\nse_pos2|1|1=<b>#1</b>\r\n"
                                  "se_pos1|1|3=Page 2, #1\r\nse_pos2|1|3=\r\nse_pos3|1|1=\r\n"
                                  "has_in_title_2|1=%1\r\nhas_in_h2to6_suggestion|1=\r\nwordcount3=\r\n"
                                  "inbound_links_suggestion=%2\r\ntitle=T\r\nsubtitle=\r\nmetadescription1=50 words\r\n")
                       .arg(kPositive, Suggestion_in_popup_message(Sugg_No_inbound_Links(), "General")));
    // General keys come out in the order the section runs its checks, not the order the test set
    // the failures up: words, meta description, download time, validation, inbound links, outbound
    // links.
    EXPECT_EQ(f.GeneralKeys(), (QStringList{"need_more_words_in_page", "too_long_meta_description",
                                           "too_long_download_time", "validation_errors", "no_inbound_links",
                                           "too_many_outbound_links"}));
}

} // namespace
