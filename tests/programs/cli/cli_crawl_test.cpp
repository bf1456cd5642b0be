// pagewright-cli crawl run as a process against a stand-in site: its exit
// statuses, its progress lines, and a crawl killed with SIGKILL that --resume
// finishes without requesting a finished page again.
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "tests/support/cli_process.h"
#include "tests/support/stand_in_server.h"

#include <gtest/gtest.h>

namespace {

// Pages /p0 to /p39 answer with HTML; the resume test expects each of them to be requested at
// least once, and the killed run to have seen fewer than this many targets.
constexpr int kPages = 40;

// A line of pages, each linking to the next two, slow enough to be killed
// in the middle; /broken is linked from the start.
class TLineSite {
public:
    explicit TLineSite(int delayMs = 0)
        : Server([this, delayMs](const TRecordedRequest &request) {
            ++Seen[request.Target];
            TCannedReply reply;
            reply.DelayMs = delayMs;
            const QByteArray path = request.Target;
            if (path == "/robots.txt") {
                reply.Status = 404;
                return reply;
            }
            if (!path.startsWith("/p")) {
                reply.Status = 404;
                return reply;
            }
            // mid(2) drops "/p", so "/p7" gives 7; a suffix that is not a number makes toInt
            // return 0, and that target is answered as page 0.
            const int n = path.mid(2).toInt();
            // Page 39 links to /p40 and /p41, which end here, so the chain of links stops.
            if (n >= kPages) {
                reply.Status = 404;
                return reply;
            }
            // Page n links to n+1 and n+2, and page 0 also links to /broken, which the non-/p
            // branch answers with 404. That is the broken link FailOnAndProgressLines needs, while
            // the title on every page leaves title-missing nothing to find.
            reply.Body = "<html lang=en><head><title>Page " + QByteArray::number(n)
                         + "</title><meta name=description content='d" + QByteArray::number(n)
                         + "'></head><body><h1>Page</h1><a href=/p" + QByteArray::number(n + 1) + ">next</a> <a href=/p"
                         + QByteArray::number(n + 2) + ">after</a>" + (n == 0 ? "<a href=/broken>b</a>" : "")
                         + "</body></html>";
            return reply;
        })
    {
    }

    QString Start() const { return u"http://"_qs + Server.Authority() + u"/p0"_qs; }

    TStandInServer Server;
    QHash<QByteArray, int> Seen;
};

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"no_proxy"_qs, u"127.0.0.1"_qs);
    return env;
}

CliRun crawl(const QStringList &args, const QString &folder)
{
    return RunCliProcessServing(QStringLiteral(PW_CLI_PATH), QStringList{u"crawl"_qs} + args, 60000, folder, environment());
}

