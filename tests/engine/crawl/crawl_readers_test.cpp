// The crawl's readers of outside input: the address normal form and scope,
// sitemaps (plain, gzip, bombs, indexes), robots.txt's crawler directives and
// a page read into its record.
#include <gtest/gtest.h>

#include <QHash>

#include "engine/crawl/crawl_address.h"
#include "engine/crawl/page_reader.h"
#include "engine/crawl/robots_directives.h"
#include "engine/crawl/sitemap_reader.h"
#include "tests/engine/crawl/gzip_bytes.h"

namespace {

TEST(CrawlAddress, NormalFormMakesOneSpellingPerResource)
{
    const QList<QPair<QString, QString>> cases = {
        {u"HTTP://Example.COM"_qs, u"http://example.com/"_qs},
        {u"http://example.com:80/a#part"_qs, u"http://example.com/a"_qs},
        {u"https://example.com:443/a?q=1#x"_qs, u"https://example.com/a?q=1"_qs},
        {u"http://example.com:8080/"_qs, u"http://example.com:8080/"_qs},
        {u"http://example.com/%7euser/%41b"_qs, u"http://example.com/~user/Ab"_qs},
        {u"http://example.com/a%2fb%3f"_qs, u"http://example.com/a%2Fb%3F"_qs},
        {u"http://example.com/a/./b/../c"_qs, u"http://example.com/a/c"_qs},
        {u"http://example.com/a b"_qs, u"http://example.com/a%20b"_qs},
        {u"http://user:secret@example.com/"_qs, u"http://example.com/"_qs},
        {u"javascript:alert(1)"_qs, QString()},
        {u"file:///etc/passwd"_qs, QString()},
        {u"mailto:a@example.com"_qs, QString()},
        {u"http:///nohost"_qs, QString()},
        {u"http://example.com/"_qs + QString(kMaxCrawlAddressLength, u'a'), QString()},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(Normalize_Crawl_Url(input), expected) << input.left(80).toStdString();
    EXPECT_EQ(Resolve_Crawl_Link(QUrl(u"http://example.com/dir/page"_qs), u"../other#top"_qs), u"http://example.com/other"_qs);
    EXPECT_EQ(Resolve_Crawl_Link(QUrl(u"http://example.com/dir/"_qs), u"  sub  "_qs), u"http://example.com/dir/sub"_qs);
    EXPECT_TRUE(Resolve_Crawl_Link(QUrl(u"http://example.com/"_qs), u"javascript:void(0)"_qs).isEmpty());
}

TEST(CrawlAddress, ScopeKinds)
{
    const TScopeTest host(TCrawlScope::Host, u"http://www.example.com/shop/start"_qs);
    EXPECT_TRUE(host.Contains(u"http://www.example.com/other"_qs));
    EXPECT_FALSE(host.Contains(u"https://www.example.com/other"_qs));
    EXPECT_FALSE(host.Contains(u"http://www.example.com:8080/"_qs));
    EXPECT_FALSE(host.Contains(u"http://www.example.com.evil.test/"_qs));

    const TScopeTest domain(TCrawlScope::Domain, u"http://www.example.com/"_qs);
    EXPECT_TRUE(domain.Contains(u"https://blog.example.com/x"_qs));
    EXPECT_TRUE(domain.Contains(u"http://example.com/"_qs));
    EXPECT_FALSE(domain.Contains(u"http://notexample.com/"_qs));

    const TScopeTest prefix(TCrawlScope::Prefix, u"http://example.com/shop/start"_qs);
    EXPECT_TRUE(prefix.Contains(u"http://example.com/shop/item"_qs));
    EXPECT_FALSE(prefix.Contains(u"http://example.com/shopping"_qs));
    EXPECT_FALSE(prefix.Contains(u"http://example.com/"_qs));
}

TEST(SitemapReader, ReadsUrlsetsAndIndexes)
{
    const TSitemapDocument set = Read_Sitemap(
        "<?xml version=\"1.0\"?><!-- <loc>http://x/comment</loc> -->"
        "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
        "<url><loc> http://example.com/a?x=1&amp;y=2 </loc></url>"
        "<url><loc><![CDATA[http://example.com/b<c]]></loc></url>"
        "<url><sm:loc>http://example.com/&#x63;</sm:loc></url></urlset>");
    EXPECT_FALSE(set.Index);
    EXPECT_EQ(set.Entries, (QStringList{u"http://example.com/a?x=1&y=2"_qs, u"http://example.com/b<c"_qs, u"http://example.com/c"_qs}));

    const TSitemapDocument index = Read_Sitemap("<sitemapindex><sitemap><loc>http://e/s1.xml</loc></sitemap></sitemapindex>");
    EXPECT_TRUE(index.Index);
    EXPECT_EQ(index.Entries, QStringList{u"http://e/s1.xml"_qs});

    QByteArray many = "<urlset>";
    for (int i = 0; i < kMaxSitemapEntries + 5; ++i)
        many += "<url><loc>http://e/" + QByteArray::number(i) + "</loc></url>";
    const TSitemapDocument bounded = Read_Sitemap(many + "</urlset>");
    EXPECT_EQ(bounded.Entries.size(), kMaxSitemapEntries);
    EXPECT_TRUE(bounded.Cut);

    // Unfinished markup ends the reading, never the reader.
    EXPECT_EQ(Read_Sitemap("<urlset><url><loc>http://e/a").Entries.size(), 0);
}

TEST(SitemapReader, GzipIsInflatedWithinItsBound)
{
    const QByteArray xml = "<urlset><url><loc>http://e/a</loc></url></urlset>";
    QByteArray document;
    QString error;
    ASSERT_TRUE(Sitemap_Document(Gzip_Bytes(xml), 1000, document, error));
    EXPECT_EQ(document, xml);

    // A bomb: 20 MB of zeros in a few KB, read with a 1 MB bound.
    const QByteArray bomb = Gzip_Bytes(QByteArray(20 * 1024 * 1024, '\0'));
    EXPECT_LT(bomb.size(), 100 * 1024);
    EXPECT_FALSE(Sitemap_Document(bomb, 1024 * 1024, document, error));
    EXPECT_TRUE(error.contains(u"inflates"));
    EXPECT_TRUE(document.isEmpty());

    EXPECT_FALSE(Sitemap_Document(Gzip_Bytes(xml).left(20), 1000, document, error));
    EXPECT_FALSE(Sitemap_Document(QByteArray(2000, 'x'), 1000, document, error));
}

TEST(RobotsDirectives, SitemapsAndTheCrawlDelayOfOurGroup)
{
    const QByteArray robots = "User-agent: *\nCrawl-delay: 2\nDisallow: /x\n\n"
                              "User-agent: Other\nUser-agent: Pagewright\nCrawl-delay: 0.5\n"
                              "Sitemap: http://e/a.xml # comment\nsitemap:http://e/b.xml\n";
    const TRobotsDirectives ours = Read_Robots_Directives(robots, u"pagewright"_qs);
    EXPECT_EQ(ours.CrawlDelayMs, 500);
    EXPECT_EQ(ours.Sitemaps, (QStringList{u"http://e/a.xml"_qs, u"http://e/b.xml"_qs}));
    EXPECT_EQ(Read_Robots_Directives(robots, u"somebot"_qs).CrawlDelayMs, 2000);
    // A hostile delay is bounded.
    EXPECT_EQ(Read_Robots_Directives("User-agent: *\nCrawl-delay: 1e12\n", u"pagewright"_qs).CrawlDelayMs, 60000);
}

// An address book over a plain list, scoped to one host.
class TListAddressBook : public ICrawlAddressBook {
public:
    TAddressId Intern(const QString &url, TAddressKind kind) override
    {
        if (!Ids.contains(url)) {
            Ids.insert(url, TAddressId(Urls.size()));
            Urls.append(url);
            Kinds.append(kind);
        }
        return Ids.value(url);
    }
    bool InScope(const QString &url) const override { return url.startsWith(u"http://site.test/"); }

    QHash<QString, TAddressId> Ids;
    QStringList Urls;
    QList<TAddressKind> Kinds;
};

TEST(PageReader, ReadsTheRecordsPartsFromOneParse)
{
    const QByteArray html = R"html(<!DOCTYPE html><html lang="de"><head>
<title> Erste  Seite </title><title>Second</title>
<meta name="description" content=" About us ">
<meta name="robots" content="noindex">
<link rel="canonical" href="/canonical">
<link rel="alternate" hreflang="en" href="http://site.test/en/">
<script type="application/ld+json">{"@type":"Thing"}</script>
</head><body>
<h1>Main &amp; more</h1><h3>Skipped</h3>
<p>Some words here for the text. <a href="/a#x">First link</a> and <a href="/b" rel="nofollow">second</a>.</p>
<a href="http://other.test/">away</a><a href="javascript:void(0)">js</a><a name="anchor">none</a>
<area href="/area" alt="Area">
<img src="/i.png"><img src="/j.png" alt="">
<form action="http://site.test/post" method="POST"></form>
<script>var hidden = "not text";</script>
</body></html>)html";
    TFetchedPage fetched{QUrl(u"http://site.test/page"_qs),
                         {{"Content-Type", "text/html; charset=utf-8"}, {"X-Robots-Tag", "otherbot: nofollow"},
                          {"Link", "<http://site.test/header-canonical>; rel=\"canonical\""}},
                         html,
                         {}};
    TCrawledPage page;
    TListAddressBook book;
    EXPECT_TRUE(Read_Crawled_Page(fetched, page, book).isEmpty());

    EXPECT_EQ(page.Titles, (QStringList{u"Erste Seite"_qs, u"Second"_qs}));
    EXPECT_EQ(page.Descriptions, QStringList{u"About us"_qs});
    EXPECT_EQ(page.H1s, QStringList{u"Main & more"_qs});
    EXPECT_EQ(page.HeadingLevels, (QList<quint8>{1, 3}));
    EXPECT_EQ(page.HtmlLang, u"de"_qs);
    EXPECT_TRUE(page.MetaNoindex);
    EXPECT_FALSE(page.MetaNofollow);
    EXPECT_FALSE(page.HeaderNofollow); // addressed to another crawler

    ASSERT_EQ(page.Canonicals.size(), 2);
    EXPECT_TRUE(page.Canonicals[0].Relative);
    EXPECT_EQ(book.Urls[page.Canonicals[0].Target], u"http://site.test/canonical"_qs);
    EXPECT_TRUE(page.Canonicals[1].FromHeader);
    ASSERT_EQ(page.Alternates.size(), 1);
    EXPECT_EQ(page.Alternates[0].Hreflang, u"en"_qs);

    // <a href> and <area href>; mailto and javascript are no links to crawl.
    ASSERT_EQ(page.Links.size(), 4);
    EXPECT_EQ(book.Urls[page.Links[0].Target], u"http://site.test/a"_qs);
    EXPECT_EQ(page.Links[0].Anchor, u"First link"_qs);
    EXPECT_TRUE(page.Links[0].Internal);
    EXPECT_TRUE(page.Links[1].Nofollow);
    EXPECT_FALSE(page.Links[2].Internal);
    EXPECT_EQ(book.Kinds[page.Links[2].Target], TAddressKind::External);
    EXPECT_EQ(page.Links[3].Anchor, u"Area"_qs);

    ASSERT_EQ(page.Images.size(), 2);
    EXPECT_FALSE(page.Images[0].AltPresent);
    EXPECT_TRUE(page.Images[1].AltPresent);
    ASSERT_EQ(page.Forms.size(), 1);
    EXPECT_EQ(page.Forms[0].Method, u"post"_qs);

    // Script text is not visible text.
    EXPECT_GT(page.WordCount, 5);
    EXPECT_LT(page.WordCount, 30);
    EXPECT_NE(page.ContentFingerprint, 0u);

    // The technical checks ran over the same document.
    ASSERT_TRUE(page.Audits.Measured);
    EXPECT_EQ(page.Audits[TAuditId::ImageAlt].Verdict, TAuditVerdict::Fail);
    EXPECT_EQ(page.Audits[TAuditId::Indexable].Verdict, TAuditVerdict::Fail);
}

TEST(PageReader, HostilePagesAreBounded)
{
    QByteArray html = "<html><body>";
    html += "<a href=\"/" + QByteArray(100 * 1024, 'a') + "\">endless</a>";
    for (int i = 0; i < kMaxPageLinks + 100; ++i)
        html += "<a href=\"/p" + QByteArray::number(i) + "\">x</a>";
    // Deep nesting must not recurse.
    html += QByteArray(50000, '<').replace("<", "<div><a href=/n>");
    TFetchedPage fetched{QUrl(u"http://site.test/"_qs), {{"Content-Type", "text/html"}}, html, {}};
    TCrawledPage page;
    TListAddressBook book;
    const QStringList cuts = Read_Crawled_Page(fetched, page, book);
    EXPECT_EQ(page.Links.size(), kMaxPageLinks - 1); // the address of 100 KB is no link to crawl
    ASSERT_EQ(cuts.size(), 2);
    EXPECT_TRUE(cuts[0].contains(u"the first 20000 kept"));
    EXPECT_TRUE(cuts[1].contains(u"too long"));
}

} // namespace
