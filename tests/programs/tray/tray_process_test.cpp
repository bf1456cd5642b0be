// pagewrighttray as a process (offscreen, short interval) with its own
// settings, runtime and data folders, against stand-in engines on 127.0.0.1:
// one instance, "-exit", the measuring cycle's order, list changes through
// the socket and the flag file, a project deleted mid-measurement, SIGTERM.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/cli_process.h"
#include "tests/support/test_files.h"

namespace {

class TrayProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"config", "data", "runtime"}) {
            QDir().mkpath(FHome.filePath(QLatin1String(folder)));
        }
        QFile::setPermissions(FHome.filePath(u"runtime"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, FHome.filePath(u"config"_qs));
        FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.filePath(u"data"_qs));
        FEnvironment.insert(u"XDG_RUNTIME_DIR"_qs, FHome.filePath(u"runtime"_qs));
        FEnvironment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);

        // Every engine answers from a stand-in; Bing is slow so that a
        // measurement takes long enough to be caught in flight.
        FSecure = std::make_unique<TStandInServer>(
            [this](const TRecordedRequest &request) {
                FTargets << QString::fromLatin1(request.Target);
                TCannedReply reply;
                const bool yahoo = request.Target.startsWith("/search;");
                reply.Body = ResultPage(yahoo ? seYahoo : seGoogle, {"https://shop.example/", "https://x.example/"}, {});
                return reply;
            },
            true);
        FBing = std::make_unique<TStandInServer>([this](const TRecordedRequest &request) {
            FTargets << QString::fromLatin1(request.Target);
            TCannedReply reply;
            reply.Body = ResultPage(seBing, {"https://x.example/"}, {});
            reply.DelayMs = FBingDelayMs;
            return reply;
        });
        ASSERT_TRUE(FSecure->start());
        ASSERT_TRUE(FBing->start());
        for (const QStringList &setting :
             {QStringList{"google-host", FSecure->Authority()}, QStringList{"bing-host", FBing->Authority()},
              QStringList{"ca-certificates", QStringLiteral(PW_SEARCH_DATA_DIR "/test-only-standin.crt")},
              QStringList{"search-pause", "0"}})
            ASSERT_EQ(cli(QStringList{"settings"} + setting).status, 0);
    }
    void TearDown() override
    {
        for (auto &tray : FTrays)
            if (tray->state() != QProcess::NotRunning) {
                tray->kill();
                tray->waitForFinished();
            }
    }

    CliRun cli(const QStringList &args) const
    {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 30000, FHome.path(), FEnvironment);
    }
    QProcess *startTray(const QStringList &args = {u"--interval"_qs, u"1"_qs})
    {
        FTrays.push_back(std::make_unique<QProcess>());
        QProcess *tray = FTrays.back().get();
        tray->setProcessEnvironment(FEnvironment);
        tray->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tray->start(QStringLiteral(PW_TRAY_PATH), args);
        EXPECT_TRUE(tray->waitForStarted());
        return tray;
    }
    QString project(const char *name, const char *keyword)
    {
        const QString file = FHome.filePath(QLatin1String(name));
        EXPECT_EQ(cli({"project", "create", file, "--page", "https://shop.example/", "--keyword",
                       QLatin1String(keyword), "--yahoo", FSecure->Authority()})
                      .status,
                  0);
        return file;
    }
    static bool ended(QProcess *process) { return process->state() == QProcess::NotRunning; }
    // The keywords searched, in the order the engines saw them (one per search).
    QStringList keywordsSearched() const
    {
        QStringList keywords;
        for (const QString &target : FTargets) {
            const QString query = target.section(u'?', 1);
            for (const QString &pair : query.split(u'&'))
                if (pair.startsWith(u"q="_qs) || pair.startsWith(u"p="_qs))
                    keywords << QUrl::fromPercentEncoding(pair.mid(2).toUtf8());
        }
        return keywords;
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
    std::unique_ptr<TStandInServer> FSecure, FBing;
    QStringList FTargets;
    int FBingDelayMs = 0;
    std::vector<std::unique_ptr<QProcess>> FTrays;
};

const QByteArray kToday = QDate::currentDate().toString(u"yyyy-MM-dd"_qs).toLatin1();

} // namespace

