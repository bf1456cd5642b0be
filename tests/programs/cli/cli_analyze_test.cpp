// pagewright-cli analyze run as a process: how the command finds the analysis
// program it hands over to, refusals with their messages and exit statuses,
// and a whole analysis of the bundled example site.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

#include <signal.h>

#include "tests/support/cli_process.h"
#include "tests/support/stand_in_server.h"

namespace {

// Runs pagewright-cli with "analyze" in front of the given arguments. The run is limited to 90000
// ms and uses the source tree as its working directory, so relative pages such as
// examples/site/index.html resolve against it.
CliRun analyze(const QStringList &arguments)
{
    return RunCliProcess(QStringLiteral(PW_CLI_PATH), QStringList{u"analyze"_qs} + arguments, 90000,
                         QStringLiteral(PW_SOURCE_DIR));
}

// A stand-in analysis program: prints its name, then each argument in
// brackets, one a line, says something on standard error and exits with 7.
void writeStandIn(const QString &path, const QByteArray &name, bool executable = true)
{
    // The helper path sits in libexec/pagewright, which does not exist in a fresh temporary
    // folder, so the parent folders are created before the file is opened.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho " + name + "\nprintf '[%s]\\n' \"$@\"\necho 'stand-in stderr' >&2\nexit 7\n");
    file.close();
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
    // Without ExeOwner the file exists but cannot be started, which is what the "not executable"
    // case relies on.
    ASSERT_TRUE(file.setPermissions(executable ? readable | QFile::ExeOwner : readable));
}

// Restores PATH when the test ends.
struct TSavedPath {
    // Takes the current PATH when the object is made. The loop below overwrites PATH for every
    // case, and started processes inherit it, so the destructor puts the saved value back for the
    // tests that follow.
    QByteArray value = qgetenv("PATH");
    ~TSavedPath() { qputenv("PATH", value); }
};

} // namespace

// pagewright-cli copied into BIN of a temporary folder, with stand-in analysis
// programs beside it and in LIBEXEC/pagewright, and decoys in the working
// directory and on PATH that must never run.
TEST(CliAnalyze, HandsOverToTheAnalysisProgramBesideItOrInTheHelperFolder)
{
    enum TWhere { None = 0, Beside = 1, Helper = 2, BesideNotExecutable = 4 };
    struct Case { const char *what; int where; bool throughLink; int status; const char *ran; const char *error; };
    const Case cases[] = {
        {"beside first", Beside | Helper, false, 7, "beside", nullptr},
        {"installed layout", Helper, false, 7, "helper", nullptr},
        {"started through a link elsewhere", Helper, true, 7, "helper", nullptr},
        {"missing", None, true, 2, nullptr, "the analysis program is missing"},
        {"not executable", BesideNotExecutable | Helper, false, 2, nullptr, "cannot start"},
    };
    // The arguments cover a space inside an argument, an empty argument, a literal "--" and a
    // non-ASCII letter. They check that every one is handed over verbatim, with café expected back
    // as the UTF-8 bytes C3 A9.
    const QStringList arguments = {u"--page"_qs, u"two words"_qs, u""_qs, u"--"_qs, u"caf\u00e9"_qs};
    TSavedPath savedPath;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // With symlinks resolved, the paths built from root can be compared byte for byte with the
        // paths the program names in its messages.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString bin = root + u"/bin"_qs;
        const QString beside = bin + u"/pagewright-analyze"_qs;
        const QString helper = root + u"/libexec/pagewright/pagewright-analyze"_qs;
        ASSERT_TRUE(QDir().mkpath(bin));
        // The real program is copied into bin, so "beside it" and "../libexec/pagewright" are
        // looked up relative to this copy and not to the build folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PW_CLI_PATH), bin + u"/pagewright-cli"_qs));
        // Case "not executable" has where = 4 | 2. The beside file is written without execute
        // permission, and the helper exists too, yet the expected status is 2 with "cannot start".
        // An unusable program beside the CLI is reported and is not skipped in favour of the
        // helper.
        if (c.where & (Beside | BesideNotExecutable))
            writeStandIn(beside, "beside", (c.where & Beside) != 0);
        if (c.where & Helper)
            writeStandIn(helper, "helper");
        // Decoys sit in the child's working directory and in a folder put first on PATH. If either
        // ran, the first line of output would be "decoy" and the ran check would fail.
        writeStandIn(root + u"/work/pagewright-analyze"_qs, "decoy");
        writeStandIn(root + u"/path/pagewright-analyze"_qs, "decoy");
        // root/path goes before the saved PATH, so a plain lookup by name would find the decoy
        // first.
        qputenv("PATH", QFile::encodeName(root + u"/path:"_qs) + savedPath.value);
        QString program = bin + u"/pagewright-cli"_qs;
        if (c.throughLink) {
            ASSERT_TRUE(QDir().mkpath(root + u"/link"_qs));
            ASSERT_TRUE(QFile::link(program, root + u"/link/pagewright-cli"_qs));
            program = root + u"/link/pagewright-cli"_qs;
        }

        // The working directory is root/work, where a decoy waits.
        const CliRun run = RunCliProcess(program, QStringList{u"analyze"_qs} + arguments, 30000, root + u"/work"_qs);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.ran) {
            // The same arguments, streams and exit status as the program's own.
            EXPECT_EQ(run.out, QByteArray(c.ran) + "\n[--page]\n[two words]\n[]\n[--]\n[caf\xC3\xA9]\n");
            EXPECT_EQ(run.err, "stand-in stderr\n");
        } else {
            // One line that names where the program was looked for.
            EXPECT_EQ(run.out, "");
            // Every refusal is one line on stderr, prefixed with the command name and ending in a
            // newline.
            EXPECT_TRUE(run.err.startsWith("pagewright-cli analyze: ")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
            // The beside path is named in every refusal. The helper path is checked only when no
            // helper was written, as in case "missing", where both places were looked at.
            EXPECT_TRUE(run.err.contains(QFile::encodeName(beside))) << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1);
            EXPECT_TRUE(run.err.endsWith('\n'));
            if (!(c.where & Helper)) {
                EXPECT_TRUE(run.err.contains(QFile::encodeName(helper))) << run.err.toStdString();
            }
        }
    }
}

