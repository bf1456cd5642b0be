// The popularity lookup: the signed request on the wire, reply reading, and
// the worker's per-page failures, against a stand-in service on 127.0.0.1.
#include <gtest/gtest.h>

#include "tests/support/stand_in_server.h"
#include "engine/popularity/alexa_thread.h"
#include "engine/popularity/popularity_request.h"

namespace {

// The shared word used in every signature in this file.
const QString kWord = QStringLiteral("abcdefghijk");

TEST(PopularityRequest, SignatureIsMd5OfAddressAndSharedWord)
{
    // Reference digests from md5sum.
    EXPECT_EQ(PopularityRequestSignature(QStringLiteral("http://example.org/a b?x=1"), kWord),
              QStringLiteral("65178c35c365e8e51b48cdbbce33ed3c"));
    // The signature function also takes local file addresses, although the worker never asks about
    // them.
    EXPECT_EQ(PopularityRequestSignature(QStringLiteral("file:///x.html"), kWord),
              QStringLiteral("ac183aeeb9d3e39f94cc375ecb05c3fc"));
}

TEST(PopularityRequest, RepliesAreReadLineByLine)
{
    struct Case {
        const char *reply;
        qint64 rank;
        qint32 backlinks;
    };
    // Lines are split on LF or CR LF, and a value that is missing or fails to parse reads as 0.
    const Case cases[] = {
        {"Rank:1234\nBacklinks:56", 1234, 56},
        {"Site:example.org\r\nRank: 98765\r\nBacklinks: 7\r\n", 98765, 7},
        {"Backlinks:56\n", 0, 56},                         // no rank line
        {"Rank:1234\n", 1234, 0},                          // no backlinks line
        {"Rank:12ab\nBacklinks:-\n", 0, 0},                // not numbers
        {"Rank:1\nRank:2\nBacklinks:3\nBacklinks:4", 2, 4}, // the last line wins
        {"Rank:5000000000\nBacklinks:99999999999", 5000000000LL, 0}, // 64-bit rank; too many links for 32 bits
        {" Rank:5\nrank:6\n", 0, 0},                       // the line must begin with the exact word
        {"", 0, 0},
    };
    for (const Case &c : cases) {
        const TPopularityFigures figures = ParsePopularityReply(QString::fromLatin1(c.reply));
        EXPECT_EQ(figures.Rank, c.rank) << c.reply;
        EXPECT_EQ(figures.Backlinks, c.backlinks) << c.reply;
    }
}

QStringList runLookup(const QStringList &urls, const TPopularitySettings &settings, int readTimeoutMs = 5000)
{
    // Starts from the Popularity profile and overrides only the read timeout.
    THttpRequestOptions http = HttpProfileOptions(THttpProfile::Popularity);
    http.ReadTimeoutMs = readTimeoutMs;
    TAlexaThread worker(urls, settings, http);
    bool delivered = false;
    QObject receiver;
    // The worker emits finished from its own thread. Because receiver lives on this thread, the
    // slot runs here, and delivered becomes true only when it does.
    QObject::connect(&worker, &QThread::finished, &receiver, [&] {
        delivered = QThread::currentThread() == receiver.thread();
    });
    worker.start();
    EXPECT_TRUE(WaitUntil([&] { return delivered; }, 20000));
    // wait() makes sure the thread has fully stopped before ResXMLs is read and the worker is
    // destroyed.
    worker.wait();
    return worker.ResXMLs;
}

TEST(AlexaThread, SendsTheSignedRequestByteForByte)
{
    // Every request gets the same plain-text reply.
    TStandInServer service([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Headers = {{"Content-Type", "text/plain"}};
        reply.Body = "Rank:1234\nBacklinks:56\n";
        return reply;
    });
    ASSERT_TRUE(service.start());
    const QStringList replies =
        runLookup({QStringLiteral("http://example.org/a b?x=1")}, {service.Authority(), kWord});
    ASSERT_EQ(service.Requests().size(), 1);
    // Exact request target: the fixed path, the site with its space percent-encoded, and the
    // digest from the signature test.
    EXPECT_EQ(service.Requests()[0].Target,
              QByteArray("/awis/getalexa.php?site=http://example.org/a%20b?x=1&hash=65178c35c365e8e51b48cdbbce33ed3c"));
    EXPECT_TRUE(service.Requests()[0].Head.startsWith("GET "));
    ASSERT_EQ(replies.size(), 1);
    const TPopularityFigures figures = ParsePopularityReply(replies[0]);
    EXPECT_EQ(figures.Rank, 1234);
    EXPECT_EQ(figures.Backlinks, 56);
}

TEST(AlexaThread, AFailedPageLeavesOnlyThatPageEmpty)
{
    // The second site never answers, the fourth answers with an error; a local
    // file is not asked about at all.
    TStandInServer service([](const TRecordedRequest &request) {
        TCannedReply reply;
        // Requests are told apart by the site named in the target. Every other site gets status
        // 200 and the body below.
        if (request.Target.contains("slow.org"))
            reply.Silent = true;
        else if (request.Target.contains("broken.org"))
            reply.Status = 500;
        reply.Body = "Rank:7\nBacklinks:8\n";
        return reply;
    });
    ASSERT_TRUE(service.start());
    // The upper-case FILE scheme is still treated as a local file. It is never requested, which
    // leaves four requests for five addresses.
    const QStringList urls = {QStringLiteral("http://one.org/"), QStringLiteral("http://slow.org/"),
                              QStringLiteral("FILE:///home/u/page.html"), QStringLiteral("http://broken.org/"),
                              QStringLiteral("http://three.org/")};
    // A 300 ms read timeout makes the worker give up on the silent site quickly.
    const QStringList replies = runLookup(urls, {service.Authority(), kWord}, 300);
    // Replies keep the order of the addresses, one per address, with an empty string for each page
    // that failed.
    ASSERT_EQ(replies.size(), 5);
    EXPECT_EQ(ParsePopularityReply(replies[0]).Rank, 7);
    EXPECT_TRUE(replies[1].isEmpty());
    EXPECT_TRUE(replies[2].isEmpty());
    EXPECT_TRUE(replies[3].isEmpty());
    EXPECT_EQ(ParsePopularityReply(replies[4]).Backlinks, 8);
    EXPECT_EQ(service.Requests().size(), 4);
}

TEST(AlexaThread, WithoutAServiceHostNothingIsRequested)
{
    // The service runs only so that the test can see it received no requests.
    TStandInServer service([](const TRecordedRequest &) { return TCannedReply(); });
    ASSERT_TRUE(service.start());
    const QStringList replies = runLookup({QStringLiteral("http://one.org/"), QStringLiteral("http://two.org/")},
                                          {QString(), kWord});
    EXPECT_EQ(replies, QStringList({QString(), QString()}));
    EXPECT_TRUE(service.Requests().isEmpty());
    // No addresses give no replies.
    EXPECT_TRUE(runLookup({}, {service.Authority(), kWord}).isEmpty());
}

} // namespace
