// The search position worker against stand-in engines on 127.0.0.1: the
// request addresses, both result pages, the recording rules, the failures
// of page 1 and page 2, and the three families running side by side.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "engine/search/search_pos_detection_thread.h"
#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"

namespace {

// An engine whose first page holds `page1` and whose next-page link leads to
// "/page2?KEYWORD-PART" holding `page2`.
TStandInHandler fakeEngine(TSearchEngine engine, QList<QByteArray> page1, QList<QByteArray> page2)
{
    return [=](const TRecordedRequest &request) {
        TCannedReply reply;
        if (request.Target.startsWith("/page2"))
            reply.Body = ResultPage(engine, page2, QByteArray());
        else
            reply.Body = ResultPage(engine, page1, "/page2?start=10&amp;from=" + request.Target.toPercentEncoding());
        return reply;
    };
}

TSearchSettings fastSettings(const QString &authority)
{
    TSearchSettings settings;
    settings.GoogleEncryptedHost = authority;
    settings.BingHost = authority;
    settings.PauseMs = 20;
    settings.Http.ReadTimeoutMs = 400;
    settings.Http.ExtraCaCertificates = TStandInServer::TestCertificates();
    return settings;
}

// Starts the worker and waits for its completion signal, which must arrive
// queued on this thread.
void runWorker(TSearchPosDetectionThread &worker, int timeoutMs = 30000)
{
    // Both flags are written only inside the slot, which runs on this thread, so reading them here
    // needs no locking.
    bool delivered = false;
    bool onOwnerThread = false;
    // The receiver lives on this thread. The finished signal comes from the worker's thread, so
    // the connection is queued, and WaitUntil must let this thread process events or delivered
    // never becomes true. Destroying receiver drops the connection before the captured locals go
    // away.
    QObject receiver;
    QObject::connect(&worker, &QThread::finished, &receiver, [&] {
        delivered = true;
        onOwnerThread = QThread::currentThread() == receiver.thread();
    });
    worker.start();
    ASSERT_TRUE(WaitUntil([&] { return delivered; }, timeoutMs));
    EXPECT_TRUE(onOwnerThread);
    // Waits for the thread itself to end before the worker can be destroyed or its Positions read.
    worker.wait();
}

// Builds an expected hit with Found set; Error stays at its default.
TSearchResult found(const QString &engine, int page, int pos, int pageSize)
{
    TSearchResult result;
    result.Engine = engine;
    result.Found = true;
    result.Page = page;
    result.Pos = pos;
    result.PageSize = pageSize;
    return result;
}

// Builds an expected miss. Error separates a failed search from a page that simply did not list
// the site.
TSearchResult notFound(const QString &engine, bool error = false)
{
    TSearchResult result;
    result.Engine = engine;
    result.Error = error;
    return result;
}

const QList<QByteArray> kPageOne = {"http://a.org/", "https://www.example.org/pricing", "http://b.org/",
                                    "http://c.org/", "http://example.org/again"};
const QList<QByteArray> kPageTwo = {"http://d.org/", "http://e.org/", "http://f.org/", "https://two.org/x",
                                    "http://g.org/", "http://h.org/", "http://i.org/", "http://j.org/",
                                    "http://k.org/", "http://l.org/"};
// The expected result arrays below follow this order, one entry per address.
const QStringList kAddresses = {QStringLiteral("example.org/about"), QStringLiteral("http://two.org/"),
                                QStringLiteral("http://never.org/")};

TEST(SearchPosDetection, GoogleReadsBothPagesOnTheEncryptedHostAndOtherDomainsOnTheirOwn)
{
    TStandInServer engine(fakeEngine(seGoogle, kPageOne, kPageTwo), true);
    ASSERT_TRUE(engine.start());
    QTemporaryDir debugFolder;
    ASSERT_TRUE(debugFolder.isValid());
    TSearchSettings settings = fastSettings(engine.Authority());
    settings.DebugFolder = debugFolder.path();
    const QString otherDomain = QStringLiteral("localhost:%1").arg(engine.serverPort());

    // The arguments are addresses, keywords, engine, whether page 2 may be read, domains, and one
    // market per domain.
    TSearchPosDetectionThread worker(kAddresses, {QStringLiteral("seo tool")}, seGoogle, true,
                                     {QStringLiteral("google.com"), otherDomain}, {QString(), QString()}, settings);
    runWorker(worker);

    // Positions is indexed by domain, then keyword, then address.
    ASSERT_EQ(worker.Positions.size(), 2);
    for (int j = 0; j < 2; ++j) {
        const QString domain = j == 0 ? QStringLiteral("google.com") : otherDomain;
        ASSERT_EQ(worker.Positions[j].size(), 1);
        EXPECT_EQ(worker.Positions[j][0],
                  TSearchResultArray({found(domain, 1, 2, 5), found(domain, 2, 4, 10), notFound(domain)}));
    }
    // (2 - 1) * 10 + 4 = 14.
    EXPECT_EQ(worker.Positions[0][0][1].OverallPosition(), 14); // (2 - 1) * 10 + 4

    const QString first = QStringLiteral("/search?output=search&sclient=psy-ab&q=seo%20tool&btnG=");
    const QString second = QStringLiteral("/page2?start=10&from=") + QString::fromLatin1(first.toLatin1().toPercentEncoding());
    // Domains are searched one after another, each with page 1 and then page 2. The space in "seo
    // tool" is sent as %20, and the page-2 target carries the first target encoded in from=.
    EXPECT_EQ(engine.Targets(), QStringList({first, second, first, second}));
    // The main domain went to the encrypted-search host, the other one to itself.
    EXPECT_TRUE(engine.Requests()[0].Head.contains("\r\nHost: " + engine.Authority().toLatin1() + "\r\n"));
    // Both domains reach the same server, so the Host header is the only thing that tells the
    // encrypted host apart from the other domain.
    EXPECT_TRUE(engine.Requests()[2].Head.contains("\r\nHost: " + otherDomain.toLatin1() + "\r\n"));
    // Every fetched page was kept for diagnosis.
    const QStringList saved = QDir(debugFolder.path()).entryList({QStringLiteral("searcheng0_*.html")}, QDir::Files);
    // 2 domains times 2 pages gives 4 saved pages.
    EXPECT_EQ(saved.size(), 4);
}

TEST(SearchPosDetection, BingAsksItsOwnHostWithTheMarketOfEachSelectedDomain)
{
    TStandInServer engine(fakeEngine(seBing, kPageOne, kPageTwo));
    ASSERT_TRUE(engine.start());
    // bing.com twice: searched twice, two results.
    TSearchPosDetectionThread worker({QStringLiteral("http://example.org/")}, {QStringLiteral("a+b")}, seBing, true,
                                     {QStringLiteral("bing.com"), QStringLiteral("bing.de"), QStringLiteral("bing.com")},
                                     {QStringLiteral("en-US"), QString(), QStringLiteral("en-US")},
                                     fastSettings(engine.Authority()));
    runWorker(worker);
    // The market is appended only where it is non-empty, and "a+b" goes out unchanged. There is no
    // page-2 request because the only address is already found on page 1.
    EXPECT_EQ(engine.Targets(), QStringList({QStringLiteral("/search?q=a+b&go=&qs=ns&form=QBLH&setmkt=en-US"),
                                             QStringLiteral("/search?q=a+b&go=&qs=ns&form=QBLH"),
                                             QStringLiteral("/search?q=a+b&go=&qs=ns&form=QBLH&setmkt=en-US")}));
    ASSERT_EQ(worker.Positions.size(), 3);
    EXPECT_EQ(worker.Positions[0][0], TSearchResultArray({found(QStringLiteral("bing.com"), 1, 2, 5)}));
    EXPECT_EQ(worker.Positions[1][0], TSearchResultArray({found(QStringLiteral("bing.de"), 1, 2, 5)}));
    // A repeated domain is searched again and gets its own slot in Positions.
    EXPECT_EQ(worker.Positions[2][0], worker.Positions[0][0]);
}

TEST(SearchPosDetection, YahooSendsTheEncodedKeywordToTheSelectedDomain)
{
    TStandInServer engine(fakeEngine(seYahoo, {"http://x.org/"}, {"http://y.org/", "http://example.org/"}), true);
    ASSERT_TRUE(engine.start());
    TSearchPosDetectionThread worker({QStringLiteral("example.org")}, {QStringLiteral("\"grüße\" 100%25 a*b")}, seYahoo,
                                     true, {engine.Authority()}, {QString()}, fastSettings(engine.Authority()));
    runWorker(worker);
    ASSERT_EQ(engine.Requests().size(), 2);
    // Quotes, the space, non-ASCII letters and '*' are percent-encoded, while the "%25" already in
    // the keyword passes through unchanged.
    EXPECT_EQ(engine.Requests()[0].Target,
              QByteArray("/search;_ylt=Qm7TzpWk2RnVb8LcYe5HuJf3XsGd?p=%22gr%C3%BC%C3%9Fe%22%20100%25%20a%2Ab"
                         "&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-701"));
    // Page 1 does not list example.org. Page 2 lists it at place 2 of 2, and the Yahoo domain is
    // reported as given.
    EXPECT_EQ(worker.Positions[0][0], TSearchResultArray({found(engine.Authority(), 2, 2, 2)}));
}

// The name becomes the test's suffix, and the reply is served to every request for the keyword
// "bad".
struct PageOneFailure {
    const char *name;
    TCannedReply reply;
};

class SearchPageOneFailures : public ::testing::TestWithParam<PageOneFailure> {};

TEST_P(SearchPageOneFailures, MarkEverySiteOfThatSearchOnlyAndSkipPageTwo)
{
    // The keyword "bad" fails on page 1; "good" afterwards is searched as usual.
    const TCannedReply failure = GetParam().reply;
    const TStandInHandler good = fakeEngine(seBing, kPageOne, kPageTwo);
    // The handler routes by target prefix: "bad" requests fail and everything else is a normal
    // engine. failure and good are declared before engine, so they outlive it.
    TStandInServer engine([&](const TRecordedRequest &request) {
        return request.Target.startsWith("/search?q=bad") ? failure : good(request);
    });
    ASSERT_TRUE(engine.start());
    TSearchPosDetectionThread worker(kAddresses, {QStringLiteral("bad"), QStringLiteral("good")}, seBing, true,
                                     {QStringLiteral("bing.com")}, {QString()}, fastSettings(engine.Authority()));
    runWorker(worker);
    const QString domain = QStringLiteral("bing.com");
    // A page-1 failure marks every address of that keyword as an error; none is left merely not
    // found.
    EXPECT_EQ(worker.Positions[0][0], TSearchResultArray({notFound(domain, true), notFound(domain, true),
                                                          notFound(domain, true)}));
    EXPECT_EQ(worker.Positions[0][1],
              TSearchResultArray({found(domain, 1, 2, 5), found(domain, 2, 4, 10), notFound(domain)}));
    for (const QString &target : engine.Targets())
        EXPECT_FALSE(target.contains(QLatin1String("q%3Dbad"))) << target.toStdString(); // no page 2 for "bad"
}

// Headers are replaced only when some are given, so the reply's own defaults stay otherwise. The
// TimeOut case below pairs Silent with status 200.
TCannedReply failing(int status, bool silent, QList<QPair<QByteArray, QByteArray>> headers = {})
{
    TCannedReply reply;
    reply.Status = status;
    reply.Silent = silent;
    if (!headers.isEmpty())
        reply.Headers = std::move(headers);
    return reply;
}

// RedirectLoop sends 302 back to the very same target, so every redirect leads to another 302.
INSTANTIATE_TEST_SUITE_P(Cases, SearchPageOneFailures,
                         ::testing::Values(PageOneFailure{"ServerError", failing(503, false)},
                                           PageOneFailure{"TimeOut", failing(200, true)},
                                           PageOneFailure{"RedirectLoop", failing(302, false, {{"Location", "/search?q=bad"}})}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both a 500 reply and a silent one on page 2 are tried.
TEST(SearchPosDetection, APageTwoFailureLeavesWhatPageOneFound)
{
    for (bool silent : {false, true}) {
        const TStandInHandler good = fakeEngine(seBing, kPageOne, kPageTwo);
        TStandInServer engine([&](const TRecordedRequest &request) {
            return request.Target.startsWith("/page2") ? failing(500, silent) : good(request);
        });
        ASSERT_TRUE(engine.start());
        TSearchPosDetectionThread worker(kAddresses, {QStringLiteral("kw")}, seBing, true, {QStringLiteral("bing.com")},
                                         {QString()}, fastSettings(engine.Authority()));
        runWorker(worker);
        const QString domain = QStringLiteral("bing.com");
        EXPECT_EQ(worker.Positions[0][0],
                  TSearchResultArray({found(domain, 1, 2, 5), notFound(domain), notFound(domain)}));
        EXPECT_EQ(engine.Requests().size(), 2);
    }
}

TEST(SearchPosDetection, PageTwoIsOnlyReadWhenSomethingIsStillMissing)
{
    TStandInServer engine(fakeEngine(seBing, kPageOne, kPageTwo));
    ASSERT_TRUE(engine.start());
    const TSearchSettings settings = fastSettings(engine.Authority());
    TSearchPosDetectionThread allFound({QStringLiteral("example.org"), QStringLiteral("c.org")}, {QStringLiteral("kw")},
                                       seBing, true, {QStringLiteral("bing.com")}, {QString()}, settings);
    runWorker(allFound);
    // example.org at place 2 and c.org at place 4 are both on page 1, so nothing is missing and
    // page 2 is never fetched.
    EXPECT_EQ(engine.Requests().size(), 1);
    EXPECT_EQ(allFound.Positions[0][0][1], found(QStringLiteral("bing.com"), 1, 4, 5));

    // false forbids page 2, so two.org, which only page 2 holds, stays not found without an error.
    // The count becomes 2 because the server's log spans both workers.
    TSearchPosDetectionThread onePage({QStringLiteral("two.org")}, {QStringLiteral("kw")}, seBing, false,
                                      {QStringLiteral("bing.com")}, {QString()}, settings);
    runWorker(onePage);
    EXPECT_EQ(engine.Requests().size(), 2);
    EXPECT_EQ(onePage.Positions[0][0], TSearchResultArray({notFound(QStringLiteral("bing.com"))}));
}

TEST(SearchPosDetection, NothingIsRequestedForLocalFilesEmptyKeywordsOrNoEngines)
{
    TStandInServer engine(fakeEngine(seBing, kPageOne, kPageTwo));
    ASSERT_TRUE(engine.start());
    const TSearchSettings settings = fastSettings(engine.Authority());
    // file: addresses match in any letter case. Results keep one slot per keyword even for the
    // empty one.
    TSearchPosDetectionThread localOnly({QStringLiteral("file:///home/u/a.html"), QStringLiteral("FILE:///b.html")},
                                        {QStringLiteral("kw"), QString()}, seBing, true, {QStringLiteral("bing.com")},
                                        {QString()}, settings);
    runWorker(localOnly);
    ASSERT_EQ(localOnly.Positions.size(), 1);
    ASSERT_EQ(localOnly.Positions[0].size(), 2);
    EXPECT_EQ(localOnly.Positions[0][0], TSearchResultArray(2, notFound(QStringLiteral("bing.com"))));

    TSearchPosDetectionThread emptyKeyword({QStringLiteral("example.org")}, {QString()}, seBing, true,
                                           {QStringLiteral("bing.com")}, {QString()}, settings);
    runWorker(emptyKeyword);

    // With no domains, Positions gets no entry at all.
    TSearchPosDetectionThread noEngines({QStringLiteral("example.org")}, {QStringLiteral("kw")}, seGoogle, true, {}, {},
                                        settings);
    runWorker(noEngines);
    EXPECT_TRUE(noEngines.Positions.isEmpty());
    // The log covers all three workers, so none of them sent a request.
    EXPECT_TRUE(engine.Requests().isEmpty());
}

TEST(SearchPosDetection, ChangedMarkupIsNotFoundRatherThanAnError)
{
    TStandInServer engine([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Headers = {{"Content-Type", "application/octet-stream"}};
        // The explicit length of 70 keeps the leading NUL bytes in the body.
        reply.Body = QByteArray("\x00\x01%PDF <div class=\"new-result\"><a href=\"http://example.org\">x</a></div>", 70);
        return reply;
    });
    ASSERT_TRUE(engine.start());
    TSearchPosDetectionThread worker({QStringLiteral("example.org")}, {QStringLiteral("kw")}, seGoogle, true,
                                     {QStringLiteral("google.com")}, {QString()}, fastSettings(engine.Authority()));
    runWorker(worker);
    // The Google family speaks https; this stand-in does not, so page 1 fails.
    EXPECT_TRUE(worker.Positions[0][0][0].Error);

    TSearchPosDetectionThread bing({QStringLiteral("example.org")}, {QStringLiteral("kw")}, seBing, true,
                                   {QStringLiteral("bing.com")}, {QString()}, fastSettings(engine.Authority()));
    runWorker(bing);
    // Over http the reply is read, but no family expression matches it, so the result is a plain
    // miss and not an error.
    EXPECT_EQ(bing.Positions[0][0], TSearchResultArray({notFound(QStringLiteral("bing.com"))}));
}

TEST(SearchPosDetection, ThreeFamiliesRunSideBySideWithTheirTwoSecondPauses)
{
    TStandInServer google(fakeEngine(seGoogle, kPageOne, kPageTwo), true);
    TStandInServer yahoo(fakeEngine(seYahoo, kPageOne, kPageTwo), true);
    TStandInServer bing(fakeEngine(seBing, kPageOne, kPageTwo));
    ASSERT_TRUE(google.start() && yahoo.start() && bing.start());
    const QStringList keywords = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                  QStringLiteral("four")};
    TSearchSettings settings = fastSettings(google.Authority());
    settings.BingHost = bing.Authority();
    // With 4 keywords, each worker spends at least (4 - 1) pauses of 2000 ms, which is the lower
    // bound checked below.
    settings.PauseMs = 2000; // the real pause
    settings.Http.ReadTimeoutMs = 5000;

    std::unique_ptr<TSearchPosDetectionThread> workers[] = {
        std::make_unique<TSearchPosDetectionThread>(kAddresses, keywords, seGoogle, true,
                                                    QStringList{QStringLiteral("google.com")}, QStringList{QString()}, settings),
        std::make_unique<TSearchPosDetectionThread>(kAddresses, keywords, seYahoo, true,
                                                    QStringList{yahoo.Authority()}, QStringList{QString()}, settings),
        std::make_unique<TSearchPosDetectionThread>(kAddresses, keywords, seBing, true,
                                                    QStringList{QStringLiteral("bing.com")}, QStringList{QString()}, settings),
    };
    QElapsedTimer clock;
    clock.start();
    int delivered = 0;
    QObject receiver;
    for (auto &worker : workers) {
        // Each slot runs queued on this thread, so delivered is only touched here.
        QObject::connect(worker.get(), &QThread::finished, &receiver, [&] { ++delivered; });
        worker->start();
    }
    ASSERT_TRUE(WaitUntil([&] { return delivered == 3; }, 30000));
    const qint64 elapsed = clock.elapsed();
    std::printf("three families, 4 keywords, 1 engine each: %lld ms\n", static_cast<long long>(elapsed));
    EXPECT_GE(elapsed, 2 * (4 - 1) * 1000);
    // The 3000 ms margin stays far below the 18000 ms that the three workers' pauses would take
    // one after another.
    EXPECT_LT(elapsed, 2 * (4 - 1) * 1000 + 3000); // not three times the pauses
    for (auto &worker : workers) {
        worker->wait();
        ASSERT_EQ(worker->Positions.size(), 1);
        ASSERT_EQ(worker->Positions[0].size(), 4);
        for (const TSearchResultArray &results : worker->Positions[0]) {
            EXPECT_TRUE(results[0].Found);
            EXPECT_TRUE(results[1].Found);
            // never.org is missing on both pages, but nothing failed.
            EXPECT_FALSE(results[2].Found || results[2].Error);
        }
    }
    // 3 workers times 4 keywords times 2 pages, since never.org is never found and page 2 is
    // always read.
    EXPECT_EQ(google.Requests().size() + yahoo.Requests().size() + bing.Requests().size(), 24);
}

} // namespace