// The command list and the analyze help do not need the analysis program.
TEST(CliAnalyze, HelpWithoutTheAnalysisProgram)
{
    // The copy stands alone in an empty temporary folder, so there is no analysis program beside
    // it or in any libexec folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(u"pagewright-cli"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PW_CLI_PATH), program));

    CliRun run = RunCliProcess(program, {u"--help"_qs});
    EXPECT_EQ(run.status, 0);
    // The top-level help lists analyze even though the program it hands over to is absent.
    EXPECT_TRUE(run.out.contains("\n  analyze     analyse a page, its keywords and its competitors\n"))
        << run.out.toStdString();
    // Three ways to reach the analyze help, including -h after other options. Each must print the
    // usage and exit 0 without the analysis program.
    for (const QStringList &args : {QStringList{u"analyze"_qs, u"--help"_qs}, QStringList{u"help"_qs, u"analyze"_qs},
                                    QStringList{u"analyze"_qs, u"--page"_qs, u"x"_qs, u"-h"_qs}}) {
        run = RunCliProcess(program, args);
        EXPECT_EQ(run.status, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: pagewright-cli analyze --page ADDRESS --keyword TEXT [options]\n"));
        EXPECT_TRUE(run.out.contains("--page-timeout SECONDS"));
    }
    // Without it a run is refused, in JSON too when JSON was asked for.
    run = RunCliProcess(program, {u"analyze"_qs, u"--page"_qs, u"x"_qs, u"--json"_qs, u"-"_qs});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(QJsonDocument::fromJson(run.out).object()[u"error"].toString().contains(u"analysis program is missing"_qs))
        << run.out.toStdString();
}

TEST(CliAnalyze, RefusesWithTheCommandsMessages)
{
    // By these cases, a missing required option or an unreachable host ends with status 2, while a
    // malformed option value or an unknown option ends with 1.
    struct Case { QStringList arguments; int status; const char *message; };
    const Case cases[] = {
        {{u"--keyword"_qs, u"seo"_qs}, 2, "pagewright-cli analyze: --page is needed"},
        {{u"--page"_qs, u"examples/site/index.html"_qs}, 2, "pagewright-cli analyze: --keyword is needed"},
        {{u"--page"_qs, u"http://no-such-host.invalid/"_qs, u"--keyword"_qs, u"seo"_qs}, 2,
         "pagewright-cli analyze: host not found: no-such-host.invalid; check the address and the network "
         "connection, or give --yes to analyse anyway\n"},
        {{u"--page"_qs, u"examples/site/index.html"_qs, u"--keyword"_qs, u"a"_qs, u"--color"_qs, u"red"_qs}, 1,
         "colours are written #RRGGBB"},
        {{u"--bogus"_qs}, 1, "unknown option"},
    };
    for (const Case &c : cases) {
        // Only containment is checked, so a case's message may be a fragment of the line on
        // stderr.
        const CliRun run = analyze(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

TEST(CliAnalyze, AnalysesTheExampleSiteIntoJsonAndAReport)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The keyword box "Home Coffee Roasting, pan" is split at the comma into two keywords of one
    // colour. The three --no- switches turn off the lookups that would need the network.
    const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--competitor"_qs,
                              u"examples/site/competitor2.html"_qs, u"--keyword"_qs, u"Home Coffee Roasting, pan"_qs,
                              u"--color"_qs, u"#00aa00"_qs, u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs,
                              u"--output"_qs, work.path(), u"--json"_qs, u"-"_qs});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // With --json - the JSON is the only text on stdout, so the whole of stdout parses as one
    // document.
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    const QJsonArray pages = result[u"pages"].toArray();
    // One entry for the user's page and one for the single competitor, in that order.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(result[u"workingDirectory"].toString(), work.path());
    EXPECT_TRUE(QFileInfo::exists(result[u"report"].toString())) << result[u"report"].toString().toStdString();

    const QJsonObject mine = pages[0].toObject();
    EXPECT_TRUE(mine[u"url"].toString().startsWith(u"file:///"));
    // The verdict and the time as numbers beside their texts.
    EXPECT_EQ(mine[u"validationStatus"].toString(), u"-"_qs);
    EXPECT_EQ(mine[u"validation"].toObject()[u"kind"].toString(), u"no-answer"_qs);
    EXPECT_GE(mine[u"downloadMs"].toInteger(-1), 0);
    EXPECT_TRUE(mine[u"downloadTime"].toString().startsWith(u"0.")) << mine[u"downloadTime"].toString().toStdString();
    // The expected title is lower-cased and keeps the trailing CR LF as found in the example page.
    EXPECT_EQ(mine[u"title"].toString(), u"home coffee roasting guide | bean & flame\r\n"_qs);
    EXPECT_EQ(mine[u"outboundLinks"].toInt(), 3); // forum, reviews, shop; mailto has no host on a local page
    const QJsonArray keywords = mine[u"keywords"].toArray();
    ASSERT_EQ(keywords.size(), 2); // the comma split the box into two keywords of one colour
    EXPECT_EQ(keywords[0].toObject()[u"keyword"].toString(), u"home coffee roasting"_qs);
    // The second keyword keeps the blank left after the comma. Only the first keyword's case is
    // checked against a lower-cased form.
    EXPECT_EQ(keywords[1].toObject()[u"keyword"].toString(), u" pan"_qs);
    // The colour is given as #00aa00 and comes back upper-cased.
    EXPECT_EQ(keywords[1].toObject()[u"color"].toString(), u"#00AA00"_qs);

    const QJsonObject places = keywords[0].toObject()[u"places"].toObject();
    const QJsonObject title = places[u"title"].toObject();
    // Exact figures for the example page's title and first heading. They pin the keyword measures
    // so that any change to how words are counted shows up here.
    EXPECT_EQ(title[u"wordCount"].toInt(), 6);
    EXPECT_EQ(title[u"keywordCount"].toInt(), 1);
    EXPECT_DOUBLE_EQ(title[u"weight"].toDouble(), 50.0);
    EXPECT_NEAR(title[u"prominence"].toDouble(), 200.0 / 3, 1e-9);
    const QJsonObject h1 = places[u"h1"].toObject();
    EXPECT_EQ(h1[u"wordCount"].toInt(), 5);
    EXPECT_DOUBLE_EQ(h1[u"prominence"].toDouble(), 60.0);
    EXPECT_EQ(places[u"bodyTop"].toObject()[u"wordCount"].toInt(), 100);

    // One screenshot per analysed page, numbered from 0: Page_T0 for the user's page and Page_T1
    // for the competitor.
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("Report_Files/Page_T%1.JPG").arg(n))));

    // Which browser read the pages, in the results and the report's footer.
    const QString browser = result[u"browser"].toString();
    // The browser's reported name must start with Chromium or Chrome, which depends on the browser
    // installed where the tests run.
    EXPECT_TRUE(browser.startsWith(u"Chromium ") || browser.startsWith(u"Chrome ")) << browser.toStdString();
    QFile report(result[u"report"].toString());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // Only the footer is searched, from "<footer" up to the next "</footer>", so a browser name
    // appearing elsewhere in the report does not satisfy the check.
    const qsizetype footer = html.indexOf(u"<footer");
    ASSERT_GE(footer, 0);
    EXPECT_TRUE(html.mid(footer, html.indexOf(u"</footer>", footer) - footer).contains(browser));
}