TEST_F(TrayProcess, OneInstanceAndExitClosesTheRunningOne)
{
    QProcess *first = startTray({u"--interval"_qs, u"3600"_qs});
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(FHome.filePath(u"runtime/Pagewright.Tray"_qs)); }, 15000));
    QProcess *second = startTray({u"--interval"_qs, u"3600"_qs});
    ASSERT_TRUE(WaitUntil([&] { return ended(second); }, 10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(ended(first));

    QProcess *exit = startTray({u"-exit"_qs});
    ASSERT_TRUE(WaitUntil([&] { return ended(exit); }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return ended(first); }, 10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);

    // Nothing runs: "-exit" ends at once and starts nothing.
    QProcess *alone = startTray({u"-exit"_qs});
    EXPECT_TRUE(WaitUntil([&] { return ended(alone); }, 10000));
    EXPECT_EQ(alone->exitCode(), 0);
}

TEST_F(TrayProcess, MeasuresDueProjectsOneAtATimeInListOrderAndPicksUpChanges)
{
    const QString a = project("a.pgwr", "alpha"), b = project("b.pgwr", "bravo"), c = project("c.pgwr", "charlie");
    for (const QString &file : {a, b, c})
        ASSERT_EQ(cli({"monitor", "--add", file}).status, 0);
    startTray();
    ASSERT_TRUE(WaitUntil([&] { return ReadTestFile(c).count(kToday + "=") == 3; }, 60000));
    // One project after the other, each with all three families.
    QStringList order = keywordsSearched();
    order.removeDuplicates();
    EXPECT_EQ(order, (QStringList{u"alpha"_qs, u"bravo"_qs, u"charlie"_qs}));
    for (const QString &file : {a, b, c})
        EXPECT_EQ(ReadTestFile(file).count(kToday + "="), 3) << file.toStdString();

    // Added while the tray runs: told through the socket, measured next.
    const QString d = project("d.pgwr", "delta");
    ASSERT_EQ(cli({"monitor", "--add", d}).status, 0);
    EXPECT_TRUE(WaitUntil([&] { return ReadTestFile(d).count(kToday + "=") == 3; }, 30000));

    // Added while the tray cannot be reached: the flag file brings it in at the next check.
    const QString e = project("e.pgwr", "echo");
    QProcessEnvironment elsewhere = FEnvironment;
    elsewhere.insert(u"XDG_RUNTIME_DIR"_qs, FHome.filePath(u"config"_qs));
    ASSERT_EQ(RunCliProcess(QStringLiteral(PW_CLI_PATH), {"monitor", "--add", e}, 30000, FHome.path(), elsewhere).status, 0);
    QFile flag(FHome.filePath(u"data/Tallowby/Pagewright/Reports/monitorlist_changed.txt"_qs));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    EXPECT_TRUE(WaitUntil([&] { return ReadTestFile(e).count(kToday + "=") == 3; }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return !flag.exists(); }, 5000));
    // Nothing is measured twice in one day.
    EXPECT_EQ(ReadTestFile(a).count(kToday + "="), 3);
}

TEST_F(TrayProcess, ADeletedProjectGetsNothingAndTermEndsAMeasurementAtOnce)
{
    FBingDelayMs = 1500;
    const QString gone = project("gone.pgwr", "gone"), next = project("next.pgwr", "next");
    ASSERT_EQ(cli({"monitor", "--add", gone}).status, 0);
    ASSERT_EQ(cli({"monitor", "--add", next}).status, 0);
    QProcess *tray = startTray();
    ASSERT_TRUE(WaitUntil([&] { return keywordsSearched().contains(u"gone"_qs); }, 30000));
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(WaitUntil([&] { return ReadTestFile(next).count(kToday + "=") == 3; }, 60000));
    EXPECT_FALSE(QFile::exists(gone));

    // A third project, then SIGTERM while its slow Bing search runs.
    const QString last = project("last.pgwr", "last");
    ASSERT_EQ(cli({"monitor", "--add", last}).status, 0);
    ASSERT_TRUE(WaitUntil([&] { return keywordsSearched().contains(u"last"_qs); }, 30000));
    const QByteArray before = ReadTestFile(last);
    ::kill(pid_t(tray->processId()), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitUntil([&] { return ended(tray); }, 10000));
    EXPECT_LT(clock.elapsed(), 3000);
    // The file is whole: whatever families finished are complete.
    const QByteArray after = ReadTestFile(last);
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_LE(after.count(kToday + "="), 3);
    EXPECT_EQ(cli({"project", "show", last}).status, 0);
}
