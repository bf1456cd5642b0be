// Reading result pages: each family's expressions, the link filter, the
// next-page address and the recording rules, without any network.
#include <gtest/gtest.h>

#include "engine/search/result_page_reader.h"
#include "engine/search/search_settings.h"
#include "tests/support/result_pages.h"

namespace {

// Decodes the support helper's byte page as UTF-8 so ReadResultPage is given text. Passing an
// empty next argument builds a page without a next-page link, which the second half of the first
// test relies on.
QString page(TSearchEngine engine, const QList<QByteArray> &links, const QByteArray &next)
{
    return QString::fromUtf8(ResultPage(engine, links, next));
}

TEST(ResultPageReader, EachFamilySelectsItsOrganicLinksAndNextPage)
{
    const QList<QByteArray> links = {"https://www.example.org/pricing", "http://other.org/a?b=1"};
    // Every family must read the same two links, in page order, from the markup built for it. The
    // support helper and SearchFamilyRules therefore have to stay in step for each engine.
    for (TSearchEngine engine : {seGoogle, seYahoo, seBing}) {
        const TResultPageReading reading =
            ReadResultPage(page(engine, links, "/search?q=a&amp;first=11"), SearchFamilyRules(engine));
        EXPECT_EQ(reading.Links, QStringList({QStringLiteral("https://www.example.org/pricing"),
                                               QStringLiteral("http://other.org/a?b=1")}))
            << SearchEngineName(engine).toStdString();
        EXPECT_TRUE(reading.HasNextPage);
        EXPECT_EQ(NextPageAddress(QStringLiteral("https://host.test/search?q=a"), reading),
                  QStringLiteral("https://host.test/search?q=a&first=11"));

        const TResultPageReading last = ReadResultPage(page(engine, links, ""), SearchFamilyRules(engine));
        EXPECT_FALSE(last.HasNextPage);
        // With no next-page node, NextPageAddress returns an empty string rather than the current
        // address.
        EXPECT_TRUE(NextPageAddress(QStringLiteral("https://host.test/search?q=a"), last).isEmpty());
    }
}

TEST(ResultPageReader, GoogleLinkFilterTakesTheAddressOutOfRedirectLinks)
{
    const QString markup = QStringLiteral(
        "<div class=\"g\"><h3 class=\"r\"><a href=\"/url?q=https://example.org/&amp;sa=U\">a</a></h3></div>"
        "<div class=\"g\"><h3 class=\"r\"><a href=\"https://direct.org/page\">b</a></h3></div>"
        "<div class=\"g\"><h3 class=\"r\"><a href=\"/URL?Q=http://caps.org/x&amp;y\">c</a></h3></div>"
        "<div class=\"g\"><h3 class=\"r\"><a href=\"/url?q=http://no-amp.org/\">d</a></h3></div>");
    const TResultPageReading reading = ReadResultPage(markup, SearchFamilyRules(seGoogle));
    EXPECT_EQ(reading.Links, QStringList({QStringLiteral("https://example.org/"), QStringLiteral("https://direct.org/page"),
                                          QStringLiteral("http://caps.org/x"), QStringLiteral("/url?q=http://no-amp.org/")}));
}

TEST(ResultPageReader, RealWorldMarkupLosesNoResult)
{
    // A bare "&" before the results, a link whose href follows a valueless
    // attribute, a host with a non-ASCII letter under a utf-8 declaration,
    // and a next-page link with bare and encoded "&".
    const QString markup = QStringLiteral(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "<div id=\"web\"><p>&copy 2023 Customize & Buy</p><ol>"
        "<li><h3><a data-nolog href=\"https://one.org/\">One</a></h3></li>"
        "<li><h3><a href=\"https://caf\u00e9-berlin.de/b\u00fccher\">Caf\u00e9</a></h3></li>"
        "<li><h3><a href=\"https://three.org/?a=1&b=2\" referrerpolicy>Three &mdash; x</a></h3></li>"
        "</ol></div><a class=\"next\" href=\"/search?p=fellow&page=2&amp;b=11&amp;amp;x\">Next</a>");
    // The Yahoo family's rules must not be thrown off by the stray bare "&" and "&copy" that come
    // before the result list.
    const TResultPageReading reading = ReadResultPage(markup, SearchFamilyRules(seYahoo));
    // The valueless attributes data-nolog and referrerpolicy do not hide href. The non-ASCII host
    // comes back as written, and the bare "&" inside the query survives.
    EXPECT_EQ(reading.Links, QStringList({QStringLiteral("https://one.org/"),
                                          QStringLiteral("https://caf\u00e9-berlin.de/b\u00fccher"),
                                          QStringLiteral("https://three.org/?a=1&b=2")}));
    // Entities are decoded exactly once: "&amp;" becomes "&", "&amp;amp;" becomes "&amp;", and the
    // bare "&" after fellow is left alone.
    EXPECT_EQ(reading.NextPageHref, QStringLiteral("/search?p=fellow&page=2&b=11&amp;x"));
}

// A NUL byte early in a saved result page costs no result after it.
TEST(ResultPageReader, ANulCharacterLosesNoResult)
{
    const QList<QByteArray> links = {"https://www.example.org/pricing", "http://other.org/a?b=1"};
    for (TSearchEngine engine : {seGoogle, seYahoo, seBing}) {
        const QString markup = page(engine, links, "");
        // A NUL is inserted just after the first '>' of the generated page, ahead of every result.
        // Both links must still come back.
        const QString withNul = markup.left(markup.indexOf(u'>') + 1) + QChar(0) + markup.mid(markup.indexOf(u'>') + 1);
        EXPECT_EQ(ReadResultPage(withNul, SearchFamilyRules(engine)).Links.size(), 2) << SearchEngineName(engine).toStdString();
    }
}

TEST(ResultPageReader, ChangedMarkupOrNoHtmlYieldsNoResults)
{
    // PDF-like bytes, JSON, markup whose classes no family's expressions know, and an empty
    // string. None of them may yield links or a next page for any family.
    for (const QString &text : {QStringLiteral("%PDF-1.4 binary junk \x01\x02"), QStringLiteral("{\"json\": true}"),
                                QStringLiteral("<html><body><div class=\"result\"><a href=\"http://x.org\">x</a></div>"),
                                QString()}) {
        for (TSearchEngine engine : {seGoogle, seYahoo, seBing}) {
            const TResultPageReading reading = ReadResultPage(text, SearchFamilyRules(engine));
            EXPECT_TRUE(reading.Links.isEmpty());
            EXPECT_FALSE(reading.HasNextPage);
        }
    }
}

TEST(ResultPageReader, NextPageNodeWithoutAnAddressIsNoNextPage)
{
    const TResultPageReading reading =
        ReadResultPage(QStringLiteral("<div id=\"web\"></div><a class=\"next\">Next</a>"), SearchFamilyRules(seYahoo));
    // HasNextPage only reports that the node exists. Because the node has no href, the address
    // built from it is empty, so callers must test that address and not just the flag.
    EXPECT_TRUE(reading.HasNextPage);
    EXPECT_TRUE(NextPageAddress(QStringLiteral("https://y.test/search?p=a"), reading).isEmpty());
}

TEST(RecordResultLinks, FirstPlaceOfTheSiteCountsAndOnlyTheHostMatters)
{
    const QStringList links = {
        QStringLiteral("http://a.org/"),        QStringLiteral("http://b.org/"),
        QStringLiteral("https://www.example.org/pricing"), QStringLiteral("http://shop.example.org/"),
        QStringLiteral("http://c.org/"),        QStringLiteral("http://d.org/"),
        QStringLiteral("http://example.org/again"),
    };
    // The addresses mix a bare host with a path, a full URL, a host that only page 2 holds, and a
    // local file that never matches a web link.
    const QStringList addresses = {QStringLiteral("example.org/about"), QStringLiteral("http://shop.example.org"),
                                   QStringLiteral("nowhere.org"), QStringLiteral("file:///home/u/x.html")};
    TSearchResultArray results(addresses.size());
    RecordResultLinks(links, 1, addresses, results);
    EXPECT_TRUE(results[0].Found);
    EXPECT_EQ(results[0].Pos, 3);
    EXPECT_EQ(results[0].Page, 1);
    EXPECT_EQ(results[0].PageSize, 7);
    EXPECT_TRUE(results[1].Found);
    EXPECT_EQ(results[1].Pos, 4);
    EXPECT_FALSE(results[2].Found);
    EXPECT_FALSE(results[3].Found);

    // A later page changes only what is still missing.
    RecordResultLinks({QStringLiteral("http://x.org/"), QStringLiteral("http://y.org/"), QStringLiteral("http://z.org/"),
                       QStringLiteral("http://www.nowhere.org/"), QStringLiteral("http://example.org/")},
                      2, addresses, results);
    // example.org's entry from page 1 is not overwritten by its place 5 on page 2.
    EXPECT_EQ(results[0].Page, 1);
    EXPECT_EQ(results[0].Pos, 3);
    EXPECT_TRUE(results[2].Found);
    EXPECT_EQ(results[2].Page, 2);
    EXPECT_EQ(results[2].Pos, 4);
    EXPECT_EQ(results[2].PageSize, 5);
    // OverallPosition is (Page - 1) * PageSize + Pos: (2 - 1) * 5 + 4 = 9.
    EXPECT_EQ(results[2].OverallPosition(), 9);
}

TEST(SearchAddressTemplate, FamiliesHostsAndMarkets)
{
    TSearchSettings settings;
    settings.GoogleEncryptedHost = QStringLiteral("encrypted.test");
    settings.BingHost = QStringLiteral("bing.test:8080");
    // Only the exact lower-case "google.com" is sent to settings.GoogleEncryptedHost. The %s marks
    // where the keyword goes.
    EXPECT_EQ(SearchAddressTemplate(seGoogle, QStringLiteral("google.com"), QString(), settings),
              QStringLiteral("https://encrypted.test/search?output=search&sclient=psy-ab&q=%s&btnG="));
    // "Google.com" differs in case, so it is used as its own host.
    EXPECT_EQ(SearchAddressTemplate(seGoogle, QStringLiteral("Google.com"), QString(), settings),
              QStringLiteral("https://Google.com/search?output=search&sclient=psy-ab&q=%s&btnG="));
    // Another Google domain keeps its own host, and the Google family ignores the market "x".
    EXPECT_EQ(SearchAddressTemplate(seGoogle, QStringLiteral("google.de"), QStringLiteral("x"), settings),
              QStringLiteral("https://google.de/search?output=search&sclient=psy-ab&q=%s&btnG="));
    // The Yahoo family uses the given domain as the host, over https.
    EXPECT_EQ(SearchAddressTemplate(seYahoo, QStringLiteral("de.search.yahoo.com"), QString(), settings),
              QStringLiteral("https://de.search.yahoo.com/search;_ylt=Qm7TzpWk2RnVb8LcYe5HuJf3XsGd?p=%s&toggle=1"
                             "&cop=mss&ei=UTF-8&fr=yfp-t-701"));
    // Every Bing domain is sent over http to settings.BingHost. A non-empty market adds "&setmkt="
    // and that market; an empty one adds nothing.
    EXPECT_EQ(SearchAddressTemplate(seBing, QStringLiteral("bing.de"), QStringLiteral("de-DE"), settings),
              QStringLiteral("http://bing.test:8080/search?q=%s&go=&qs=ns&form=QBLH&setmkt=de-DE"));
    EXPECT_EQ(SearchAddressTemplate(seBing, QStringLiteral("bing.com"), QString(), settings),
              QStringLiteral("http://bing.test:8080/search?q=%s&go=&qs=ns&form=QBLH"));
}

} // namespace