// The browser is the stored setting "browser", or --browser for one run; one
// that cannot be found refuses the run before anything is loaded, naming the
// package to install.
TEST(CliAnalyze, RefusesToRunWithoutABrowserAndNamesThePackage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // XDG_CONFIG_HOME points at the temporary home, so the stored settings written below go there
    // and not into the real user's configuration.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.path());
    const auto cli = [&](const QStringList &args) {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 90000, QStringLiteral(PW_SOURCE_DIR), environment);
    };
    const QStringList run = {"analyze", "--page=examples/site/index.html", "--keyword=coffee", "--no-validate",
                             "--no-search", "--no-rank", "--output", home.path() + "/work"};
    // A --browser path that does not exist gives status 2. The error quotes the path and names the
    // package "chromium" to install.
    const CliRun flagged = cli(run + QStringList{"--browser", "/no/such/chromium"});
    EXPECT_EQ(flagged.status, 2);
    EXPECT_TRUE(flagged.err.contains("\"/no/such/chromium\"")) << flagged.err.toStdString();
    EXPECT_TRUE(flagged.err.contains("install the package \"chromium\"")) << flagged.err.toStdString();
    // No Report_Files folder was created, which shows the refusal came before any page was loaded.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/work/Report_Files"));

    // Stores a browser setting that names no program. The next run without --browser picks it up
    // and is refused naming it.
    ASSERT_EQ(cli({"settings", "browser", "no-such-browser-program"}).status, 0);
    const CliRun stored = cli(run);
    EXPECT_EQ(stored.status, 2);
    EXPECT_TRUE(stored.err.contains("no-such-browser-program")) << stored.err.toStdString();
    // The option wins over the setting for its run.
    const CliRun named = cli(run + QStringList{"--browser", "chromium"});
    EXPECT_EQ(named.status, 0) << named.err.toStdString();
}

// The README's main job: the JSON goes into folders that do not exist yet,
// one of them the --output folder the run itself creates.
TEST(CliAnalyze, WritesJsonIntoFoldersTheRunCreates)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Neither example-analysis nor its subfolder deeper exists yet. The run has to create both,
    // the first as the --output folder.
    const QString output = work.filePath(u"example-analysis"_qs);
    const QString json = output + u"/deeper/result.json"_qs;
    const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--keyword"_qs, u"coffee"_qs,
                                u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs, u"--output"_qs, output,
                                u"--json"_qs, json});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the user's page was given, so the JSON holds a single page entry.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object()[u"pages"].toArray().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(output).filePath(u"Full Report.html"_qs)));
}

// The whole request as one JSON document, as the window hands it over.
TEST(CliAnalyze, ReadsTheWholeRequestFromAFile)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString request = work.filePath(u"request.json"_qs);
    struct Case { QByteArray json; QStringList options; int status; const char *text; };
    // The first request is built by joining literals, with PW_SOURCE_DIR pasted in and the output
    // folder appended at run time. It switches off validation and both lookups, so it can finish
    // offline.
    const Case cases[] = {
        {"{\"page\":\"file://" PW_SOURCE_DIR "/examples/site/index.html\",\"keywords\":[{\"text\":\"Coffee\"}],"
         "\"options\":{\"validate\":false,\"workingDirectory\":\"" + work.filePath(u"out"_qs).toUtf8() + "\"},"
         "\"lookups\":{\"search\":false,\"rank\":false}}", {}, 0, "Full Report.html"},
        {"{\"page\":7}", {}, 1, "\"page\" is not text"},
        // The options that go with a request are checked as without one.
        {"{}", {u"--fail-on"_qs, u"titel"_qs}, 1, "no check is named \"titel\""},
    };
    for (const Case &c : cases) {
        // The same file is rewritten for each case. Truncate drops a longer earlier request that
        // would otherwise leave trailing bytes.
        QFile file(request);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json);
        file.close();
        const CliRun run = analyze(QStringList{u"--request"_qs, request} + c.options);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // stdout and stderr are searched together, since success names the report on stdout while
        // refusals write to stderr.
        EXPECT_TRUE((run.out + run.err).contains(c.text)) << run.out.toStdString() << run.err.toStdString();
    }
}

