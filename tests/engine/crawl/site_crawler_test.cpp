// The crawler against a stand-in site on 127.0.0.1 with planted faults: the
// server's log shows what was requested, and the records what was found.
#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "engine/crawl/crawl_store.h"
#include "engine/crawl/site_crawler.h"
#include "tests/support/stand_in_server.h"
#include "tests/engine/crawl/gzip_bytes.h"

namespace {

TCannedReply page(const QByteArray &body)
{
    TCannedReply reply;
    reply.Body = "<html><head><title>T</title></head><body>" + body + "</body></html>";
    return reply;
}

TCannedReply redirect(int status, const QByteArray &location)
{
    TCannedReply reply;
    reply.Status = status;
    reply.Headers = {{"Location", location}};
    return reply;
}

QByteArray method(const TRecordedRequest &request)
{
    return request.Head.left(request.Head.indexOf(' '));
}

// The planted site. Paths not listed answer 404.
class TPlantedSite {
public:
    TPlantedSite()
        : Server([this](const TRecordedRequest &request) { return Answer(request); })
    {
    }

    TCannedReply Answer(const TRecordedRequest &request)
    {
        const QByteArray path = request.Target;
        const QByteArray base = "http://" + Server.Authority().toLatin1();
        ++Seen[path];
        if (path == "/robots.txt") {
            TCannedReply reply;
            reply.Headers = {{"Content-Type", "text/plain"}};
            reply.Body = "User-agent: *\nDisallow: /private\n\nUser-agent: Pagewright\nDisallow: /private\n"
                         "Disallow: /*.pdf$\nSitemap: " + base + "/sitemap-index.xml\n";
            return reply;
        }
        if (path == "/")
            return page("<a href=/a>a</a> <a href='/private/secret'>p</a> <a href=/nf rel=nofollow>nf</a>"
                        "<a href=/r1>r1</a> <a href=/loop1>loop</a> <a href=/busy>busy</a> <a href=/hang>hang</a>"
                        "<a href=/chain/a>chain</a> <a href=/js>js</a> <a href=/doc.pdf>pdf</a>"
                        "<a href='/A#frag'>same as /A</a> <a href='/%41'>same as /A</a> <a href=/gone>gone</a>"
                        "<img src=/img.png alt=''>");
        if (path == "/a")
            return page("<a href=/>home</a> <a href=/b>b</a> <a href=/a>self</a>");
        if (path == "/A")
            return page("upper");
        if (path == "/b")
            return page("<meta name=robots content=nofollow><a href=/never>never</a>");
        if (path == "/r1")
            return redirect(301, "/r2");
        if (path == "/r2")
            return redirect(302, base + "/b");
        if (path == "/loop1")
            return redirect(301, "/loop2");
        if (path == "/loop2")
            return redirect(301, "/loop1");
        if (path == "/js")
            return redirect(302, "javascript:alert(1)");
        if (path == "/busy") {
            if (Seen[path] == 1) {
                TCannedReply reply;
                reply.Status = 429;
                reply.Headers = {{"Retry-After", "1"}};
                return reply;
            }
            return page("finally");
        }
        if (path == "/hang") {
            TCannedReply reply;
            reply.Silent = true;
            return reply;
        }
        if (path.startsWith("/chain/"))
            return page("<a href='" + path.mid(path.lastIndexOf('/') + 1) + "/a'>deeper</a>");
        if (path == "/img.png") {
            if (method(request) == "HEAD")
                return TCannedReply{405, {}, {}, 0, false, 0, false};
            TCannedReply reply;
            reply.Headers = {{"Content-Type", "image/png"}};
            reply.Body = "PNG";
            return reply;
        }
        if (path == "/sitemap-index.xml") {
            TCannedReply reply;
            reply.Headers = {{"Content-Type", "application/xml"}};
            reply.Body = "<sitemapindex><sitemap><loc>" + base + "/sitemap-index.xml</loc></sitemap>"
                         "<sitemap><loc>" + base + "/pages.xml.gz</loc></sitemap></sitemapindex>";
            return reply;
        }
        if (path == "/pages.xml.gz") {
            TCannedReply reply;
            reply.Headers = {{"Content-Type", "application/gzip"}};
            reply.Body = Gzip_Bytes("<urlset><url><loc>" + base + "/orphan</loc></url><url><loc>" + base
                                 + "/a</loc></url><url><loc>" + base + "/private/listed</loc></url></urlset>");
            return reply;
        }
        if (path == "/orphan")
            return page("<a href=/orphan-link>not followed: not reached by links</a>");
        TCannedReply missing;
        missing.Status = 404;
        return missing;
    }

