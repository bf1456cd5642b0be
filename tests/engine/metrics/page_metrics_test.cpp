#include <gtest/gtest.h>

#include "engine/metrics/page_metrics.h"

namespace {

struct Measured {
    quint32 words, count;
    double weight, prominence;
};

Measured measure(const TPageSnapshot &snapshot, const QString &address, const QString &keyword, TTagType tag)
{
    clPage page;
    page.setURL(address);
    Analyse_Page_Content(page, snapshot, keyword, u"#FF0000"_qs, tag, 0);
    const clValue &v = *page.Keywords[0]->Value(tag);
    EXPECT_EQ(v.Tag(), tag);
    return {v.Word_Count(), v.Keyword_count(), v.Keyword_frequency(), v.Keyword_Prominence()};
}

} // namespace

TEST(PageMetrics, WorkedExampleOfTheAddressPlaces)
{
    const QString address = u"http://www.my-seo-site.example/seo-tools/index.html"_qs;
    EXPECT_EQ(Get_Domain_Name(address), u"www my seo site example"_qs);
    EXPECT_EQ(Place_Text({}, address, tttURL), u" seo tools index html"_qs);

    const Measured domain = measure({}, address, u"seo tools"_qs, tttDomain);
    EXPECT_EQ(domain.words, 5u);
    EXPECT_EQ(domain.count, 0u);
    EXPECT_EQ(domain.weight, 0.0);
    EXPECT_EQ(domain.prominence, 0.0);

    const Measured path = measure({}, address, u"seo tools"_qs, tttURL);
    EXPECT_EQ(path.words, 4u);
    EXPECT_EQ(path.count, 1u);
    EXPECT_DOUBLE_EQ(path.weight, 50.0);
    EXPECT_DOUBLE_EQ(path.prominence, 75.0);

    // The domain place ignores spaces, so a keyword spanning labels is found there.
    EXPECT_EQ(measure({}, u"http://seo-tools.example"_qs, u"seo tools"_qs, tttDomain).count, 1u);
    // Address texts keep their case: a capitalised address does not match.
    EXPECT_EQ(measure({}, u"http://example.org/SEO-Tools"_qs, u"seo"_qs, tttURL).count, 0u);
}

TEST(PageMetrics, PlaceTextsAndStoredPageTexts)
{
    TPageSnapshot snapshot;
    snapshot.Title = {u"Best SEO Tools"_qs};
    snapshot.Headings[0] = {u"Main"_qs};
    snapshot.Headings[1] = {u"Two a"_qs, u"Two b"_qs};
    snapshot.Headings[5] = {u"Six"_qs};
    snapshot.Bold = {u"B"_qs};
    snapshot.Strong = {u"Strong"_qs};
    snapshot.Body = {u"Hello World"_qs};
    snapshot.ImgAlt = {u"Logo"_qs, QString()};
    snapshot.ImgAltInA = {u"Home"_qs};

    EXPECT_EQ(Place_Text(snapshot, {}, tttTitle), u"best seo tools\r\n"_qs);
    EXPECT_EQ(Place_Text(snapshot, {}, tttH2H6), u"\r\ntwo a\r\ntwo b\r\n\r\n\r\n\r\n\r\nsix\r\n"_qs);
    EXPECT_EQ(Place_Text(snapshot, {}, tttBold), u"b\r\n\r\nstrong\r\n"_qs);
    EXPECT_EQ(Place_Text(snapshot, {}, tttImgAlt), u"logo\r\n\r\n"_qs);
    EXPECT_EQ(Place_Text(snapshot, {}, tttMetaDescription), QString());
    EXPECT_EQ(Place_Text(snapshot, {}, tttBodyTop), u"hello world "_qs);

    clPage page;
    page.setURL(u"http://example.org/"_qs);
    for (int tag = tttNone; tag <= tttBodyTop; ++tag)
        Analyse_Page_Content(page, snapshot, u"seo"_qs, u"#00FF00"_qs, TTagType(tag), 0);
    EXPECT_EQ(page.Title(), u"best seo tools\r\n"_qs);
    EXPECT_EQ(page.Body(), u"hello world\r\n"_qs);
    EXPECT_TRUE(page.Meta_Description().isEmpty());
    EXPECT_EQ(page.Keywords[0]->Keyword(), u"seo"_qs);
    EXPECT_EQ(page.Keywords[0]->Color(), u"#00FF00"_qs);
    const clValue &description = *page.Keywords[0]->Meta_Description;
    EXPECT_EQ(description.Word_Count(), 0u);
    EXPECT_EQ(description.Keyword_Prominence(), 0.0);
}