// The branding of a report: the stored settings, and the options of one run
// over them; the analysis reads the same store as every other program.
TEST(CliAnalyze, BrandsTheReportFromStoredSettingsOrTheRunsOptions)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.path());
    const auto cli = [&](const QStringList &args) {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 90000, QStringLiteral(PW_SOURCE_DIR), environment);
    };
    // Stores a brand name and a URL in the private settings folder, as defaults for every later
    // run.
    ASSERT_EQ(cli({"settings", "brand", "Stored Roasters"}).status, 0);
    ASSERT_EQ(cli({"settings", "url", "stored.example"}).status, 0);

    struct Case { QStringList options; const char *name; const char *url; };
    const Case cases[] = {
        {{}, "Stored Roasters", "http://stored.example"},
        {{"--brand-name=Flag <Roasters>", "--brand-url", "https://flag.example"}, "Flag &lt;Roasters&gt;",
         "https://flag.example"},
    };
    for (const Case &c : cases) {
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const CliRun run = cli(QStringList{"analyze", "--page=examples/site/index.html", "--keyword=coffee",
                                           "--no-validate", "--no-search", "--no-rank", "--output", work.path()}
                               + c.options);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Without --json a successful run prints the report's path on stdout. Trimming removes the
        // newline after it.
        QFile report(QString::fromUtf8(run.out.trimmed()));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << run.out.toStdString();
        const QByteArray html = report.readAll();
        EXPECT_TRUE(html.contains(c.name)) << c.name;
        EXPECT_TRUE(html.contains(c.url)) << c.url;
    }
}

TEST(CliAnalyze, WritesTheReportInTheStoredLanguage)
{
    QTemporaryDir home, work;
    ASSERT_TRUE(home.isValid() && work.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_qs, home.path());
    const auto cli = [&](const QStringList &args) {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 90000, QStringLiteral(PW_SOURCE_DIR), environment);
    };
    // Stores the interface language. The report must then carry the German title and no English
    // one.
    ASSERT_EQ(cli({"settings", "InterfaceLanguage", "German"}).status, 0);
    const CliRun run = cli({"analyze", "--page=examples/site/index.html", "--keyword=coffee", "--no-validate",
                            "--no-search", "--no-rank", "--output=" + work.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile report(QString::fromUtf8(run.out.trimmed()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray html = report.readAll();
    EXPECT_TRUE(html.contains("Optimierungsbericht"));
    EXPECT_FALSE(html.contains("Optimization Report"));
}

namespace {

// pagewright-cli analyze with a settings folder of its own.
class CliAnalyzeOwnSettings : public ::testing::Test {
protected:
    // Each test gets its own settings home and work folder. FEnvironment is copied from the system
    // environment with XDG_CONFIG_HOME redirected, and tests may add more variables to it before
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        ASSERT_TRUE(FWork.isValid());
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, FHome.path());
    }
    // Same as the free helper of that name, but with the fixture's environment and a timeout the
    // caller can shorten.
    CliRun analyze(const QStringList &arguments, int timeoutMs = 90000) const
    {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), QStringList{u"analyze"_qs} + arguments, timeoutMs,
                             QStringLiteral(PW_SOURCE_DIR), FEnvironment);
    }
    QTemporaryDir FHome;
    QTemporaryDir FWork;
    QProcessEnvironment FEnvironment;
};

} // namespace

// Input that cannot work is refused before anything is loaded, naming it.
TEST_F(CliAnalyzeOwnSettings, RefusesUnusableInputBeforeAnyWork)
{
    const QString page = u"examples/site/index.html"_qs;
    // Every case is appended after these arguments. A case's own --keyword is therefore the second
    // one, as the message "--keyword number 2" expects.
    const QStringList fine = {u"--keyword"_qs, u"coffee"_qs, u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs};
    QString manyKeywords;
    // n runs from 0 to 100, making 101 comma-separated keywords, one more than the limit.
    for (int n = 0; n <= 100; ++n)
        manyKeywords += QStringLiteral("k%1,").arg(n);
    struct Case { QStringList arguments; int status; QString message; };
    const Case cases[] = {
        {{u"--page"_qs, u"javascript:alert(1)"_qs}, 2, u"\"javascript:alert(1)\" cannot be analysed"_qs},
        {{u"--page"_qs, u"data:text/html,hello"_qs}, 2, u"only http, https and file"_qs},
        {{u"--page"_qs, u"mailto:someone@example.com"_qs}, 2, u"only http, https and file"_qs},
        {{u"--page"_qs, page, u"--competitor"_qs, u"ftp://127.0.0.1/x.html"_qs}, 2, u"\"ftp://127.0.0.1/x.html\""_qs},
        {{u"--page"_qs, u"examples/site/no-such-page.html"_qs}, 2, u"no-such-page.html\" does not exist"_qs},
        {{u"--page"_qs, u"file:///no/such/page.html"_qs}, 2, u"\"/no/such/page.html\" does not exist"_qs},
        {{u"--page"_qs, u"examples/site"_qs}, 2, u"is a folder"_qs},
        {{u"--page"_qs, page, u"--json"_qs, page + u"/out.json"_qs}, 2, u"index.html\" is not a folder"_qs},
        {{u"--page"_qs, page, u"--json"_qs, u"examples"_qs}, 2, u"it is a folder"_qs},
        // Folders whose mode allows writing, on file systems that take no file.
        {{u"--page"_qs, page, u"--json"_qs, u"/proc/x/r.json"_qs}, 2, u"cannot create the folder \"/proc/x\""_qs},
        {{u"--page"_qs, page, u"--json"_qs, u"/proc/r.json"_qs}, 2, u"cannot create a file in \"/proc\""_qs},
        {{u"--page"_qs, u"javascript:alert(1)"_qs, u"--json"_qs, u"-"_qs}, 2, u"cannot be analysed"_qs},
        {{u"--page"_qs, page, u"--json"_qs, u"-"_qs, u"--page-timeout"_qs, u"nan"_qs}, 1, u"0.1 to 3600"_qs},
        {{u"--page"_qs, page, u"--output"_qs, u"/"_qs}, 2, u"file system root"_qs},
        {{u"--page"_qs, page, u"--output"_qs, u"/tmp/.."_qs}, 2, u"file system root"_qs},
        {{u"--page"_qs, page, u"--keyword"_qs, u"   "_qs}, 2, u"--keyword number 2 holds a keyword of blanks only"_qs},
        {{u"--page"_qs, page, u"--keyword"_qs, u"tea, ,cups"_qs}, 2, u"blanks only"_qs},
        {{u"--page"_qs, page, u"--keyword"_qs, manyKeywords}, 2, u"--keyword: at most 100 keywords"_qs},
        {{u"--page"_qs, page, u"--color"_qs, u"#0x1234"_qs}, 1, u"#RRGGBB"_qs},
        {{u"--page"_qs, page, u"--color"_qs, u"#+12345"_qs}, 1, u"#RRGGBB"_qs},
        {{u"--page"_qs, page, u"--color"_qs, u"# 12345"_qs}, 1, u"#RRGGBB"_qs},
        {{u"--page"_qs, page, u"--page-timeout"_qs, u"0.0001"_qs}, 1, u"0.1 to 3600"_qs},
        {{u"--page"_qs, page, u"--page-timeout"_qs, u"nan"_qs}, 1, u"0.1 to 3600"_qs},
        {{u"--page"_qs, page, u"--page-limit"_qs, u"-1"_qs}, 1, u"--page-limit"_qs},
        {{u"--page"_qs, page, u"--page-limit"_qs, u"inf"_qs}, 1, u"--page-limit"_qs},
        {{u"--request"_qs, u"-"_qs}, 1, u"--keyword does not go with --request"_qs},
    };
    for (const Case &c : cases) {
        // A refusal is expected before any loading, so 30 seconds is allowed instead of the usual
        // 90.
        const CliRun run = analyze(fine + c.arguments, 30000);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(c.message)) << what << "\n" << run.err.toStdString();
        // With --json the reason is also the JSON on standard output.
        if (c.arguments.contains(u"--json"_qs)) {
            const QJsonObject error = QJsonDocument::fromJson(run.out).object();
            EXPECT_EQ(error.keys(), QStringList{u"error"_qs}) << what << "\n" << run.out.toStdString();
            EXPECT_TRUE(error[u"error"].toString().contains(c.message)) << what << "\n" << run.out.toStdString();
        } else {
            EXPECT_TRUE(run.out.isEmpty()) << what;
        }
    }
    // The failed attempt to make /proc/x must not have created it.
    EXPECT_FALSE(QFileInfo::exists(u"/proc/x"_qs));
}

