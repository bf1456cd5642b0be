// pagewright-cli run as a process: exit statuses, the output format and its
// escaping, the error listing on standard error.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/cli_process.h"

namespace {

CliRun runCli(const QStringList &args)
{
    return RunCliProcess(QStringLiteral(PW_CLI_PATH), args);
}

class CliXPath : public ::testing::Test {
protected:
    QString writePage(const QByteArray &html)
    {
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(CliXPath, PrintsOneEscapedLinePerNodeInOrder)
{
    const QString page = writePage(
        "<html><body>"
        "<div class=g><h3 class=r><a href='/1'>One &amp; two</a></h3></div>"
        "<div class='g x'><h3 class=r><a href='/2'>skipped</a></h3></div>"
        "<div class=g><h3 class=r><a href='/3'>back\\slash <b>bold</b></a></h3></div>"
        "<pre>line 1\r\nline 2</pre><p>caf\xC3\xA9</p>"
        "</body></html>");
    CliRun run = runCli({"xpath", page, R"(//div[@class="g"]/h3[@class="r"]/a)"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "a\tOne & two\na\tback\\\\slash bold\n");
    EXPECT_EQ(run.err, "");

    run = runCli({"xpath", page, "//pre | //a/@href"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pre\tline 1\\r\\nline 2\nhref\t/1\nhref\t/2\nhref\t/3\n");

    // The file is read as UTF-8 once; text comes out as UTF-8.
    run = runCli({"xpath", page, "//p/text()"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "#text\tcaf\xC3\xA9\n");
}

TEST_F(CliXPath, ComputedValuesPrintOneLine)
{
    const QString page = writePage("<title>A\\B\nC</title><a href=1>x</a><a href=2>y</a>");
    const struct {
        const char *expression;
        QByteArray out;
    } rows[] = {
        {"count(//a)", "2\n"},
        {"count(//p)", "0\n"},
        {"concat(//title)", "A\\\\BC\n"},
        {"normalize-space(//p)", "\n"},
        {"count(//a) > 1", "true\n"},
        {"count(//a) = 5", "false\n"},
    };
    for (const auto &row : rows) {
        const CliRun run = runCli({"xpath", page, row.expression});
        EXPECT_EQ(run.status, 0) << row.expression;
        EXPECT_EQ(run.out, row.out) << row.expression;
    }
}

TEST_F(CliXPath, NothingFoundIsSuccessAndSyntaxErrorsAreListedWithStatus3)
{
    const QString page = writePage("<div><a>x</a></div>");
    CliRun run = runCli({"xpath", page, "//p"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");

    // With or without --errors: the listing, no nodes, status 3.
    for (const QStringList &args : {QStringList{"xpath", "--errors", page, "//div["}, QStringList{"xpath", page, "//div["},
                                    QStringList{"xpath", page, "//div[a"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        run = runCli(args);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.startsWith("*** Errors ***\n")) << run.err.constData();
    }
    EXPECT_EQ(runCli({"xpath", page, "//div["}).err, "*** Errors ***\ninvalid PathExpr\nLine 1\nColumn 7\n"
                                                    "................................\n//div[ ERROR->\n");

    // An empty expression is no syntax error: --errors adds the parser's note.
    run = runCli({"xpath", page, "", "--errors"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "#document\tx\n");
    EXPECT_EQ(run.err, "Empty Source\n");
    run = runCli({"xpath", page, ""});
    EXPECT_EQ(run.out, "#document\tx\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliXPath, ExitStatusTellsArgumentAndFileProblemsApart)
{
    CliRun run = runCli({"xpath", dir.filePath("missing.html"), "//a"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("cannot read")) << run.err.constData();
    EXPECT_TRUE(run.err.contains("missing.html")) << run.err.constData();

    run = runCli({"xpath", dir.path(), "//a"});
    EXPECT_EQ(run.status, 2);

    // Over 256 MB: refused with the size, before anything is read; endless
    // input is refused after 256 MB and one byte.
    QFile huge(dir.filePath("huge.html"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(257) * 1024 * 1024)); // sparse
    huge.close();
    run = runCli({"xpath", huge.fileName(), "//a"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("huge.html\" is 257.0 MB (269484032 bytes); files over 256 MB are refused"))
        << run.err.constData();
    run = runCli({"xpath", "/dev/zero", "//a"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("\"/dev/zero\" is over 256 MB")) << run.err.constData();
    EXPECT_EQ(run.out, "");

    for (const QStringList &args : {QStringList{}, QStringList{"xpath"}, QStringList{"xpath", "a"},
                                    QStringList{"xpath", "a", "b", "c"}, QStringList{"xpath", "--bogus", "a", "b"},
                                    QStringList{"nosuchcommand"}}) {
        run = runCli(args);
        EXPECT_EQ(run.status, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(Cli, HelpAndVersion)
{
    CliRun run = runCli({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pagewright-cli " PW_PROJECT_VERSION "\n");

    run = runCli({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("xpath"));

    for (const QStringList &args : {QStringList{"xpath", "--help"}, QStringList{"help", "xpath"}}) {
        run = runCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith("Usage: pagewright-cli xpath FILE EXPRESSION [--errors]"));
    }
}

} // namespace