TEST(CliCrawl, UsageErrorsExitWithOne)
{
    QTemporaryDir folder;
    // Each must exit 1: no start address, an unknown scope, a page count that is not a number, an
    // unknown rule id, a non-http scheme, and --resume on a database file that does not exist.
    const QList<QStringList> wrong = {
        {},
        {u"http://127.0.0.1:1/"_qs, u"--scope"_qs, u"planet"_qs},
        {u"http://127.0.0.1:1/"_qs, u"--max-pages"_qs, u"many"_qs},
        {u"http://127.0.0.1:1/"_qs, u"--fail-on"_qs, u"no-such-id"_qs},
        {u"ftp://127.0.0.1/"_qs},
        {u"--resume"_qs, u"--db"_qs, folder.filePath(u"none.sqlite"_qs)},
    };
    for (const QStringList &args : wrong) {
        const CliRun run = crawl(args, folder.path());
        EXPECT_EQ(run.status, 1) << args.join(u' ').toStdString() << run.err.constData();
    }
    const CliRun help = crawl({u"--help"_qs}, folder.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--check-external"));
}

TEST(CliCrawl, StartThatCannotBeCrawledExitsWithTwo)
{
    TLineSite site;
    ASSERT_TRUE(site.Server.start());
    QTemporaryDir folder;
    // /missing is outside /p, so the start page is a 404 and nothing else can be reached.
    const CliRun run = crawl({u"http://"_qs + site.Server.Authority() + u"/missing"_qs, u"--output"_qs, folder.path()}, folder.path());
    EXPECT_EQ(run.status, 2) << run.err.constData();
    EXPECT_TRUE(run.err.contains("HTTP 404")) << run.err.constData();
}

TEST(CliCrawl, FailOnAndProgressLines)
{
    TLineSite site;
    ASSERT_TRUE(site.Server.start());
    QTemporaryDir folder;
    // Status 5 comes from --fail-on matching the /broken link, even though the progress lines show
    // the crawl itself reached the finished outcome.
    const CliRun failing = crawl({site.Start(), u"--output"_qs, folder.path(), u"--fail-on"_qs, u"broken-link"_qs,
                                  u"--progress-lines"_qs},
                                 folder.path());
    EXPECT_EQ(failing.status, 5) << failing.err.constData();
    EXPECT_TRUE(failing.out.contains("\"event\":\"finished\"")) << failing.out.constData();
    EXPECT_TRUE(failing.out.contains("\"outcome\":\"finished\""));
    EXPECT_TRUE(QFile::exists(folder.filePath(u"crawl.sqlite"_qs)));

    const CliRun passing = crawl({site.Start(), u"--output"_qs, folder.path(), u"--fail-on"_qs, u"title-missing"_qs},
                                 folder.path());
    EXPECT_EQ(passing.status, 0) << passing.err.constData();
}

TEST(CliCrawl, KilledCrawlResumesWithoutRequestingFinishedPagesAgain)
{
    // 40 ms per reply means forty pages over two connections take at least 40 × 40 / 2 = 800 ms,
    // which leaves room to kill the crawl partway.
    TLineSite site(40);
    ASSERT_TRUE(site.Server.start());
    QTemporaryDir folder;
    const QString db = folder.filePath(u"crawl.sqlite"_qs);

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(PW_CLI_PATH), {u"crawl"_qs, site.Start(), u"--db"_qs, db, u"--output"_qs, folder.path(),
                                                u"--concurrency"_qs, u"2"_qs, u"--progress-lines"_qs});
    QByteArray out;
    // Polls until a progress line shows a done count starting with 1 or 2, twelve targets have
    // been requested, or the process has stopped, which the next assertion rejects.
    const bool midway = WaitUntil([&] {
        out += process.readAllStandardOutput();
        return out.contains("\"done\":1") || out.contains("\"done\":2") || process.state() == QProcess::NotRunning
               || site.Seen.size() >= 12;
    }, 30000);
    ASSERT_TRUE(midway);
    ASSERT_EQ(process.state(), QProcess::Running) << "the crawl ended before it could be killed";
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(5000);
    const QHash<QByteArray, int> before = site.Seen;
    ASSERT_LT(before.size(), kPages);

    // No start address is given: --resume must take it, and the pending pages, from the database.
    const CliRun resumed = crawl({u"--resume"_qs, u"--db"_qs, db, u"--output"_qs, folder.path()}, folder.path());
    EXPECT_EQ(resumed.status, 0) << resumed.err.constData();

    // Only what was in flight at the kill (two connections, and at most one
    // answer being committed at that instant) comes again.
    int again = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != "/robots.txt" && site.Seen.value(it.key()) > it.value())
            ++again;
    EXPECT_LE(again, 3);
    for (int n = 0; n < kPages; ++n)
        EXPECT_GE(site.Seen.value("/p" + QByteArray::number(n)), 1) << n;
    // No target is requested more than twice across both runs.
    for (auto it = site.Seen.cbegin(); it != site.Seen.cend(); ++it)
        EXPECT_LE(it.value(), 2) << it.key().constData();
}

} // namespace