    TStandInServer Server;
    QHash<QByteArray, int> Seen;
};

struct TCrawlRun {
    TCrawlSite Site;
    QHash<TAddressId, TStoredRedirect> Redirects;
    bool StartReached = false;

    const TCrawledPage *Find(const QString &url) const
    {
        for (const TCrawledPage &page : Site.Pages)
            if (page.Url == url)
                return &page;
        return nullptr;
    }
};

// Crawls `start` into the store at `db` until it finishes (or `stopAfter`
// addresses are done, then interrupts).
void crawl(TCrawlRun &run, const QString &db, int stopAfter = -1, bool resume = false)
{
    TCrawlStore store;
    QString error;
    ASSERT_TRUE(store.Open(db, error)) << error.toStdString();
    QList<TFrontierEntry> frontier;
    if (resume) {
        ASSERT_TRUE(store.Load(run.Site, frontier, run.Redirects));
    }
    TSiteCrawler crawler(run.Site, store, THttpRequestOptions{});
    bool finished = false;
    QObject::connect(&crawler, &TSiteCrawler::Finished, [&] { finished = true; });
    QObject::connect(&crawler, &TSiteCrawler::ProgressChanged, [&] {
        if (stopAfter >= 0 && crawler.Progress().Done >= stopAfter)
            crawler.Interrupt();
    });
    if (resume) {
        crawler.Resume(frontier, run.Redirects);
    } else {
        ASSERT_TRUE(crawler.Start());
    }
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 60000));
    run.Redirects = crawler.Redirects();
    run.StartReached = crawler.StartReached();
    Resolve_Redirect_Chains(run.Site, run.Redirects);
}

class SiteCrawler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Site.Server.start());
        ASSERT_TRUE(Folder.isValid());
        Base = u"http://"_qs + Site.Server.Authority();
    }

    TPlantedSite Site;
    QTemporaryDir Folder;
    QString Base;
};

TEST_F(SiteCrawler, ObeysRobotsNofollowAndLimitsAndRequestsNothingTwice)
{
    TCrawlRun run;
    run.Site.StartUrl = Base + u"/"_qs;
    run.Site.Options.MaxDepth = 4;
    run.Site.Options.TimeoutS = 1;
    run.Site.Options.Concurrency = 3;
    crawl(run, Folder.filePath(u"crawl.sqlite"_qs));
    ASSERT_TRUE(run.StartReached);

    // The server's log: nothing disallowed or nofollowed, nothing twice
    // (but the one retry after 429).
    for (auto it = Site.Seen.cbegin(); it != Site.Seen.cend(); ++it)
        EXPECT_EQ(it.value(), it.key() == "/busy" || it.key() == "/img.png" ? 2 : 1) << it.key().constData();
    for (const char *never : {"/private/secret", "/private/listed", "/nf", "/never", "/doc.pdf", "/orphan-link"})
        EXPECT_FALSE(Site.Seen.contains(never)) << never;
    EXPECT_EQ(run.Find(Base + u"/private/secret"_qs)->State, TFetchState::Blocked);
    EXPECT_EQ(run.Find(Base + u"/doc.pdf"_qs)->State, TFetchState::Blocked);

    // Redirects hop by hop: the chain, the loop, the other scheme.
    const TCrawledPage *r1 = run.Find(Base + u"/r1"_qs);
    ASSERT_EQ(r1->Hops.size(), 2);
    EXPECT_EQ(r1->Hops[1].Status, 302);
    EXPECT_EQ(r1->FinalUrl, Base + u"/b"_qs);
    EXPECT_EQ(r1->Status, 200);
    EXPECT_TRUE(run.Find(Base + u"/loop1"_qs)->RedirectLoop);
    EXPECT_TRUE(run.Find(Base + u"/js"_qs)->Error.contains(u"not followed"));

    // 429 then 200; the silent answer timed out; HEAD refused, GET asked.
    EXPECT_EQ(run.Find(Base + u"/busy"_qs)->Status, 200);
    EXPECT_EQ(run.Find(Base + u"/hang"_qs)->State, TFetchState::TimedOut);
    const TCrawledPage *image = run.Find(Base + u"/img.png"_qs);
    EXPECT_EQ(image->Kind, TAddressKind::Resource);
    EXPECT_EQ(image->Status, 200);

    // The endless chain ends at the depth limit and says so.
    EXPECT_TRUE(Site.Seen.contains("/chain/a/a/a/a"));
    EXPECT_FALSE(Site.Seen.contains("/chain/a/a/a/a/a"));
    bool depthCut = false;
    for (const TCrawlCut &cut : run.Site.Cuts)
        depthCut = depthCut || cut.Reason.contains(u"--max-depth");
    EXPECT_TRUE(depthCut);

    // Depths, one record per spelling, the sitemap (index naming itself, gzip).
    EXPECT_EQ(run.Find(Base + u"/a"_qs)->Depth, 1);
    EXPECT_EQ(run.Find(Base + u"/b"_qs)->Depth, 1); // through /r1's redirects: redirects are no clicks
    EXPECT_EQ(run.Find(Base + u"/A"_qs)->Depth, 1);
    EXPECT_EQ(Site.Seen.value("/sitemap-index.xml"), 1);
    const TCrawledPage *orphan = run.Find(Base + u"/orphan"_qs);
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(orphan->InSitemap);
    EXPECT_EQ(orphan->Depth, -1);
    EXPECT_EQ(orphan->Status, 200);
    EXPECT_TRUE(run.Find(Base + u"/a"_qs)->InSitemap);
    EXPECT_EQ(run.Find(Base + u"/gone"_qs)->Status, 404);

    // The database holds the same crawl.
    TCrawlSite stored;
    QString error;
    ASSERT_TRUE(Load_Crawl_Site(Folder.filePath(u"crawl.sqlite"_qs), stored, error)) << error.toStdString();
    ASSERT_EQ(stored.Pages.size(), run.Site.Pages.size());
    EXPECT_FALSE(stored.Interrupted);
    for (qsizetype i = 0; i < stored.Pages.size(); ++i) {
        const TCrawledPage &a = stored.Pages[i], &b = run.Site.Pages[i];
        EXPECT_EQ(a.Url, b.Url);
        EXPECT_EQ(a.State, b.State) << a.Url.toStdString();
        EXPECT_EQ(a.Status, b.Status) << a.Url.toStdString();
        EXPECT_EQ(a.Hops.size(), b.Hops.size());
        EXPECT_EQ(a.Links.size(), b.Links.size());
        EXPECT_EQ(a.Titles, b.Titles);
        EXPECT_EQ(a.NearDuplicateSignature, b.NearDuplicateSignature);
        EXPECT_EQ(a.Audits.Measured, b.Audits.Measured);
        if (a.Audits.Measured) {
            EXPECT_EQ(a.Audits[TAuditId::LinkText].Details, b.Audits[TAuditId::LinkText].Details);
        }
    }
}