TEST(PageMetrics, WeightAndProminence)
{
    TPageSnapshot snapshot;
    snapshot.Body = {u"a a a"_qs};
    const Measured overlap = measure(snapshot, {}, u"a a"_qs, tttBody);
    EXPECT_EQ(overlap.count, 2u);
    EXPECT_NEAR(overlap.weight, 133.333, 0.001); // not capped
    EXPECT_DOUBLE_EQ(overlap.prominence, 200.0 / 3); // the first occurrence ends in word 2

    snapshot.Body = {u"Visit Seoul for seo"_qs};
    const Measured inWord = measure(snapshot, {}, u"seo"_qs, tttBody);
    EXPECT_EQ(inWord.count, 2u); // "seo" inside "seoul" counts
    EXPECT_DOUBLE_EQ(inWord.prominence, 75.0);

    QString body;
    for (int i = 1; i <= 250; ++i)
        body += QStringLiteral("w%1 ").arg(i);
    snapshot.Body = {body + u"last"_qs};
    const Measured top = measure(snapshot, {}, u"last"_qs, tttBodyTop);
    EXPECT_EQ(top.words, 100u);
    EXPECT_EQ(top.count, 0u);
    const Measured end = measure(snapshot, {}, u"last"_qs, tttBody);
    EXPECT_DOUBLE_EQ(end.prominence, 100.0 / 251);
}

TEST(PageMetrics, OutboundLinksAndLoadTime)
{
    TPageSnapshot web;
    web.LocationHost = u"example.org"_qs;
    web.LinkHosts = {u"example.org"_qs, u"other.net"_qs, QString() /* mailto: */, u"www.example.org"_qs};
    EXPECT_EQ(Count_Outbound_Links(web), 3);
    TPageSnapshot local;
    local.LinkHosts = {QString(), QString(), u"example.org"_qs};
    EXPECT_EQ(Count_Outbound_Links(local), 1);

    struct Case { qint64 begin, end; const char *text; };
    for (const Case &c : {Case{0, 1000, "1"}, Case{0, 1999, "1"}, Case{0, 950, "0.9"}, Case{0, 40, "0.0"},
                          Case{500, 100, "0.0"}, Case{0, 12345, "12"}})
        EXPECT_EQ(Download_Time(c.begin, c.end), QString::fromLatin1(c.text)) << c.end - c.begin;
}

TEST(PageSnapshot, ReadsTheScriptAnswerAndToleratesGarbage)
{
    const TPageSnapshot page = PageSnapshotFromJson(R"({"locationHost":"example.org",
        "title":["T"],"metaDescription":["d"],"headings":[["h1"],[],[],[],[],["h6"]],
        "body":["B"],"imgAlt":["",""],"linkHosts":["x.net"]})");
    EXPECT_EQ(page.LocationHost, u"example.org"_qs);
    EXPECT_EQ(page.Title, QStringList{u"T"_qs});
    EXPECT_EQ(page.Headings[5], QStringList{u"h6"_qs});
    EXPECT_EQ(page.ImgAlt.size(), 2);
    EXPECT_TRUE(page.Strong.isEmpty());

    const TPageSnapshot empty = PageSnapshotFromJson("not json");
    EXPECT_TRUE(empty.Body.isEmpty());
    EXPECT_EQ(Place_Text(empty, u"http://x.org/"_qs, tttBody), QString());
}