// --project starts from a project's inputs and keeps the report in the
// project's working directory; input options given replace the project's.
TEST_F(CliAnalyzeOwnSettings, AProjectsInputsWithTheOptionsOverThem)
{
    // XDG_DATA_HOME is redirected too. The project's working directory is then placed under the
    // temporary home, as checked at the end.
    FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.path() + u"/data"_qs);
    const QString project = FWork.filePath(u"shop.pgwr"_qs);
    // Creates the project with one competitor and two keywords, only the first of which has a
    // colour. The second is expected to come back as #CCFFCC.
    const CliRun created = RunCliProcess(
        QStringLiteral(PW_CLI_PATH),
        {u"project"_qs, u"create"_qs, project, u"--page"_qs, u"examples/site/index.html"_qs, u"--competitor"_qs,
         u"examples/site/competitor2.html"_qs, u"--keyword"_qs, u"coffee"_qs, u"--color"_qs, u"#112233"_qs,
         u"--keyword"_qs, u"beans"_qs},
        30000, QStringLiteral(PW_SOURCE_DIR), FEnvironment);
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    const QStringList quick = {u"--project"_qs, project,       u"--no-validate"_qs, u"--no-search"_qs,
                               u"--no-rank"_qs, u"--json"_qs, u"-"_qs};
    struct Keyword { const char *keyword; const char *color; };
    struct Case { QStringList options; int pages; std::vector<Keyword> keywords; };
    // The second case replaces both keywords. "Tea" comes back lower-cased, keeps the project's
    // first colour #112233, and "cups" takes the given #ABCDEF. The third case's empty
    // --competitor clears the competitor, leaving one page.
    const Case cases[] = {
        {{}, 2, {{"coffee", "#112233"}, {"beans", "#CCFFCC"}}},
        // The first --keyword replaces the boxes, whose colours stay unless given.
        {{u"--keyword"_qs, u"Tea"_qs, u"--keyword"_qs, u"cups"_qs, u"--color"_qs, u"#abcdef"_qs},
         2, {{"tea", "#112233"}, {"cups", "#ABCDEF"}}},
        {{u"--competitor"_qs, u""_qs}, 1, {{"coffee", "#112233"}, {"beans", "#CCFFCC"}}},
    };
    QString folder;
    for (const Case &c : cases) {
        const std::string what = c.options.join(u' ').toStdString();
        const CliRun run = analyze(quick + c.options);
        ASSERT_EQ(run.status, 0) << what << "\n" << run.err.toStdString();
        const QJsonObject result = QJsonDocument::fromJson(run.out).object();
        const QJsonArray pages = result[u"pages"].toArray();
        ASSERT_EQ(pages.size(), c.pages) << what;
        EXPECT_TRUE(pages[0].toObject()[u"url"].toString().endsWith(u"/examples/site/index.html"_qs)) << what;
        const QJsonArray keywords = pages[0].toObject()[u"keywords"].toArray();
        ASSERT_EQ(size_t(keywords.size()), c.keywords.size()) << what;
        for (size_t k = 0; k < c.keywords.size(); ++k) {
            EXPECT_EQ(keywords[qsizetype(k)].toObject()[u"keyword"].toString(), QLatin1String(c.keywords[k].keyword));
            EXPECT_EQ(keywords[qsizetype(k)].toObject()[u"color"].toString(), QLatin1String(c.keywords[k].color));
        }
        // Every run of the project writes into the project's own folder.
        if (folder.isEmpty())
            folder = result[u"workingDirectory"].toString();
        EXPECT_EQ(result[u"workingDirectory"].toString(), folder) << what;
    }
    EXPECT_TRUE(folder.startsWith(FHome.path())) << folder.toStdString();
}