TEST_F(SiteCrawler, MaxPagesBoundsTheCrawl)
{
    TCrawlRun run;
    run.Site.StartUrl = Base + u"/chain/a"_qs;
    run.Site.Options.MaxPages = 5;
    crawl(run, Folder.filePath(u"crawl.sqlite"_qs));
    int pages = 0;
    for (auto it = Site.Seen.cbegin(); it != Site.Seen.cend(); ++it)
        pages += it.key().startsWith("/chain/");
    EXPECT_EQ(pages, 5);
    ASSERT_FALSE(run.Site.Cuts.isEmpty());
    EXPECT_TRUE(run.Site.Cuts.last().Reason.contains(u"--max-pages 5"));
}

TEST_F(SiteCrawler, ResumedCrawlRequestsNoFinishedAddressAgain)
{
    const QString db = Folder.filePath(u"crawl.sqlite"_qs);
    TCrawlRun first;
    first.Site.StartUrl = Base + u"/"_qs;
    first.Site.Options.MaxDepth = 4;
    first.Site.Options.TimeoutS = 1;
    first.Site.Options.Concurrency = 1;
    crawl(first, db, 6);
    ASSERT_TRUE(first.Site.Interrupted);
    const QHash<QByteArray, int> before = Site.Seen;

    TCrawlRun second;
    crawl(second, db, -1, true);
    EXPECT_FALSE(second.Site.Interrupted);
    for (const TCrawledPage &page : first.Site.Pages) {
        if (page.State == TFetchState::NotRequested || page.State == TFetchState::Blocked)
            continue;
        const QByteArray path = QUrl(page.Url).path(QUrl::FullyEncoded).toLatin1();
        EXPECT_EQ(Site.Seen.value(path), before.value(path)) << path.constData();
    }
    // The resumed crawl finished the site.
    EXPECT_EQ(second.Find(Base + u"/orphan"_qs)->Status, 200);
    EXPECT_TRUE(Site.Seen.contains("/chain/a/a/a"));
}

} // namespace
