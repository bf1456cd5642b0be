// pagewright-cli project, monitor, history and charts as processes, in a
// settings and data folder of the test's own, against stand-in search
// engines on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "tests/support/result_pages.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/cli_process.h"
#include "tests/support/test_files.h"

namespace {

class CliProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, FHome.filePath(u"config"_qs));
        FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.filePath(u"data"_qs));
        FEnvironment.insert(u"XDG_RUNTIME_DIR"_qs, FHome.filePath(u"runtime"_qs));
        QDir().mkpath(FHome.filePath(u"runtime"_qs));
        QFile::setPermissions(FHome.filePath(u"runtime"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CliRun cli(const QStringList &args) const
    {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 30000, FHome.path(), FEnvironment);
    }
    // Runs the program while this thread's event loop keeps the stand-ins serving.
    CliRun cliServing(const QStringList &args) const
    {
        return RunCliProcessServing(QStringLiteral(PW_CLI_PATH), args, 60000, FHome.path(), FEnvironment);
    }
    QString path(const char *name) const { return FHome.filePath(QString::fromLatin1(name)); }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

QJsonValue json(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace

TEST_F(CliProjects, CreateShowAndSetKeepWhatTheyDoNotName)
{
    const QString file = path("shop.pgwr");
    CliRun run = cli({"project", "create", file, "--page", "https://shop.example/", "--competitor", "https://a.example/",
                      "--competitor", "https://b.example/", "--keyword", "shoes", "--color", "#3366ff", "--keyword",
                      "boots", "--google", "google.com, google.de", "--yahoo", "\"odd engine\""});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(cli({"project", "create", file, "--page", "x"}).status, 2); // never over an existing file
    WriteTestFile(file, ReadTestFile(file) + "[Monitoring Set 1]\nKeyword=shoes\nEngine=google.com\nWebsite=https://shop.example/\n"
                                   "2026-12-01=4\n");

    run = cli({"project", "set", file, "--competitor", "https://c.example/", "--bing", "bing.com,bing.de"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    run = cli({"project", "show", file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject shown = json(run.out).toObject();
    EXPECT_EQ(shown[u"page"_qs].toString(), u"https://shop.example/"_qs);
    EXPECT_EQ(shown[u"competitors"_qs].toArray(), QJsonArray({u"https://c.example/"_qs}));
    EXPECT_EQ(shown[u"keywords"_qs].toArray(),
              QJsonArray({QJsonObject{{u"keyword"_qs, u"shoes"_qs}, {u"color"_qs, u"#3366FF"_qs}},
                          QJsonObject{{u"keyword"_qs, u"boots"_qs}, {u"color"_qs, u"#CCFFCC"_qs}}}));
    EXPECT_EQ(shown[u"engines"_qs].toObject(),
              (QJsonObject{{u"google"_qs, QJsonArray({u"google.com"_qs, u"google.de"_qs})},
                           {u"bing"_qs, QJsonArray({u"bing.com"_qs, u"bing.de"_qs})},
                           {u"yahoo"_qs, QJsonArray({u"odd engine"_qs})}}));
    EXPECT_EQ(shown[u"monitored"_qs].toBool(true), false);
    const QByteArray text = ReadTestFile(file);
    EXPECT_FALSE(text.contains("Competitor website 2")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("2026-12-01=4\n")) << text.toStdString();

    for (const QStringList &bad : {QStringList{"project", "create", path("n.pgwr")},
                                   QStringList{"project", "set", file, "--color", "#000000"},
                                   QStringList{"project", "set", file, "--keyword", "a", "--color", "red"},
                                   QStringList{"project", "frobnicate", file}})
        EXPECT_EQ(cli(bad).status, 1) << bad.join(u' ').toStdString();
    EXPECT_EQ(cli({"project", "show", path("missing.pgwr")}).status, 2);
}

TEST_F(CliProjects, MonitoredListAddsListsAndRemoves)
{
    for (const char *name : {"a.pgwr", "b.pgwr"})
        ASSERT_EQ(cli({"project", "create", path(name), "--page", "https://x.example/", "--keyword", "k"}).status, 0);
    EXPECT_EQ(cli({"monitor", "--add", path("a.pgwr")}).status, 0);
    EXPECT_EQ(cli({"monitor", "--add", path("b.pgwr")}).status, 0);
    EXPECT_EQ(cli({"monitor", "--add", path("A.PGWR")}).status, 2); // no such file
    EXPECT_EQ(cli({"monitor", "--add", path("missing.pgwr")}).status, 2);
    CliRun run = cli({"monitor", "--list", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(json(run.out).toArray(),
              QJsonArray({QJsonObject{{u"project"_qs, path("a.pgwr")}, {u"lastMeasured"_qs, QJsonValue()}, {u"due"_qs, true}},
                          QJsonObject{{u"project"_qs, path("b.pgwr")}, {u"lastMeasured"_qs, QJsonValue()}, {u"due"_qs, true}}}));
    EXPECT_TRUE(json(cli({"project", "show", path("a.pgwr")}).out).toObject()[u"monitored"_qs].toBool());
    EXPECT_EQ(cli({"monitor", "--remove", path("a.pgwr")}).status, 0);
    EXPECT_EQ(cli({"monitor", "--list"}).out, path("b.pgwr").toUtf8() + "\tnever\tdue\n");
    EXPECT_EQ(cli({"monitor", "--list", "--add", path("a.pgwr")}).status, 1);
}

// Monitoring that can never give a position is refused, saying why, and
// nothing is switched on.
TEST_F(CliProjects, MonitoringIsRefusedWhereItCannotWork)
{
    struct TCase {
        const char *what;
        QByteArray project;
        const char *why;
    };
    const TCase cases[] = {
        {"a local file", "[Web Page]\nMy web page address=/home/u/index.html\n[Keywords]\nKeyword 1=shoes\n",
         "the project's page is a local file, which no search engine lists"},
        {"a file address", "[Web Page]\nMy web page address=file:///home/u/index.html\n[Keywords]\nKeyword 1=shoes\n",
         "the project's page is a local file"},
        {"no keyword", "[Web Page]\nMy web page address=https://shop.example/\n", "the project has no keyword (--keyword)"},
        {"no engine", "[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=shoes\n"
                      "[Search Engines]\nGoogle=\nBing=\nYahoo=\n",
         "the project uses no search engine (--google, --bing, --yahoo)"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("p.pgwr");
        WriteTestFile(file, c.project);
        CliRun run = cli({"monitor", "--add", file});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith("pagewright-cli monitor: --add: \"" + file.toUtf8() + "\" cannot be monitored: "
                                       + c.why))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith("; it was not added\n")) << run.err.toStdString();
        run = cli({"project", "set", file, "--monitor", "on"});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains("--monitor on: \"" + file.toUtf8() + "\" cannot be monitored: " + c.why))
            << run.err.toStdString();
        EXPECT_EQ(ReadTestFile(file), c.project);
    }
    EXPECT_EQ(cli({"monitor", "--list"}).out, QByteArray());
}

TEST_F(CliProjects, MeasuringAppendsTodaysEncodedPositionsAndDueProjectsAreMeasuredOnce)
{
    // Google and Yahoo speak https (one stand-in tells them apart by path), Bing fails.
    int googleRank = 3;
    TStandInServer secure(
        [&](const TRecordedRequest &request) {
            TCannedReply reply;
            const bool yahoo = request.Target.startsWith("/search;");
            QList<QByteArray> links;
            for (int i = 1; i <= 10; ++i)
                links.append(i == googleRank && !yahoo ? "https://shop.example/offer" : "https://r" + QByteArray::number(i) + ".example/");
            reply.Body = ResultPage(yahoo ? seYahoo : seGoogle, links, QByteArray());
            return reply;
        },
        true);
    TStandInServer bing([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Status = 500;
        return reply;
    });
    ASSERT_TRUE(secure.start());
    ASSERT_TRUE(bing.start());

    const QString file = path("shop.pgwr");
    ASSERT_EQ(cli({"project", "create", file, "--page", "https://shop.example/", "--competitor", "https://rival.example/",
                   "--keyword", "shoes", "--yahoo", secure.Authority()})
                  .status,
              0);
    const QStringList search = {"--google-host", secure.Authority(), "--bing-host", bing.Authority(),
                                "--ca-certificates", QStringLiteral(PW_SEARCH_DATA_DIR "/test-only-standin.crt"),
                                "--search-pause", "0"};
    CliRun run = cliServing(QStringList{"monitor", file, "--json"} + search);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray measured = json(run.out).toArray();
    EXPECT_EQ(measured.size(), 6); // three families, one domain each, two pages
    EXPECT_TRUE(measured.contains(QJsonObject{{u"project"_qs, file}, {u"keyword"_qs, u"shoes"_qs},
                                              {u"engine"_qs, u"google.com"_qs}, {u"page"_qs, u"https://shop.example/"_qs},
                                              {u"position"_qs, 3}}))
        << run.out.toStdString();

    const QByteArray today = QDate::currentDate().toString(u"yyyy-MM-dd"_qs).toLatin1();
    auto expectDay = [&](const char *engine, const char *page, int position) {
        const QByteArray set = "Engine=" + QByteArray(engine) + "\nWebsite=" + page + "\n" + today + "="
                               + QByteArray::number(position) + "\n";
        EXPECT_TRUE(ReadTestFile(file).contains(set)) << set.toStdString() << "\n" << ReadTestFile(file).toStdString();
    };
    expectDay("google.com", "https://shop.example/", 3);
    expectDay("google.com", "https://rival.example/", 0);
    expectDay("bing.com", "https://shop.example/", -1);
    expectDay(secure.Authority().toLatin1().constData(), "https://shop.example/", 0);

    // Measured again the same day: the day is overwritten, not added.
    googleRank = 5;
    ASSERT_EQ(cli({"monitor", "--add", file}).status, 0);
    run = cliServing(QStringList{"monitor", "--due"} + search);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("shoes\tgoogle.com\thttps://shop.example/\t5\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("shoes\tbing.com\thttps://shop.example/\tfailed\n")) << run.out.toStdString();
    expectDay("google.com", "https://shop.example/", 5);
    EXPECT_EQ(ReadTestFile(file).count(today + "="), 6);
    EXPECT_EQ(ReadTestFile(file).count("[Monitoring Set "), 6);
    // Stamped when it started: nothing is due now.
    run = cli({"monitor", "--list", "--json"});
    EXPECT_FALSE(json(run.out).toArray()[0].toObject()[u"due"_qs].toBool(true));
    EXPECT_FALSE(json(run.out).toArray()[0].toObject()[u"lastMeasured"_qs].isNull());
    EXPECT_EQ(cliServing(QStringList{"monitor", "--due"} + search).out, QByteArray());
}

TEST_F(CliProjects, ARunWhoseEverySearchFailedIsNotCheckedRatherThanNotFound)
{
    TStandInServer down([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Status = 503;
        return reply;
    });
    ASSERT_TRUE(down.start());
    const QString file = path("shop.pgwr");
    ASSERT_EQ(cli({"project", "create", file, "--page", "https://shop.example/", "--keyword", "shoes", "--yahoo",
                   down.Authority()})
                  .status,
              0);
    // Google and Yahoo are asked over TLS, which the plain stand-in cannot speak; Bing gets 503.
    const QStringList search = {"--google-host", down.Authority(), "--bing-host", down.Authority(), "--search-pause",
                                "0"};
    CliRun run = cliServing(QStringList{"monitor", file} + search);
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("pagewright-cli monitor: every search failed (3 of 3)")) << run.err.toStdString();
    EXPECT_EQ(run.out.count("\tfailed\n"), 3) << run.out.toStdString();
    EXPECT_TRUE(cli({"monitor", "--help"}).out.contains("3 every search of the run failed"));

    // The Monitoring page tells the failure from "not in the top results".
    run = cli({"charts", file});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QByteArray page = ReadTestFile(QString::fromUtf8(run.out.trimmed()));
    EXPECT_TRUE(page.contains("The positions could not be checked: every search failed (last tried on "
                              + QDate::currentDate().toString(u"yyyy-MM-dd"_qs).toLatin1() + ")."))
        << page.toStdString();
    EXPECT_FALSE(page.contains("None of the sites was found"));
}

TEST_F(CliProjects, HistoryExportsImportsAndRefusesBadRows)
{
    const QString file = path("shop.pgwr");
    ASSERT_EQ(cli({"project", "create", file, "--page", "https://shop.example/", "--keyword", "shoes"}).status, 0);
    WriteTestFile(path("in.csv"), "keyword,engine,page,date,position\r\nshoes,google.com,https://shop.example/,2026-12-01,4\r\n"
                             "\"shoes, \"\"red\"\"\",google.com,https://shop.example/,2026-12-02,-1\r\n");
    CliRun run = cli({"history", file, "--import", path("in.csv")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(cli({"history", file}).out, ReadTestFile(path("in.csv")));

    const QByteArray before = ReadTestFile(file);
    WriteTestFile(path("bad.csv"), "shoes,google.com,https://shop.example/,2026-12-03,1\nshoes,google.com,2026-12-04,1\n");
    run = cli({"history", file, "--import", path("bad.csv")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("line 2: 4 columns")) << run.err.toStdString();
    EXPECT_EQ(ReadTestFile(file), before);

    run = cli({"charts", file, "--output", path("charts")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, path("charts/Monitoring Charts.html").toUtf8() + "\n");
    EXPECT_TRUE(QFile::exists(path("charts/jquery.flot.js")));
    // Without --output the page goes to the project's working directory, found again next time.
    const QByteArray first = cli({"charts", file}).out;
    EXPECT_TRUE(first.endsWith("/Monitoring/Monitoring Charts.html\n")) << first.toStdString();
    EXPECT_EQ(cli({"charts", file}).out, first);
}

TEST_F(CliProjects, ConcurrentWritersLoseNoKeyAndNoDay)
{
    const QString file = path("shop.pgwr");
    ASSERT_EQ(cli({"project", "create", file, "--page", "https://shop.example/", "--keyword", "shoes"}).status, 0);
    constexpr int kRounds = 12;
    constexpr int kImporters = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        auto start = [&](const QStringList &args) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessEnvironment(FEnvironment);
            running.back()->start(QStringLiteral(PW_CLI_PATH), args);
        };
        for (int importer = 0; importer < kImporters; ++importer) {
            const QString csv = path("r%1-%2.csv").arg(round).arg(importer);
            WriteTestFile(csv, QStringLiteral("shoes,engine%1.example,https://shop.example/,%2,%3\n")
                              .arg(importer)
                              .arg(QDate(2025, 1, 1).addDays(round).toString(u"yyyy-MM-dd"_qs))
                              .arg(round + 1)
                              .toUtf8());
            start({"history", file, "--import", csv});
        }
        // The main program saving the project meanwhile.
        start({"project", "set", file, "--competitor", QStringLiteral("https://rival%1.example/").arg(round)});
        for (auto &process : running) {
            ASSERT_TRUE(process->waitForFinished(30000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
    }
    const QByteArray history = cli({"history", file}).out;
    EXPECT_EQ(history.count("\n"), 1 + kRounds * kImporters) << history.toStdString();
    for (int importer = 0; importer < kImporters; ++importer)
        for (int round = 0; round < kRounds; ++round)
            EXPECT_TRUE(history.contains(QStringLiteral("shoes,engine%1.example,https://shop.example/,%2,%3\r\n")
                                             .arg(importer)
                                             .arg(QDate(2025, 1, 1).addDays(round).toString(u"yyyy-MM-dd"_qs))
                                             .arg(round + 1)
                                             .toUtf8()));
    EXPECT_EQ(json(cli({"project", "show", file}).out).toObject()[u"competitors"_qs].toArray(),
              QJsonArray({QStringLiteral("https://rival%1.example/").arg(kRounds - 1)}));
}
