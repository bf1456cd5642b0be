// pagewright-cli settings as a process, in a settings folder of the test's
// own: round trips, the masked secret, refusals, and a stored host that a
// command uses when no option names another.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/cli_process.h"

namespace {

class CliSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FHome.isValid());
        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(u"XDG_CONFIG_HOME"_qs, FHome.path());
        // No local checker here, whatever this machine has: the online default applies.
        FEnvironment.insert(u"PAGEWRIGHT_JAVA"_qs, FHome.filePath(u"no-java"_qs));
    }
    CliRun cli(const QStringList &args) const
    {
        return RunCliProcess(QStringLiteral(PW_CLI_PATH), args, 30000, QString(), FEnvironment);
    }
    QString settingsFile() const { return FHome.filePath(u"Tallowby/Pagewright.conf"_qs); }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

} // namespace

TEST_F(CliSettings, StoresShowsListsAndUnsets)
{
    EXPECT_EQ(cli({"settings", "brand", "Bean & Flame"}).status, 0);
    EXPECT_EQ(cli({"settings", "--unset=url"}).status, 0); // nothing stored: still fine
    EXPECT_EQ(cli({"settings", "search-pause", "250"}).status, 0);
    EXPECT_EQ(cli({"settings", "InterfaceLanguage", "German"}).status, 0);
    EXPECT_EQ(cli({"settings", "proxy", "proxy.example:3128"}).status, 0);
    EXPECT_EQ(cli({"settings", "brand"}).out, "Bean & Flame\n");

    const QByteArray listing = cli({"settings"}).out;
    for (const char *line : {"brand=Bean & Flame\n", "url=\n", "InterfaceLanguage=German\n", "search-pause=250\n",
                             "proxy=proxy.example:3128\n",
                             "validator=http://validator.w3.org/check\n", "popularity-word=\n"})
        EXPECT_TRUE(listing.contains(line)) << line << "\n" << listing.toStdString();

    // The language sits at the store's root, the rest in "Settings".
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.contains("InterfaceLanguage=German")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("[Settings]\nbrand=Bean & Flame")) << stored.toStdString();
    file.close();

    EXPECT_EQ(cli({"settings", "--unset", "brand"}).status, 0);
    EXPECT_EQ(cli({"settings", "brand"}).out, "\n");
    EXPECT_EQ(cli({"settings", "search-pause"}).out, "250\n");
}

// The checker on this machine is the validator's default where it can run;
// a stored address always wins.
TEST_F(CliSettings, TheValidatorIsLocalWhereTheCheckerIsInstalled)
{
    const QString jar = FHome.filePath(u"vnu.jar"_qs);
    QFile file(jar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    FEnvironment.insert(u"PAGEWRIGHT_VNU_JAR"_qs, jar);
    const struct {
        const char *java;
        const char *stored;
        const char *shown;
    } cases[] = {
        {"true", nullptr, "local\n"},
        {"/no/such/java", nullptr, "http://validator.w3.org/check\n"},
        {"true", "http://127.0.0.1:8888/check", "http://127.0.0.1:8888/check\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.java);
        FEnvironment.insert(u"PAGEWRIGHT_JAVA"_qs, QString::fromLatin1(c.java));
        if (c.stored) {
            ASSERT_EQ(cli({"settings", "validator", c.stored}).status, 0);
        }
        EXPECT_EQ(cli({"settings", "validator"}).out, c.shown);
        EXPECT_TRUE(cli({"settings", "--help"}).out.contains("(default " + QByteArray(c.stored ? "local" : c.shown).trimmed()));
    }
}

TEST_F(CliSettings, NeverShowsTheSharedWord)
{
    ASSERT_EQ(cli({"settings", "popularity-word", "abcdefghijk"}).status, 0);
    const CliRun listing = cli({"settings"});
    EXPECT_TRUE(listing.out.contains("popularity-word=********\n")) << listing.out.toStdString();
    EXPECT_FALSE(listing.out.contains("abcdefghijk"));
    EXPECT_EQ(cli({"settings", "popularity-word"}).out, "********\n");
    EXPECT_EQ(QFile::permissions(settingsFile()) & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(CliSettings, RefusesUnknownNamesAndBadValues)
{
    struct Case { QStringList args; const char *message; };
    const Case cases[] = {
        {{"settings", "nonsense"}, "unknown setting \"nonsense\""},
        {{"settings", "--unset", "nonsense"}, "unknown setting \"nonsense\""},
        {{"settings", "search-pause", "soon"}, "search-pause takes a whole number"},
        {{"settings", "brand", "a", "b"}, "too many arguments"},
        {{"settings", "--brand=x"}, "unknown option \"--brand\""},
        {{"settings", "InterfaceLanguage", "Klingon"}, "no language \"Klingon\" (there are: English, German)"},
        {{"settings", "proxy", "socks5://proxy.example:1080"}, "proxy takes \"none\" (no proxy), a proxy address"},
        {{"settings", "proxy", "http://alice:s3cret@proxy.example:3128"}, "no user name or password"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.status, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
    }
    EXPECT_EQ(cli({"settings", "proxy"}).out, "\n"); // nothing refused was stored
}

TEST_F(CliSettings, SerpCompletesTheNextPageOnTheStoredHost)
{
    const QString page = FHome.filePath(u"results.html"_qs);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><ol><li><nav><ul><li><a class=\"sb_bp\">1</a></li>"
               "<li><a href=\"/search?q=seo&amp;first=11\">2</a></li></ul></nav></li></ol></body></html>");
    file.close();
    ASSERT_EQ(cli({"settings", "bing-host", "127.0.0.1:9"}).status, 0);
    const CliRun run = cli({"serp", "--engine=bing", page});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("next\thttp://127.0.0.1:9/")) << run.out.toStdString();
}