// A page that never answers ends at --page-limit; every failed load is a
// warning on standard error and a "loadError" in the JSON, the run goes on.
TEST_F(CliAnalyzeOwnSettings, FailedLoadsAreReportedAndTheRunEnds)
{
    // Listening but never served: connections are taken and never answered.
    QTcpServer silent;
    // The server listens but its connections are never read or answered, so the load can only end
    // at --page-limit.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString never = QStringLiteral("http://127.0.0.1:%1/never").arg(silent.serverPort());
    // Port 9 on the local host is used as an address that refuses connections. With --page-limit
    // 2, the silent competitor gives up after 2 seconds.
    const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--competitor"_qs, never,
                                u"--competitor"_qs, u"http://127.0.0.1:9/refused"_qs, u"--keyword"_qs, u"coffee"_qs,
                                u"--page-limit"_qs, u"2"_qs, u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs,
                                u"--output"_qs, FWork.path(), u"--json"_qs, u"-"_qs},
                               60000);
    // Failed loads do not fail the run: it still ends with status 0 and lists all three pages.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray pages = QJsonDocument::fromJson(run.out).object()[u"pages"].toArray();
    ASSERT_EQ(pages.size(), 3);
    // A page that loaded carries an empty loadError.
    EXPECT_EQ(pages[0].toObject()[u"loadError"].toString(), QString());
    EXPECT_TRUE(pages[1].toObject()[u"loadError"].toString().contains(u"within 2 seconds"_qs));
    EXPECT_FALSE(pages[2].toObject()[u"loadError"].toString().isEmpty());
    EXPECT_TRUE(run.err.contains("warning: " + never.toUtf8() + " could not be loaded: the page did not load within 2"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("warning: http://127.0.0.1:9/refused could not be loaded: ")) << run.err.toStdString();
}

// A page the server answers with an error is measured as the error page it
// sends: the run says so on standard error and at the top of the report, and
// ends with status 3 so that no script takes the report for the page's.
TEST_F(CliAnalyzeOwnSettings, AnErrorAnswerForYourPageIsWarnedOfAndEndsWithStatusThree)
{
    TStandInServer server([](const TRecordedRequest &) {
        TCannedReply reply;
        reply.Status = 404;
        reply.Body = "<html><head><title>Not Found</title></head><body><h1>Error 404</h1><p>error code</p></body></html>";
        return reply;
    });
    ASSERT_TRUE(server.start());
    const QString missing = QStringLiteral("http://%1/missing").arg(server.Authority());
    const CliRun run = RunCliProcessServing(
        QStringLiteral(PW_CLI_PATH),
        {u"analyze"_qs, u"--page"_qs, missing, u"--keyword"_qs, u"coffee"_qs, u"--no-validate"_qs, u"--no-search"_qs,
         u"--no-rank"_qs, u"--output"_qs, FWork.path(), u"--json"_qs, u"-"_qs},
        90000, QStringLiteral(PW_SOURCE_DIR), FEnvironment);
    // Status 3 is kept for an error answer on the user's page, and the --help text below documents
    // it.
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("pagewright-cli analyze: warning: " + missing.toUtf8()
                                 + " answered HTTP status 404; what was measured is the server's error page, not "
                                   "your page"))
        << run.err.toStdString();
    // The progress claims no step that was switched off.
    EXPECT_TRUE(run.err.contains("Switched off: markup validation, search positions, popularity\n")) << run.err.toStdString();
    for (const char *claimed : {"Validating pages", "search engine positions", "Alexa"})
        EXPECT_FALSE(run.err.contains(claimed)) << claimed;
    const QJsonObject mine = QJsonDocument::fromJson(run.out).object()[u"pages"].toArray()[0].toObject();
    EXPECT_EQ(mine[u"httpStatus"].toInt(), 404);
    const QJsonObject audits = mine[u"audits"].toObject();
    // The http-status check fails on the 404, while indexable does not apply to an error page.
    EXPECT_EQ(audits[u"http-status"].toObject()[u"verdict"].toString(), u"fail"_qs) << run.out.toStdString();
    EXPECT_EQ(audits[u"indexable"].toObject()[u"verdict"].toString(), u"not-applicable"_qs);
    QFile report(FWork.filePath(u"Full Report.html"_qs));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report opens with an alert naming the page and its status.
    EXPECT_TRUE(report.readAll().contains("<div class=\"pw-alert\" role=\"alert\">Your page " + missing.toUtf8()
                                          + " answered with HTTP status 404"));
    EXPECT_TRUE(analyze({u"--help"_qs}).out.contains("3 your page answered with an HTTP error"));
}

// A browser that ends at once, or starts and never answers, fails the run
// with status 2 and the browser's reason, instead of measuring every page as
// an empty one; the JSON says why too.
TEST_F(CliAnalyzeOwnSettings, ABrowserThatCannotServeFailsTheRun)
{
    struct Case {
        const char *what;
        QByteArray script;
        const char *said;
        int withinMs;
    };
    const Case cases[] = {
        {"ends at once", "#!/bin/sh\necho 'cannot open display: nowhere' >&2\nexit 1\n",
         "ended unexpectedly (exit status 1: cannot open display: nowhere)", 20000},
        {"never answers", "#!/bin/sh\nexec sleep 600\n", "was not ready within 30 seconds of its start", 60000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString browser = FWork.filePath(u"browser.sh"_qs);
        QFile file(browser);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.script);
        file.close();
        // The script is started as the browser, so it has to be executable.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QElapsedTimer clock;
        clock.start();
        const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--keyword"_qs, u"coffee"_qs,
                                    u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs, u"--browser"_qs, browser,
                                    u"--output"_qs, FWork.filePath(u"out"_qs), u"--json"_qs, u"-"_qs},
                                   90000);
        // Timed around the whole run, so a program that waited out the sleep would fail here even
        // if the message matched.
        EXPECT_LT(clock.elapsed(), c.withinMs);
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("could not be started")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        // Because --json - was given, the same reason appears in the JSON error field on stdout.
        EXPECT_TRUE(QJsonDocument::fromJson(run.out).object()[u"error"].toString().contains(QLatin1String(c.said)))
            << run.out.toStdString();
    }
}

