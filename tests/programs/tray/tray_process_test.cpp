// pagewrighttray as a process (offscreen, short interval) with its own
// settings, runtime and data folders, against stand-in engines on 127.0.0.1:
// one instance, "-exit", the measuring cycle's order, list changes through
// the socket and the flag file, a project deleted mid-measurement, SIGTERM,
// a list that cannot be written, and a tray and "monitor --due" sharing one
// list.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/cli_process.h"
#include "tests/support/small_filesystem.h"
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
                const bool yahoo = request.Target.startsWith("/search;");
                FSearches.append({yahoo ? u"yahoo"_qs : u"google"_qs, QString::fromLatin1(request.Target)});
                TCannedReply reply;
                reply.Body = ResultPage(yahoo ? seYahoo : seGoogle, {"https://shop.example/", "https://x.example/"}, {});
                return reply;
            },
            true);
        FBing = std::make_unique<TStandInServer>([this](const TRecordedRequest &request) {
            FSearches.append({u"bing"_qs, QString::fromLatin1(request.Target)});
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
    QProcess *startTray(const QStringList &args = {u"--interval"_qs, u"1"_qs},
                        QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        FTrays.push_back(std::make_unique<QProcess>());
        QProcess *tray = FTrays.back().get();
        tray->setProcessEnvironment(FEnvironment);
        tray->setProcessChannelMode(channels);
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
    static QString keywordOf(const QString &target)
    {
        const QString query = target.section(u'?', 1);
        for (const QString &pair : query.split(u'&'))
            if (pair.startsWith(u"q="_qs) || pair.startsWith(u"p="_qs))
                return QUrl::fromPercentEncoding(pair.mid(2).toUtf8());
        return {};
    }
    // The keywords searched, in the order the engines saw them (one per search).
    QStringList keywordsSearched() const
    {
        QStringList keywords;
        for (const TSearch &search : FSearches)
            keywords << keywordOf(search.Target);
        return keywords;
    }
    // How often each keyword was searched on each engine ("bing bravo" -> 1).
    QMap<QString, int> searchesByEngine() const
    {
        QMap<QString, int> counts;
        for (const TSearch &search : FSearches)
            ++counts[search.Engine + u' ' + keywordOf(search.Target)];
        return counts;
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
    std::unique_ptr<TStandInServer> FSecure, FBing;
    struct TSearch {
        QString Engine; // google, yahoo or bing
        QString Target;
    };
    QList<TSearch> FSearches;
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

// A project that cannot be claimed (its measuring time cannot be stored) is
// not measured; the tray says why once and passes it over, rather than
// trying it again at every check.
TEST_F(TrayProcess, AProjectThatCannotBeClaimedIsNotMeasuredAndReportedOnce)
{
    const QString a = project("a.pgwr", "alpha"), b = project("b.pgwr", "bravo");
    for (const QString &file : {a, b})
        ASSERT_EQ(cli({"monitor", "--add", file}).status, 0);
    // The settings, readable but full: on a small file system where one can
    // be mounted, else in a folder without write permission.
    TSmallFileSystem small(256);
    const QString config = small.Mounted() ? small.Path() : FHome.filePath(u"config"_qs);
    if (!small.Mounted() && ::geteuid() == 0)
        GTEST_SKIP() << "needs a file system to fill, or a user whom permissions bind";
    const QString settingsFile = config + u"/Tallowby/Pagewright.conf"_qs;
    if (small.Mounted()) {
        QDir().mkpath(config + u"/Tallowby"_qs);
        ASSERT_TRUE(QFile::copy(FHome.filePath(u"config/Tallowby/Pagewright.conf"_qs), settingsFile));
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, config);
        small.FillLeaving(0);
    } else {
        QFile::setPermissions(config + u"/Tallowby"_qs, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray settings = ReadTestFile(settingsFile);

    QProcess *tray = startTray({u"--interval"_qs, u"1"_qs}, QProcess::SeparateChannels);
    QByteArray errors;
    WaitUntil([&] {
        errors += tray->readAllStandardError();
        return false;
    }, 4500); // four checks
    tray->kill();
    tray->waitForFinished();
    errors += tray->readAllStandardError();
    QFile::setPermissions(config + u"/Tallowby"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(FSearches.size(), 0) << keywordsSearched().join(u' ').toStdString();
    for (const QString &file : {a, b})
        EXPECT_EQ(ReadTestFile(file).count(kToday + "="), 0) << file.toStdString();
    // One line for each project, not one at every check.
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2) << errors.toStdString();
    for (const QByteArray &line : lines)
        EXPECT_TRUE(line.startsWith("pagewrighttray: ") && line.contains("Pagewright.conf")) << line.toStdString();
    EXPECT_EQ(ReadTestFile(settingsFile), settings);
}

// The tray and "monitor --due" over one list at the same time: each claims a
// project under its file's lock, so every project is measured once.
TEST_F(TrayProcess, TrayAndDueRunTogetherMeasureEveryListedProjectOnce)
{
    constexpr int kProjects = 50;
    QStringList files, keywords;
    for (int i = 0; i < kProjects; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        keywords << u"keyword"_qs + number;
        files << project(qPrintable(u"p"_qs + number + u".pgwr"_qs), qPrintable(keywords.back()));
        ASSERT_EQ(cli({"monitor", "--add", files.back()}).status, 0);
    }
    QProcess due;
    due.setProcessEnvironment(FEnvironment);
    due.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both must get a share however busy the machine is: the run starts once
    // the tray is measuring, and each measurement takes a little while.
    FBingDelayMs = 50;
    startTray();
    ASSERT_TRUE(WaitUntil([&] { return !FSearches.isEmpty(); }, 60000));
    due.start(QStringLiteral(PW_CLI_PATH), {u"monitor"_qs, u"--due"_qs, u"--json"_qs});
    ASSERT_TRUE(due.waitForStarted());
    auto allStored = [&] {
        for (const QString &file : files)
            if (ReadTestFile(file).count(kToday + "=") != 3)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return ended(&due) && allStored(); }, 180000));
    EXPECT_EQ(due.exitCode(), 0);
    // Both took their share (the run reports what it measured).
    const qsizetype measuredByDue = QJsonDocument::fromJson(due.readAllStandardOutput()).array().size();
    EXPECT_GT(measuredByDue, 0);
    EXPECT_LT(measuredByDue, kProjects);
    // Done when no search has come for well over the tray's interval.
    for (qsizetype seen = -1; seen != FSearches.size();) {
        seen = FSearches.size();
        WaitUntil([] { return false; }, 2500);
    }

    QMap<QString, int> expected;
    for (const QString &keyword : keywords)
        for (const char *engine : {"google", "yahoo", "bing"})
            expected.insert(QLatin1String(engine) + u' ' + keyword, 1);
    const QMap<QString, int> searched = searchesByEngine();
    for (auto it = searched.begin(); it != searched.end(); ++it)
        EXPECT_EQ(it.value(), expected.value(it.key())) << it.key().toStdString() << " searched " << it.value()
                                                        << " times";
    EXPECT_EQ(searched.size(), expected.size());
    for (const QString &file : files)
        EXPECT_EQ(ReadTestFile(file).count(kToday + "="), 3) << file.toStdString();
}
