// Markup validation by the local checker, through pagewright-cli analyze as
// the user runs it: the real checker (skipped where it is not installed),
// shared by two analyses at once and gone after its idle time; and the
// message and verdict when Java is missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>

#include <csignal>

#include "base/files/local_checker_files.h"

namespace {

// Runs pagewright-cli analyze as a child process on three example pages, with its XDG config, data
// and runtime folders inside a temporary directory, and checks what the run leaves behind.
// sandboxEnvironment builds that environment, exampleArguments the command line, startCli launches
// it from the source tree, and verdicts reduces result.json to one string per page. The first test
// compares those strings with commandLineVerdicts, which runs the checker jar directly, and
// follows the checker process through checker.log and checker.port until it exits. The second test
// points PAGEWRIGHT_JAVA at a file that does not exist.
const QStringList kPages = {u"index.html"_qs, u"competitor1.html"_qs, u"competitor2.html"_qs};

QProcessEnvironment sandboxEnvironment(const QString &root)
{
    // Copies the real environment and overrides only the three XDG folders, each pointed at a
    // folder inside root.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"config", "data", "runtime"})
        QDir().mkpath(root + u'/' + QLatin1String(folder));
    // The XDG base directory rules require the runtime folder to be accessible to its owner only,
    // so it gets owner read, write and execute and nothing else.
    QFile::setPermissions(root + u"/runtime"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(u"XDG_CONFIG_HOME"_qs, root + u"/config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, root + u"/data"_qs);
    environment.insert(u"XDG_RUNTIME_DIR"_qs, root + u"/runtime"_qs);
    return environment;
}

QStringList exampleArguments(const QString &output)
{
    // kPages[0] becomes the analyzed page and each later entry a --competitor; the paths are
    // relative and resolve against the working directory that startCli sets.
    QStringList arguments = {u"analyze"_qs, u"--page"_qs, u"examples/site/"_qs + kPages[0]};
    for (qsizetype i = 1; i < kPages.size(); ++i)
        arguments << u"--competitor"_qs << u"examples/site/"_qs + kPages[i];
    // The result JSON goes inside the output folder, at output/result.json, which is where
    // verdicts and the tests read it.
    return arguments + QStringList{u"--keyword"_qs, u"home coffee roasting"_qs, u"--no-search"_qs, u"--no-rank"_qs,
                                   u"--output"_qs,  output,                    u"--json"_qs,      output + u"/result.json"_qs};
}

std::unique_ptr<QProcess> startCli(const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    // Sets PW_SOURCE_DIR as the working directory so the relative examples/site paths resolve;
    // start does not wait, so callers wait, and the returned unique_ptr owns the process.
    process->setWorkingDirectory(QStringLiteral(PW_SOURCE_DIR));
    process->start(QStringLiteral(PW_CLI_PATH), arguments);
    return process;
}

// Each page's verdict as the result JSON has it: "errors:N", "valid", "not-checked", ...
QStringList verdicts(const QString &resultJson)
{
    QFile file(resultJson);
    // An unreadable or missing result gives the single entry "no result", so a comparison fails
    // with a readable value instead of a bare empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {u"no result"_qs};
    QStringList found;
    for (const QJsonValue &page : QJsonDocument::fromJson(file.readAll()).object()[u"pages"].toArray()) {
        const QJsonObject validation = page[u"validation"].toObject();
        const QString kind = validation[u"kind"].toString();
        // For example, kind "errors" with errorCount 4 gives "errors:4"; any other kind, such as
        // "valid", is kept unchanged.
        found << (kind == u"errors" ? kind + u':' + QString::number(validation[u"errorCount"].toInt()) : kind);
    }
    return found;
}

// The checker's own command-line answer for the same files, in the same form.
QStringList commandLineVerdicts()
{
    QProcess checker;
    // Same three files, absolute paths, JSON format; the checker's JSON is read from standard
    // error below.
    QStringList arguments = {u"-jar"_qs, Local_Checker_Jar(), u"--format"_qs, u"json"_qs};
    for (const QString &page : kPages)
        arguments << QStringLiteral(PW_SOURCE_DIR "/examples/site/") + page;
    checker.start(Local_Checker_Java(), arguments);
    if (!checker.waitForFinished(120000))
        return {u"the command line did not finish"_qs};
    QMap<QString, int> errors;
    // Only messages of type "error" count, keyed by the last part of the URL path, so a message
    // about .../examples/site/competitor1.html counts for competitor1.html.
    for (const QJsonValue &message : QJsonDocument::fromJson(checker.readAllStandardError()).object()[u"messages"].toArray())
        if (message[u"type"].toString() == u"error")
            ++errors[QFileInfo(QUrl(message[u"url"].toString()).path()).fileName()];
    QStringList found;
    for (const QString &page : kPages)
        found << (errors.value(page) ? u"errors:"_qs + QString::number(errors.value(page)) : u"valid"_qs);
    return found;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so the contains checks on it fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One cold start serves it all: two analyses at once share one checker, each
// verdict equals the checker's own command-line answer, the answers are kept
// beside the report, and the checker ends once unused for its idle time.
TEST(CliLocalChecker, TwoAnalysesShareOneCheckerWhoseVerdictsAreItsOwnAndWhichEndsWhenIdle)
{
    if (!Local_Checker_Installed())
        GTEST_SKIP() << "the local checker is not installed (no Java or no " << Local_Checker_Jar().toStdString()
                     << "): run scripts/install-deps.sh and build again";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = sandboxEnvironment(dir.path());
    constexpr int kIdleSeconds = 20;
    // The 20-second idle time reaches the CLI through this variable, which keeps the wait at the
    // end of the test short.
    environment.insert(u"PAGEWRIGHT_CHECKER_IDLE_SECONDS"_qs, QString::number(kIdleSeconds));

    const QString outputs[] = {dir.path() + u"/first"_qs, dir.path() + u"/second"_qs};
    // Both analyses start before either is waited on, so they overlap and both need the checker at
    // the same moment.
    auto first = startCli(exampleArguments(outputs[0]), environment);
    auto second = startCli(exampleArguments(outputs[1]), environment);
    for (QProcess *run : {first.get(), second.get()}) {
        ASSERT_TRUE(run->waitForFinished(240000)) << "an analysis did not finish";
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    // The checker's idle time runs from about now: the analyses used it last.
    QElapsedTimer idle;
    idle.start();

    // Runs after the analyses, while their checker may still be running, and gives the reference
    // verdicts for every output.
    const QStringList expected = commandLineVerdicts();
    ASSERT_EQ(expected.size(), kPages.size());
    for (const QString &output : outputs) {
        SCOPED_TRACE(output.toStdString());
        EXPECT_EQ(verdicts(output + u"/result.json"_qs), expected);
        const QString files = output + u"/Report_Files/"_qs;
        EXPECT_TRUE(QFileInfo(files + u"validation_style.css"_qs).size() > 0);
        for (qsizetype page = 0; page < kPages.size(); ++page) {
            const QByteArray answer = readAll(files + u"validation_result%1.htm"_qs.arg(page));
            EXPECT_TRUE(answer.contains("href=\"validation_style.css\"")) << page;
            EXPECT_FALSE(answer.contains("<base ")) << page;
            EXPECT_FALSE(answer.contains("127.0.0.1")) << page;
        }
    }

    const QString checkerFolder = dir.path() + u"/runtime/pagewright-checker/"_qs;
    // Exactly one start line in the shared log means the second analysis reused the checker the
    // first one started.
    EXPECT_EQ(readAll(checkerFolder + u"checker.log"_qs).count("Checker service started"), 1)
        << "the two analyses started a checker each";
    // After simplified() the file holds two space-separated fields, and the second field is read
    // as the checker's process id.
    const QList<QByteArray> port = readAll(checkerFolder + u"checker.port"_qs).simplified().split(' ');
    ASSERT_EQ(port.size(), 2);
    const pid_t checker = pid_t(port[1].toLongLong());
    // Signal 0 is not delivered; kill only reports whether the process exists, so 0 means the
    // checker is still running.
    ASSERT_EQ(::kill(checker, 0), 0) << "the checker ended with the analyses";

    // Polls every 250 ms, for at most (20 + 30) * 1000 = 50000 ms after the analyses ended.
    while (::kill(checker, 0) == 0 && idle.elapsed() < (kIdleSeconds + 30) * 1000)
        QThread::msleep(250);
    EXPECT_NE(::kill(checker, 0), 0) << "the checker still runs " << idle.elapsed() / 1000 << " s after its last use";
    // The checker must have lived at least 20 / 2 * 1000 = 10000 ms past the analyses, so one that
    // quits as soon as the analyses end fails here.
    EXPECT_GE(idle.elapsed(), kIdleSeconds / 2 * 1000) << "the checker ended long before its idle time";
    EXPECT_FALSE(QFile::exists(checkerFolder + u"checker.port"_qs));
}

// No Java: every page "Not checked", one message that names the cause and
// the fix, and the run goes on to its report.
TEST(CliLocalChecker, MissingJavaGivesNotCheckedAndOneMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment environment = sandboxEnvironment(dir.path());
    // Points the Java runtime at a path inside the temporary folder that is never created.
    environment.insert(u"PAGEWRIGHT_JAVA"_qs, dir.path() + u"/no-such-java"_qs);
    const QString output = dir.path() + u"/report"_qs;
    // --validator local asks for the local checker, which cannot start without Java.
    auto run = startCli(exampleArguments(output) + QStringList{u"--validator"_qs, u"local"_qs}, environment);
    ASSERT_TRUE(run->waitForFinished(120000));
    const QByteArray err = run->readAllStandardError();
    EXPECT_EQ(run->exitCode(), 0) << err.toStdString();
    EXPECT_EQ(verdicts(output + u"/result.json"_qs), QStringList(kPages.size(), u"not-checked"_qs));
    // One message for the whole run, although three pages went unchecked.
    EXPECT_EQ(err.count("no Java runtime was found"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("apt-get install default-jre-headless")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(output + u"/Full Report.html"_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"/runtime/pagewright-checker/checker.lock"_qs));
}
