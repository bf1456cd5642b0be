// pagewright-cli serp run as a process on saved result pages.
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

namespace {

CliRun runCli(const QStringList &args)
{
    return RunCliProcess(QStringLiteral(PW_CLI_PATH), args);
}

QString dataFile(const char *name)
{
    return QStringLiteral(PW_TEST_DATA_DIR "/") + QLatin1String(name);
}

TEST(CliSerp, GooglePageListsFilteredLinksNextPageAndPositions)
{
    const CliRun run = runCli({"serp", "--engine", "google", dataFile("google_results.html"), "--site",
                               "http://example.org/about", "--site", "nowhere.example", "--site", "blog.example.org"});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "result\t1\thttps://www.seotools.example/\n"
                       "result\t2\thttps://www.example.org/pricing\n"
                       "result\t3\thttps://direct.example/page\n"
                       "result\t4\thttp://blog.example.org/seo\n"
                       "result\t5\thttps://example.org/tools\n"
                       "next\thttps://www.google.com/search?q=seo+tool&start=10&sa=N\n"
                       "site\thttp://example.org/about\tfound\t2\t5\n"
                       "site\tnowhere.example\tnot found\n"
                       "site\tblog.example.org\tfound\t4\t5\n");
    EXPECT_EQ(run.err, "");
}

TEST(CliSerp, NextPageIsCompletedAgainstTheBaseAddress)
{
    CliRun run = runCli({"serp", "--engine=bing", "--base", "http://127.0.0.1:8080/search?q=seo+tool&setmkt=de-DE",
                         dataFile("bing_last_page.html"), "--site=example.org"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "result\t1\thttp://one.example/\n"
                       "result\t2\thttp://two.example/\n"
                       "result\t3\thttp://www.example.org/x\n"
                       "next\thttp://127.0.0.1:8080/search?q=seo+tool&first=1\n"
                       "site\texample.org\tfound\t3\t3\n");

    // A Windows-1252 page; an absolute next-page link stays as it is.
    run = runCli({"serp", "--engine", "YAHOO", dataFile("yahoo_results.html")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "result\t1\thttp://www.xn--caf-dma.example/menu\n"
                       "result\t2\thttps://example.org/\n"
                       "next\thttps://search.yahoo.com/search?p=caf%C3%A9&b=11\n");
}

TEST(CliSerp, PageOfAnotherFamilyOrWithoutResultsFindsNothing)
{
    const CliRun run = runCli({"serp", "--engine", "bing", dataFile("google_results.html"), "--site", "example.org"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "next\t\nsite\texample.org\tnot found\n");
}

TEST(CliSerp, UnreadableFilesAndWrongArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sparse: 257 MB on paper, no disk used.
    QFile huge(dir.filePath("huge.html"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(257) * 1024 * 1024));
    huge.close();
    const struct {
        QStringList args;
        int status;
        const char *message;
    } cases[] = {
        {{"serp", "--engine", "google", dir.filePath("missing.html")}, 2, "cannot read"},
        {{"serp", "--engine", "google", dir.path()}, 2, "cannot read"},
        {{"serp", "--engine", "google", huge.fileName()}, 2, "is 257.0 MB (269484032 bytes); files over 256 MB"},
        {{"serp", "--engine", "google", "/dev/zero"}, 2, "\"/dev/zero\" is over 256 MB"},
        {{"serp", dataFile("google_results.html")}, 1, "--engine is needed"},
        {{"serp", "--engine", "altavista", dataFile("google_results.html")}, 1, "unknown engine"},
        {{"serp", "--engine", "google"}, 1, "FILE is needed"},
        {{"serp", "--engine", "google", "a.html", "b.html"}, 1, "too many arguments"},
        {{"serp", "--engine", "google", dataFile("google_results.html"), "--site"}, 1, "--site needs a value"},
        {{"serp", "--engine", "google", "--pages", "2", "a.html"}, 1, "unknown option"},
    };
    for (const auto &c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.constData();
        EXPECT_EQ(run.out, "");
    }
    const CliRun help = runCli({"serp", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: pagewright-cli serp --engine google|yahoo|bing FILE"));
}

} // namespace