// Working directories: runs without --output never share one; a folder held
// by another run, or holding a "Report_Files" Pagewright did not write, is
// refused naming it and left as it is.
TEST_F(CliAnalyzeOwnSettings, WorkingDirectoriesAreNeverSharedOrTakenOver)
{
    FEnvironment.insert(u"XDG_DATA_HOME"_qs, FHome.path() + u"/data"_qs);
    const QStringList fine = {u"--page"_qs,        u"examples/site/index.html"_qs, u"--keyword"_qs, u"coffee"_qs,
                              u"--no-validate"_qs, u"--no-search"_qs,              u"--no-rank"_qs};
    // No --output is given, so the run picks its own working directory and prints the report path.
    const CliRun first = analyze(fine);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QString firstReport = QString::fromUtf8(first.out).trimmed();
    QFile report(firstReport);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << firstReport.toStdString();
    const QByteArray firstHtml = report.readAll();
    report.close();

    // A second run without --output must get a different report path and leave the first report
    // byte for byte as it was.
    const CliRun second = analyze(fine + QStringList{u"--keyword"_qs, u"tea"_qs});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_NE(QString::fromUtf8(second.out).trimmed(), firstReport);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), firstHtml) << "the first run's report was replaced";

    {
        // Holds the lock file the program takes in a working directory, for the duration of this
        // block. An analysis pointed at that folder must be refused as in use.
        QLockFile other(QDir(FWork.path()).filePath(u".pagewright.lock"_qs));
        ASSERT_TRUE(other.tryLock(0));
        const CliRun busy = analyze(fine + QStringList{u"--output"_qs, FWork.path()}, 30000);
        EXPECT_EQ(busy.status, 2) << busy.err.toStdString();
        EXPECT_TRUE(busy.err.contains("The folder " + FWork.path().toUtf8() + " is in use by another analysis"))
            << busy.err.toStdString();
    }

    // A file the program did not write is put into Report_Files. The run must refuse the folder
    // and leave that file where it is.
    const QString own = FWork.path() + u"/Report_Files/holiday.jpg"_qs;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).path()));
    QFile(own).open(QIODevice::WriteOnly);
    const CliRun foreign = analyze(fine + QStringList{u"--output"_qs, FWork.path()}, 30000);
    EXPECT_EQ(foreign.status, 2) << foreign.err.toStdString();
    EXPECT_TRUE(foreign.err.contains(FWork.path().toUtf8() + "/Report_Files was not written by Pagewright"))
        << foreign.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(own));
}

// The technical checks in the JSON, and --fail-on: status 5 once the report
// and the JSON are written, when a named check failed on the user's page.
TEST(CliAnalyze, TechnicalChecksInTheJsonAndFailOn)
{
    struct Case { const char *failOn; int status; const char *said; };
    // "any" fails on every failed check. The message lists them as "image-alt, viewport", which
    // are the two failing on the example page. A misspelt check name is an option error with
    // status 1.
    const Case cases[] = {
        {"title,meta-description", 0, nullptr},
        {"viewport", 5, "failed checks on your page: viewport"},
        {"any", 5, "failed checks on your page: image-alt, viewport"},
        {"titel", 1, "no check is named \"titel\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failOn);
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QString json = work.filePath(u"result.json"_qs);
        const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--keyword"_qs, u"coffee"_qs,
                                    u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs, u"--output"_qs,
                                    work.path(), u"--json"_qs, json, u"--fail-on="_qs + QLatin1String(c.failOn)});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.said) {
            EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        }
        // A status-1 run is refused before writing anything, so the report and JSON checks are
        // skipped.
        if (c.status == 1)
            continue;
        EXPECT_TRUE(QFileInfo::exists(work.filePath(u"Full Report.html"_qs)));
        QFile file(json);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject page = QJsonDocument::fromJson(file.readAll()).object()[u"pages"].toArray()[0].toObject();
        const QJsonObject audits = page[u"audits"].toObject();
        // QJsonObject keeps its keys sorted, so this list is the full set of twelve checks in
        // alphabetical order.
        EXPECT_EQ(audits.keys(), (QStringList{u"canonical"_qs, u"crawlable-links"_qs, u"hreflang"_qs,
                                              u"http-status"_qs, u"image-alt"_qs, u"indexable"_qs, u"link-text"_qs,
                                              u"meta-description"_qs, u"robots-txt"_qs, u"structured-data"_qs,
                                              u"title"_qs, u"viewport"_qs}));
        // The page was read from a file, so there is no HTTP status to judge.
        EXPECT_EQ(audits[u"http-status"].toObject()[u"verdict"].toString(), u"not-applicable"_qs); // a file
        EXPECT_EQ(audits[u"viewport"].toObject()[u"verdict"].toString(), u"fail"_qs);
        EXPECT_EQ(audits[u"image-alt"].toObject()[u"details"].toArray().size(), 1);
        const QJsonObject readability = page[u"readability"].toObject();
        EXPECT_EQ(readability.keys(), (QStringList{u"averageSentenceWords"_qs, u"fleschReadingEase"_qs,
                                                   u"longParagraphShare"_qs, u"longSentenceShare"_qs,
                                                   u"longestStretchWithoutHeading"_qs, u"verdict"_qs}));
        EXPECT_EQ(readability[u"verdict"].toString(), u"pass"_qs);
    }
    const CliRun help = analyze({u"--help"_qs});
    // Every check's id must appear in the analyze help, so --fail-on names can be looked up there.
    for (const char *id : {"http-status", "indexable", "robots-txt", "canonical", "hreflang", "link-text",
                           "crawlable-links", "image-alt", "title", "meta-description", "viewport", "structured-data"})
        EXPECT_TRUE(help.out.contains(id)) << id;
}

namespace {

// The children of process `parent`, from /proc.
std::vector<qint64> childrenOf(qint64 parent)
{
    std::vector<qint64> children;
    // Walks every entry under /proc. Entries that are not processes have no stat file to open and
    // are skipped.
    for (const QString &entry : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/"_qs + entry + u"/stat"_qs);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name in parentheses may itself hold spaces or ")". Cutting after the last
        // ")" plus the following space leaves the state first and the parent's id second.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' '); // state, parent, ...
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children.push_back(entry.toLongLong());
    }
    return children;
}

// Reads the progress lines of `serve` until one has `event` (and, when given,
// that outcome); all lines read on the way are kept in `seen`.
QJsonObject nextLine(QProcess &serve, const QString &event, QByteArray &pending, QList<QJsonObject> &seen,
                     int timeoutMs = 60000)
{
    // Complete lines are taken from pending before waiting for more. Lines after a match stay in
    // pending for the next call, since several answers can arrive in one read.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject line = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            seen << line;
            if (line.value(u"event"_qs).toString() == event)
                return line;
        }
        // Waits in 200 ms steps. When nothing came and the process has ended, it stops early, and
        // an empty object is returned, as also happens after timeoutMs.
        if (!serve.waitForReadyRead(200) && serve.state() == QProcess::NotRunning)
            break;
        pending += serve.readAllStandardOutput();
    }
    return {};
}

