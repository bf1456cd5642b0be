// The page probe against a stand-in server: the final answer after
// redirects with its headers, robots.txt of the site the page ended on, and
// an end for every wait.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "tests/support/local_http_server.h"
#include "engine/audits/page_probe.h"

namespace {

// Runs the probe until it finishes (or `waitMs` passes); false when it never did.
bool probe(TPageProbe &probe, const QString &address, int limitMs = 5000, int waitMs = 10000)
{
    QEventLoop loop;
    QObject::connect(&probe, &TPageProbe::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    probe.Start(address, limitMs);
    loop.exec();
    return probe.IsFinished();
}

TCannedReply reply(int status, const QByteArray &headers = {}, const QByteArray &body = "<html></html>")
{
    return TCannedReply{status, "text/html", body, headers, false};
}

} // namespace

TEST(PageProbe, FollowsRedirectsToTheFinalAnswerAndItsSitesRobotsTxt)
{
    TLocalHttpServer first;
    TLocalHttpServer second;
    first.Serve("/old", reply(301, "Location: " + second.Url(u"/moved"_qs).toUtf8() + "\r\n"));
    second.Serve("/moved", reply(302, "Location: " + second.Url(u"/gone"_qs).toUtf8() + "\r\n"));
    second.Serve("/gone", reply(404, "X-Robots-Tag: noindex\r\nX-Robots-Tag: googlebot: nofollow\r\n"));
    second.Serve("/robots.txt", TCannedReply{200, "text/plain", "User-agent: *\nDisallow: /gone\n", {}, false});

    TPageProbe page;
    ASSERT_TRUE(probe(page, first.Url(u"/old"_qs)));
    EXPECT_TRUE(page.Answer().Received);
    EXPECT_EQ(page.Answer().Status, 404);
    EXPECT_EQ(page.Answer().FinalUrl, second.Url(u"/gone"_qs));
    // The network library hands repeated headers over joined by ", ".
    EXPECT_EQ(page.Answer().HeaderValues("x-robots-tag"), (QList<QByteArray>{"noindex, googlebot: nofollow"}));
    EXPECT_TRUE(page.Robots().Received);
    EXPECT_EQ(page.Robots().Status, 200);
    EXPECT_EQ(page.Robots().Body, QByteArray("User-agent: *\nDisallow: /gone\n"));
    EXPECT_EQ(first.LastRequestFor("/robots.txt"), nullptr); // the site the page ended on
    const TRecordedRequest *request = second.LastRequestFor("/gone");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Method, QByteArray("GET"));
}

TEST(PageProbe, MissingRobotsTxtServerErrorsAndOversizedFiles)
{
    struct Case { const char *what; TCannedReply robots; bool serve; int status; qsizetype bytes; };
    const QByteArray huge(kMaxRobotsTxtBytes + 4096, '#');
    const Case cases[] = {
        {"none", {}, false, 404, -1},
        {"server error", TCannedReply{503, "text/plain", "busy", {}, false}, true, 503, -1},
        {"oversized: cut at the limit", TCannedReply{200, "text/plain", huge, {}, false}, true, 200, kMaxRobotsTxtBytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLocalHttpServer server;
        server.Serve("/", reply(200));
        if (c.serve)
            server.Serve("/robots.txt", c.robots);
        TPageProbe page;
        ASSERT_TRUE(probe(page, server.Url(u"/"_qs)));
        EXPECT_EQ(page.Answer().Status, 200);
        EXPECT_TRUE(page.Robots().Received);
        EXPECT_EQ(page.Robots().Status, c.status);
        if (c.bytes >= 0) {
            EXPECT_EQ(page.Robots().Body.size(), c.bytes);
        }
    }
}

TEST(PageProbe, EveryWaitEnds)
{
    TLocalHttpServer server;
    server.Serve("/silent", TCannedReply{200, "text/html", {}, {}, true});
    TPageProbe silent;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(probe(silent, server.Url(u"/silent"_qs), 800));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(silent.Answer().Received);
    EXPECT_FALSE(silent.Answer().Error.isEmpty());

    TPageProbe local;
    ASSERT_TRUE(probe(local, u"file:///tmp/page.html"_qs));
    EXPECT_FALSE(local.Answer().Requested);
    EXPECT_FALSE(local.Robots().Requested);

    TPageProbe refused;
    ASSERT_TRUE(probe(refused, u"http://127.0.0.1:1/"_qs));
    EXPECT_FALSE(refused.Answer().Received);
    EXPECT_FALSE(refused.Answer().Error.isEmpty());
}
