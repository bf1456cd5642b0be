// "monitor --due" sharing its work: a folder of projects with their own
// monitoring switch, shards, two workers at once, and the --json report,
// as processes against stand-in engines on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/cli_process.h"
#include "tests/support/test_files.h"

namespace {

class CliMonitorFleet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path and XDG folder below lives in FHome, so a failed temporary folder stops the
        // test here.
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, FHome.filePath(u"config"_qs));
        FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.filePath(u"data"_qs));
        FEnvironment.insert(u"XDG_RUNTIME_DIR"_qs, FHome.filePath(u"runtime"_qs));
        QDir().mkpath(FHome.filePath(u"runtime"_qs));
        // Only the runtime folder is created and limited to its owner, as the XDG rules require
        // for it.
        QFile::setPermissions(FHome.filePath(u"runtime"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Google and Yahoo on one TLS stand-in (told apart by path), Bing on a plain one;
        // the shop is third on every first page.
        auto page = [](TSearchEngine engine) {
            // Links r1.example to r10.example, with position 3 replaced by the shop; rival.example
            // never appears, so the rival's position is 0 in every result.
            QList<QByteArray> links;
            for (int i = 1; i <= 10; ++i)
                links.append(i == 3 ? "https://shop.example/" : "https://r" + QByteArray::number(i) + ".example/");
            TCannedReply reply;
            reply.Body = ResultPage(engine, links, QByteArray());
            return reply;
        };
        // Requests whose target starts with "/search;" get a Yahoo page and all others a Google
        // page, so one server answers both engines.
        FSecure = std::make_unique<TStandInServer>(
            [page](const TRecordedRequest &request) { return page(request.Target.startsWith("/search;") ? seYahoo : seGoogle); },
            true);
        FBing = std::make_unique<TStandInServer>([page](const TRecordedRequest &) { return page(seBing); });
        ASSERT_TRUE(FSecure->start());
        ASSERT_TRUE(FBing->start());
        // Appended to every measuring command so that each engine host points at one of the two
        // servers, with no pause between searches.
        FSearch = {"--google-host", FSecure->Authority(), "--bing-host", FBing->Authority(), "--ca-certificates",
                   QStringLiteral(PW_SEARCH_DATA_DIR "/test-only-standin.crt"), "--search-pause", "0"};
    }
    CliRun cli(const QStringList &args) const
    {
        // Waits up to 30000 ms, with FHome as the working directory.
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 30000, FHome.path(), FEnvironment);
    }
    // Runs the commands at the same time while the stand-ins keep serving.
    std::vector<CliRun> cliTogether(const std::vector<QStringList> &commands) const
    {
        // Each process starts before any is waited on, so all of them run at once.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList &args : commands) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessEnvironment(FEnvironment);
            processes.back()->start(QStringLiteral(PW_CLI_PATH), args);
        }
        // Polls until every process has stopped, for at most 120000 ms.
        WaitUntil([&] {
            for (const auto &process : processes)
                if (process->state() != QProcess::NotRunning)
                    return false;
            return true;
        }, 120000);
        std::vector<CliRun> runs;
        for (const auto &process : processes) {
            CliRun run;
            // A process still running after the wait is killed and its status is not set from it;
            // a crash gives -1 and a normal exit gives its exit code.
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            } else {
                run.status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
            }
            run.out = process->readAllStandardOutput();
            run.err = process->readAllStandardError();
            runs.push_back(run);
        }
        return runs;
    }
    // A project of the shop and a rival with two keywords, Yahoo on the stand-in.
    void createProject(const QString &file, bool monitored) const
    {
        // Creates the parent folder first, since the tests put project files in nested folders.
        QDir().mkpath(QFileInfo(file).path());
        // The Yahoo host is given at creation, so it is stored with the project, while the Google
        // and Bing hosts come from FSearch on each monitor run.
        CliRun run = cli({"project", "create", file, "--page", "https://shop.example/", "--competitor",
                          "https://rival.example/", "--keyword", "shoes", "--keyword", "boots", "--yahoo",
                          FSecure->Authority(), "--monitor", monitored ? "on" : "off"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    QString path(const QString &name) const { return FHome.filePath(name); }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
    std::unique_ptr<TStandInServer> FSecure, FBing;
    QStringList FSearch;
};

// A parse error is recorded as a test failure that shows the text, and the empty array that
// document.array() then gives lets the test carry on.
QJsonArray jsonArray(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.array();
}

} // namespace

TEST_F(CliMonitorFleet, ShardAndFolderGoWithDueOnly)
{
    QDir().mkpath(path(u"projects"_qs));
    struct Case {
        QStringList args;
        int status;
    };
    // Each combination is rejected: --shard with --list or with a single file, --projects with
    // --list, shard index 2 of 2, shard "x" and --monitor yes exit 1, while a missing projects
    // folder exits 2.
    for (const Case &c : {Case{{"monitor", "--list", "--shard", "0/2"}, 1},
                          Case{{"monitor", path(u"p.pgwr"_qs), "--shard", "0/2"}, 1},
                          Case{{"monitor", "--list", "--projects", path(u"projects"_qs)}, 1},
                          Case{{"monitor", "--due", "--shard", "2/2"}, 1},
                          Case{{"monitor", "--due", "--shard", "x"}, 1},
                          Case{{"monitor", "--due", "--projects", path(u"missing"_qs)}, 2},
                          Case{{"project", "create", path(u"p.pgwr"_qs), "--page", "x", "--monitor", "yes"}, 1}}) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString() << "\n" << run.err.toStdString();
    }
    // An empty folder has nothing due.
    const CliRun run = cli({"monitor", "--due", "--projects", path(u"projects"_qs), "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(jsonArray(run.out), QJsonArray());
}

TEST_F(CliMonitorFleet, TwoWorkersOnOneShardMeasureEachSwitchedOnProjectOnce)
{
    QSet<QString> on;
    for (int i = 0; i < 8; ++i) {
        // i % 3 spreads the eight files over client0 to client2; for example, i = 5 gives
        // client2/site5.pgwr, the only project created with monitoring off.
        const QString file = path(QStringLiteral("projects/client%1/site%2.pgwr").arg(i % 3).arg(i));
        createProject(file, i != 5);
        if (i != 5)
            on.insert(file);
    }
    const QJsonObject shown = QJsonDocument::fromJson(cli({"project", "show", path(u"projects/client2/site5.pgwr"_qs)}).out).object();
    // The default of true makes a missing "enabled" key fail as well.
    EXPECT_EQ(shown[u"monitoring"_qs].toObject()[u"enabled"_qs].toBool(true), false);

    // Shard 0/1 covers every project, and two identical workers run it at once, so any project
    // both of them measured would show up twice.
    const QStringList due = QStringList{"monitor", "--due", "--projects", path(u"projects"_qs), "--shard", "0/1", "--json"} + FSearch;
    const std::vector<CliRun> runs = cliTogether({due, due});
    QSet<QString> measured;
    const QByteArray today = QDate::currentDate().toString(u"yyyy-MM-dd"_qs).toLatin1();
    for (const CliRun &run : runs) {
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        for (const QJsonValue &entry : jsonArray(run.out)) {
            const QJsonObject project = entry.toObject();
            const QString file = project[u"project"_qs].toString();
            EXPECT_FALSE(measured.contains(file)) << file.toStdString() << " measured twice";
            measured.insert(file);
            EXPECT_TRUE(project[u"error"_qs].isNull()) << file.toStdString();
            EXPECT_TRUE(QDateTime::fromString(project[u"measured"_qs].toString(), Qt::ISODate).isValid());
            // 2 keywords x 2 pages x 3 families, one domain each.
            const QJsonArray positions = project[u"positions"_qs].toArray();
            // 2 keywords x 2 pages x 3 engines = 12 positions.
            EXPECT_EQ(positions.size(), 12) << file.toStdString();
            EXPECT_TRUE(positions.contains(QJsonObject{{u"keyword"_qs, u"boots"_qs}, {u"engine"_qs, u"bing.com"_qs},
                                                       {u"page"_qs, u"https://shop.example/"_qs}, {u"position"_qs, 3}}));
            // The rival is in no result list, so its position is 0.
            EXPECT_TRUE(positions.contains(QJsonObject{{u"keyword"_qs, u"shoes"_qs}, {u"engine"_qs, u"google.com"_qs},
                                                       {u"page"_qs, u"https://rival.example/"_qs}, {u"position"_qs, 0}}));
        }
    }
    EXPECT_EQ(measured, on);
    for (const QString &file : on) {
        const QByteArray text = ReadTestFile(file);
        // Each measured file gains 12 lines that begin with today's date followed by "=", one per
        // position.
        EXPECT_EQ(text.count("\n" + today + "="), 12) << text.toStdString();
        EXPECT_TRUE(text.contains("[Monitoring]\nEnabled=1\nLast Measured=")) << text.toStdString();
    }
    // The switched-off project gets no line for today.
    EXPECT_FALSE(ReadTestFile(path(u"projects/client2/site5.pgwr"_qs)).contains(today + "="));

    // Nothing is due afterwards, whatever the shard.
    for (const QString &shard : {u"0/3"_qs, u"1/3"_qs, u"2/3"_qs}) {
        // With every project just measured, each of the three shards prints nothing and exits 0.
        const CliRun run = cli(QStringList{"monitor", "--due", "--projects", path(u"projects"_qs), "--shard", shard} + FSearch);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray());
    }
}

TEST_F(CliMonitorFleet, ShardsOfTheMonitoredListShareItsDueProjects)
{
    QSet<QString> listed;
    // The projects are created with monitoring off and then added to the monitored list, which
    // monitor --due reads when no --projects folder is given.
    for (int i = 0; i < 6; ++i) {
        const QString file = path(QStringLiteral("list/p%1.pgwr").arg(i));
        createProject(file, false);
        ASSERT_EQ(cli({"monitor", "--add", file}).status, 0);
        listed.insert(file);
    }
    std::vector<QStringList> workers;
    for (int index = 0; index < 3; ++index)
        workers.push_back(QStringList{"monitor", "--due", "--shard", QStringLiteral("%1/3").arg(index), "--json"} + FSearch);
    QSet<QString> measured;
    for (const CliRun &run : cliTogether(workers)) {
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        for (const QJsonValue &entry : jsonArray(run.out)) {
            const QString file = entry.toObject()[u"project"_qs].toString();
            EXPECT_FALSE(measured.contains(file)) << file.toStdString();
            measured.insert(file);
        }
    }
    EXPECT_EQ(measured, listed);
    // After the runs, no listed entry is due; the default of true makes a missing "due" key fail.
    for (const QJsonValue &entry : jsonArray(cli({"monitor", "--list", "--json"}).out))
        EXPECT_FALSE(entry.toObject()[u"due"_qs].toBool(true));
}

// Project names that cannot be read as project files (a FIFO, a link to a
// device, a name that is not UTF-8) stall nothing: each is reported and the
// run exits 2, and the readable project is measured.
TEST_F(CliMonitorFleet, UnreadableProjectsAreReportedAndTheRestMeasured)
{
    const QString good = path(u"projects/good.pgwr"_qs);
    createProject(good, true);
    // A named pipe with the project extension; opening it for reading would block until a writer
    // appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"projects/fifo.pgwr"_qs)).constData(), 0600), 0);
    // A symbolic link to /dev/zero, a device.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, path(u"projects/zero.pgwr"_qs)));
    // A file name built from raw bytes that are not valid UTF-8.
    const QByteArray latin1 = QFile::encodeName(path(u"projects"_qs)) + "/caf\xe9.pgwr";
    ASSERT_TRUE(QFile::copy(good, path(u"projects/plain.tmp"_qs)));
    // ::rename takes the raw byte path, which a QString path could not carry.
    ASSERT_EQ(::rename(QFile::encodeName(path(u"projects/plain.tmp"_qs)).constData(), latin1.constData()), 0);

    const CliRun run = cli(QStringList{"monitor", "--due", "--projects", path(u"projects"_qs), "--json"} + FSearch);
    // Exit 2 because of the unreadable names, while the good project is still measured in the same
    // run.
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    QStringList reported;
    bool goodMeasured = false;
    for (const QJsonValue &entry : jsonArray(run.out)) {
        const QJsonObject project = entry.toObject();
        // Only the file name is kept, so the expected messages do not depend on the temporary
        // folder.
        const QString name = QFileInfo(project[u"project"_qs].toString()).fileName();
        if (name == u"good.pgwr")
            goodMeasured = project[u"error"_qs].isNull() && project[u"positions"_qs].toArray().size() == 12;
        else
            reported << name + u": "_qs + project[u"error"_qs].toString();
    }
    EXPECT_TRUE(goodMeasured) << run.out.toStdString();
    reported.sort();
    // Sorted to compare regardless of order; the byte that is not valid UTF-8 shows up in the
    // reported name as U+FFFD.
    EXPECT_EQ(reported, QStringList({u"caf\ufffd.pgwr: its path is not valid UTF-8, so it cannot be opened; rename it"_qs,
                                     u"fifo.pgwr: it is a FIFO (named pipe), not a regular file"_qs,
                                     u"zero.pgwr: it is a device, not a regular file"_qs}));
}