// Builds one request as a single JSON line ending in a newline, the form the serving program
// reads. The competitor is inserted between quotes as given, giving an empty or one-entry list.
QByteArray exampleRequest(const QString &folder, const char *page = "index.html", const QByteArray &competitor = {})
{
    return "{\"page\":\"file://" PW_SOURCE_DIR "/examples/site/" + QByteArray(page) + "\",\"competitors\":["
           + (competitor.isEmpty() ? QByteArray() : '"' + competitor + '"') + "],\"keywords\":[{\"text\":\"Coffee\"}],\"options\":{\"validate\":false,\"workingDirectory\":\""
           + folder.toUtf8() + "\"},\"lookups\":{\"search\":false,\"rank\":false}}\n";
}

} // namespace

// The window's warm analysis program: requests one a line, each answered in
// full by its progress lines; one browser for all of them; a request that is
// no request is refused and the next one still runs; SIGTERM cancels the run
// under way (its staging folder removed) and ends the program and its browser.
TEST_F(CliAnalyzeOwnSettings, ServesRequestsOneALineInOneBrowserUntilTerminated)
{
    QProcess serve;
    serve.setProcessEnvironment(FEnvironment);
    // stderr goes straight to the test's own stderr, so stdout carries only the progress lines
    // that nextLine parses.
    serve.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serve.start(QStringLiteral(PW_CLI_PATH), {u"analyze"_qs, u"--serve"_qs});
    ASSERT_TRUE(serve.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 10 seconds until the serving program has a child process. The single child
    // found is taken to be its browser, started before any request is sent.
    while (childrenOf(serve.processId()).empty() && clock.elapsed() < 10000)
        QThread::msleep(20);
    const std::vector<qint64> browser = childrenOf(serve.processId());
    ASSERT_EQ(browser.size(), 1u) << "the browser starts before any request";

    const QString first = FWork.filePath(u"first"_qs), second = FWork.filePath(u"second"_qs);
    // All three requests are written at once; the middle one's page is a number. Each must still
    // get its own "finished" line, in order.
    serve.write(exampleRequest(first) + "{\"page\":7}\n" + exampleRequest(second, "competitor1.html"));
    QByteArray pending;
    QList<QJsonObject> seen;
    const QJsonObject one = nextLine(serve, u"finished"_qs, pending, seen);
    const QJsonObject refused = nextLine(serve, u"finished"_qs, pending, seen);
    const QJsonObject two = nextLine(serve, u"finished"_qs, pending, seen);
    EXPECT_EQ(one.value(u"outcome"_qs).toString(), u"finished"_qs);
    EXPECT_EQ(one.value(u"workingDirectory"_qs).toString(), first);
    EXPECT_TRUE(QFileInfo::exists(one.value(u"report"_qs).toString()));
    EXPECT_EQ(refused.value(u"outcome"_qs).toString(), u"refused"_qs);
    EXPECT_EQ(two.value(u"outcome"_qs).toString(), u"finished"_qs);
    EXPECT_TRUE(QFileInfo::exists(QDir(second).filePath(u"Full Report.html"_qs)));
    // After all three runs the program's children are the same set, so no second browser was
    // started.
    EXPECT_EQ(childrenOf(serve.processId()), browser) << "one browser for every run";
    // Some "stop" line must quote "page", naming the field that made the middle request invalid.
    const bool saidWhy = std::any_of(seen.begin(), seen.end(), [](const QJsonObject &line) {
        return line.value(u"kind"_qs).toString() == u"stop"_qs && line.value(u"text"_qs).toString().contains(u"\"page\""_qs);
    });
    EXPECT_TRUE(saidWhy);

    // The third run waits for a server that never answers when it is ended.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString third = FWork.filePath(u"third"_qs);
    // The competitor is the silent server, so this run stays at the loading step until it is
    // cancelled.
    serve.write(exampleRequest(third, "index.html", "http://127.0.0.1:" + QByteArray::number(silent.serverPort()) + "/"));
    // Waiting for the folder and progress events first ensures SIGTERM arrives while the run is
    // under way and not before it starts.
    ASSERT_FALSE(nextLine(serve, u"folder"_qs, pending, seen).isEmpty());
    ASSERT_FALSE(nextLine(serve, u"progress"_qs, pending, seen).isEmpty());
    ::kill(pid_t(serve.processId()), SIGTERM);
    const QJsonObject cancelled = nextLine(serve, u"finished"_qs, pending, seen);
    EXPECT_EQ(cancelled.value(u"outcome"_qs).toString(), u"cancelled"_qs);
    ASSERT_TRUE(serve.waitForFinished(10000));
    // The program exits 130 on SIGTERM and removes the cancelled run's staging folder before
    // ending.
    EXPECT_EQ(serve.exitCode(), 130);
    EXPECT_FALSE(QFileInfo::exists(QDir(third).filePath(u".pagewright-staging"_qs)));
    // kill with signal 0 only checks whether the process exists. A non-zero result means the
    // browser is gone.
    EXPECT_NE(::kill(pid_t(browser.front()), 0), 0) << "the browser ended with the program";
}

// At the end of its input the warm program ends, browser and all.
TEST_F(CliAnalyzeOwnSettings, TheServingProgramEndsWithItsInput)
{
    QProcess serve;
    serve.setProcessEnvironment(FEnvironment);
    serve.start(QStringLiteral(PW_CLI_PATH), {u"analyze"_qs, u"--serve"_qs});
    ASSERT_TRUE(serve.waitForStarted(10000));
    // Closing stdin ends the program's input. It must then exit normally with status 0 within 15
    // seconds, without any request having been sent.
    serve.closeWriteChannel();
    ASSERT_TRUE(serve.waitForFinished(15000));
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(serve.exitCode(), 0);
}
