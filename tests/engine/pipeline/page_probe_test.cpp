// The page probe against a stand-in server: the final answer after
// redirects with its headers, robots.txt of the site the page ended on, and
// an end for every wait.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "tests/support/local_http_server.h"
#include "engine/audits/page_audits_run.h"
#include "engine/audits/page_probe.h"

namespace {

// Runs the probe until it finishes (or `waitMs` passes); false when it never did.
bool probe(TPageProbe &probe, const QString &address, int limitMs = 5000, int waitMs = 10000)
{
    // Finished is connected before Start, so a probe that finishes quickly is still noticed.
    QEventLoop loop;
    QObject::connect(&probe, &TPageProbe::Finished, &loop, &QEventLoop::quit);
    // Backstop timer: if Finished never comes, the loop still quits after waitMs. IsFinished then
    // returns false, and the caller's ASSERT fails instead of hanging.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    // limitMs is passed to the probe itself. waitMs only bounds how long this helper waits.
    probe.Start(address, limitMs);
    loop.exec();
    return probe.IsFinished();
}

// An HTML reply with a status, optional raw header lines (each ending in CR LF) and a small
// default body.
TCannedReply reply(int status, const QByteArray &headers = {}, const QByteArray &body = "<html></html>")
{
    return TCannedReply{status, "text/html", body, headers, false};
}

} // namespace

TEST(PageProbe, FollowsRedirectsToTheFinalAnswerAndItsSitesRobotsTxt)
{
    TLocalHttpServer first;
    TLocalHttpServer second;
    // The first redirect goes to the second server, so the probe has to follow it to another host.
    first.Serve("/old", reply(301, "Location: " + second.Url(u"/moved"_qs).toUtf8() + "\r\n"));
    second.Serve("/moved", reply(302, "Location: " + second.Url(u"/gone"_qs).toUtf8() + "\r\n"));
    // The final page sends two X-Robots-Tag headers.
    second.Serve("/gone", reply(404, "X-Robots-Tag: noindex\r\nX-Robots-Tag: googlebot: nofollow\r\n"));
    // Only the second server has a robots.txt, because the page ends there.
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
    // nullptr means the first server never received a request for /robots.txt.
    EXPECT_EQ(first.LastRequestFor("/robots.txt"), nullptr); // the site the page ended on
    const TRecordedRequest *request = second.LastRequestFor("/gone");
    ASSERT_NE(request, nullptr);
    // The page itself is fetched with GET.
    EXPECT_EQ(request->Method, QByteArray("GET"));
}

// A page whose redirects never end has no final answer: it fails http-status.
TEST(PageProbe, ARedirectLoopIsNoAnswer)
{
    TLocalHttpServer server;
    server.Serve("/a", reply(302, "Location: /b\r\n"));
    server.Serve("/b", reply(302, "Location: /a\r\n"));
    // A redirect to an ftp: address ends the chain without a final answer, just like the loop.
    server.Serve("/elsewhere", reply(301, "Location: ftp://example.org/x\r\n"));
    for (const char *path : {"/a", "/elsewhere"}) {
        SCOPED_TRACE(path);
        TPageProbe page;
        ASSERT_TRUE(probe(page, server.Url(QString::fromLatin1(path))));
        EXPECT_FALSE(page.Answer().Received);
        EXPECT_FALSE(page.Answer().Error.isEmpty());
        TAuditInput input;
        input.PageAddress = server.Url(QString::fromLatin1(path));
        input.Answer = page.Answer();
        // Only the address and the probe's answer go into the audit, and with no answer HttpStatus
        // must fail.
        const TAuditResult result = Audit_Http_Status(input);
        EXPECT_EQ(result.Verdict, TAuditVerdict::Fail) << result.Details.join(u"; ").toStdString();
    }
}

TEST(PageProbe, MissingRobotsTxtServerErrorsAndOversizedFiles)
{
    // serve controls whether robots.txt exists at all; bytes is the expected body size, or -1 to
    // skip that check; cut is the expected Cut flag.
    struct Case { const char *what; TCannedReply robots; bool serve; int status; qsizetype bytes; bool cut; };
    // Lines of 100 bytes: the limit falls inside one of them.
    QByteArray huge;
    // Each line has 11 + 88 + 1 = 100 bytes, and lines are added until the text is more than 4096
    // bytes over the limit.
    while (huge.size() <= kMaxRobotsTxtBytes + 4096)
        huge += "Disallow: /" + QByteArray(88, 'x') + '\n';
    // The size after cutting at the last whole line. For a limit of 250, for example, this gives
    // 200.
    const qsizetype wholeLines = (kMaxRobotsTxtBytes / 100) * 100;
    // Exactly the limit: the first limit - 1 bytes plus a final newline. This is expected to be
    // kept whole and not marked as cut.
    const QByteArray exact = huge.left(kMaxRobotsTxtBytes - 1) + '\n';
    const Case cases[] = {
        {"none", {}, false, 404, -1, false},
        {"server error", TCannedReply{503, "text/plain", "busy", {}, false}, true, 503, -1, false},
        {"oversized: cut at its last whole line", TCannedReply{200, "text/plain", huge, {}, false}, true, 200, wholeLines, true},
        {"exactly the limit: whole", TCannedReply{200, "text/plain", exact, {}, false}, true, 200, kMaxRobotsTxtBytes, false},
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
        EXPECT_EQ(page.Robots().Cut, c.cut);
        if (c.bytes >= 0) {
            EXPECT_EQ(page.Robots().Body.size(), c.bytes);
            EXPECT_TRUE(page.Robots().Body.endsWith('\n'));
        }
    }
}

TEST(PageProbe, EveryWaitEnds)
{
    TLocalHttpServer server;
    // The silent reply never answers, so only the probe's own 800 ms limit can end this wait.
    server.Serve("/silent", TCannedReply{200, "text/html", {}, {}, true});
    TPageProbe silent;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(probe(silent, server.Url(u"/silent"_qs), 800));
    // It must end well before the helper's 10 s backstop, which proves that the limit ended it.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(silent.Answer().Received);
    EXPECT_FALSE(silent.Answer().Error.isEmpty());

    TPageProbe local;
    // For a local file address neither the page nor robots.txt is requested, and the probe still
    // finishes.
    ASSERT_TRUE(probe(local, u"file:///tmp/page.html"_qs));
    EXPECT_FALSE(local.Answer().Requested);
    EXPECT_FALSE(local.Robots().Requested);

    TPageProbe refused;
    // Port 1 on the loopback address refuses connections, which shows up as an error instead of an
    // answer.
    ASSERT_TRUE(probe(refused, u"http://127.0.0.1:1/"_qs));
    EXPECT_FALSE(refused.Answer().Received);
    EXPECT_FALSE(refused.Answer().Error.isEmpty());
}
