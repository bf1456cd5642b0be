// pagewright-cli analyze run as a process: refusals with their messages and
// exit statuses, and a whole analysis of the bundled example site.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../support/cli_process.h"

namespace {

// Prepends the analyze subcommand so each case lists only its own options. The executable path and
// the source directory come from the PW_CLI_PATH and PW_SOURCE_DIR compile definitions, and 90000
// is the limit handed to RunCliProcess.
CliRun analyze(const QStringList &arguments)
{
    return RunCliProcess(QStringLiteral(PW_CLI_PATH), QStringList{u"analyze"_qs} + arguments, 90000,
                         QStringLiteral(PW_SOURCE_DIR));
}

} // namespace

// Each refusal is identified by its exit status and by a fragment of standard error. Here status 2
// goes with a missing page, a missing keyword or a host that cannot be found, and status 1 goes
// with a malformed option value or an unknown option.
TEST(CliAnalyze, RefusesWithTheCommandsMessages)
{
    struct Case { QStringList arguments; int status; const char *message; };
    // The .invalid top-level domain is reserved, so no real host answers for it. The colour case
    // passes a name where the command wants the #RRGGBB form.
    const Case cases[] = {
        {{u"--keyword"_qs, u"seo"_qs}, 2, "Please enter your web page address"},
        {{u"--page"_qs, u"examples/site/index.html"_qs}, 2, "Add at least one keyword"},
        {{u"--page"_qs, u"http://no-such-host.invalid/"_qs, u"--keyword"_qs, u"seo"_qs}, 2,
         "Domain : no-such-host.invalid not found"},
        {{u"--page"_qs, u"examples/site/index.html"_qs, u"--keyword"_qs, u"a"_qs, u"--color"_qs, u"red"_qs}, 1,
         "colours are written #RRGGBB"},
        {{u"--bogus"_qs}, 1, "unknown option"},
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run reports every case that
    // disagrees. The joined arguments in the message show which case failed.
    for (const Case &c : cases) {
        const CliRun run = analyze(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        // The match uses contains, so the surrounding wording of the error may change without
        // breaking the case.
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

TEST(CliAnalyze, AnalysesTheExampleSiteIntoJsonAndAReport)
{
    // QTemporaryDir deletes its directory when it goes out of scope, so the report and images
    // written into it do not outlive the test.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Passing "-" after --json puts the JSON on standard output, which is why run.out is parsed
    // below. --output points the working files at the temporary directory.
    const CliRun run = analyze({u"--page"_qs, u"examples/site/index.html"_qs, u"--competitor"_qs,
                              u"examples/site/competitor2.html"_qs, u"--keyword"_qs, u"Home Coffee Roasting, pan"_qs,
                              u"--color"_qs, u"#00aa00"_qs, u"--no-validate"_qs, u"--no-search"_qs, u"--no-rank"_qs,
                              u"--output"_qs, work.path(), u"--json"_qs, u"-"_qs});
    // Everything after this parses the output, so a failed run stops here and prints its standard
    // error.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Text that is not JSON gives an empty object, and the pages check that follows then fails on
    // size 0 rather than crashing.
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    const QJsonArray pages = result[u"pages"].toArray();
    // One entry for the --page page and one for the single --competitor.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(result[u"workingDirectory"].toString(), work.path());
    EXPECT_TRUE(QFileInfo::exists(result[u"report"].toString())) << result[u"report"].toString().toStdString();

    // The first entry is the analysed page itself, and the competitor comes after it.
    const QJsonObject mine = pages[0].toObject();
    EXPECT_TRUE(mine[u"url"].toString().startsWith(u"file:///"));
    // The expected title is lower-cased and keeps its trailing CR LF. Its six words are home,
    // coffee, roasting, guide, bean and flame, so the | and & separators are not counted as words.
    EXPECT_EQ(mine[u"title"].toString(), u"home coffee roasting guide | bean & flame\r\n"_qs);
    EXPECT_EQ(mine[u"outboundLinks"].toInt(), 3); // forum, reviews, shop; mailto has no host on a local page
    const QJsonArray keywords = mine[u"keywords"].toArray();
    ASSERT_EQ(keywords.size(), 2); // the comma split the box into two keywords of one colour
    EXPECT_EQ(keywords[0].toObject()[u"keyword"].toString(), u"home coffee roasting"_qs);
    // The keyword box is split at the comma without trimming, so the second keyword keeps its
    // leading space.
    EXPECT_EQ(keywords[1].toObject()[u"keyword"].toString(), u" pan"_qs);
    // The colour given as #00aa00 comes back in upper case and applies to every keyword from the
    // box.
    EXPECT_EQ(keywords[1].toObject()[u"color"].toString(), u"#00AA00"_qs);

    // Keyword figures are grouped by place on the page (title, first heading, top of the body),
    // and each place has its own word count and scores.
    const QJsonObject places = keywords[0].toObject()[u"places"].toObject();
    const QJsonObject title = places[u"title"].toObject();
    EXPECT_EQ(title[u"wordCount"].toInt(), 6);
    EXPECT_EQ(title[u"keywordCount"].toInt(), 1);
    EXPECT_DOUBLE_EQ(title[u"weight"].toDouble(), 50.0);
    EXPECT_NEAR(title[u"prominence"].toDouble(), 200.0 / 3, 1e-9);
    const QJsonObject h1 = places[u"h1"].toObject();
    EXPECT_EQ(h1[u"wordCount"].toInt(), 5);
    EXPECT_DOUBLE_EQ(h1[u"prominence"].toDouble(), 60.0);
    EXPECT_EQ(places[u"bodyTop"].toObject()[u"wordCount"].toInt(), 100);

    // One image per analysed page, Page_T0 and Page_T1, matching the two entries in pages.
    for (int n = 0; n < 2; ++n)
        EXPECT_TRUE(QFileInfo::exists(QDir(work.path()).filePath(QStringLiteral("Report_Files/Page_T%1.JPG").arg(n))));
}
