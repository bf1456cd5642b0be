// The position history: reading sets, the chart data and page variables,
// appending results, and CSV export and import.
#include "engine/history/history_csv.h"
#include "engine/history/history_sets.h"
#include "engine/history/monitoring_report.h"
#include "engine/history/project_measurement.h"
#include "engine/history/project_monitoring_info.h"
#include "base/template/simple_template_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>
#include "tests/support/test_files.h"

namespace {

// Two sites, two keywords and two engines; history sets naming anything else stay in the file but
// are not charted, as the tests below show.
const QByteArray kProject = "[Web Page]\nMy web page address=http://mine.example/\n"
                            "Competitor website 1=http://rival.example/shop\n"
                            "[Keywords]\nKeyword 1=shoes\nKeyword 2=boots\n"
                            "[Search Engines]\nGoogle=google.com\nBing=bing.com\n";

// A set of the history, its days given relative to `today`.
QByteArray historySet(int number, const char *keyword, const char *engine, const char *site,
                      const QList<QPair<int, QByteArray>> &days, const QDate &today)
{
    // Writes a [Monitoring Set n] header with the keyword, engine and website triple, then one
    // date=value line per entry, each date being today plus the entry's offset.
    QByteArray text = "[Monitoring Set " + QByteArray::number(number) + "]\nKeyword=" + keyword + "\nEngine=" + engine
                      + "\nWebsite=" + site + "\n";
    for (const auto &day : days)
        text += today.addDays(day.first).toString(u"yyyy-MM-dd"_qs).toLatin1() + "=" + day.second + "\n";
    return text;
}

class History : public ::testing::Test {
protected:
    // Every test writes into the temporary folder, so a folder that could not be made stops the
    // test at once.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    // A fixed now, so the charted window and the listed days do not depend on when the test runs.
    const QDateTime now{QDate(2026, 12, 13), QTime(15, 0)};
    const QDate today = now.date();
};

QString point(const QDate &date, const char *value)
{
    // JavaScript months count from zero, hence month() - 1: December gives 11, as failed_days
    // shows below; the day is written with two digits.
    return u"[new Date(%1, %2, %3), %4]"_qs.arg(date.toString(u"yyyy"_qs)).arg(date.month() - 1)
        .arg(date.toString(u"dd"_qs), QLatin1String(value));
}

} // namespace

TEST_F(History, ChartsTheLastMonthWithFailedSearchesAsGaps)
{
    const QString file = path("p.pgwr");
    WriteTestFile(file, kProject
                       + historySet(1, "shoes", "google.com", "http://mine.example/",
                                    {{-31, "2"}, {-29, "7"}, {-2, "-1"}, {-1, "x"}, {0, "-1"}}, today)
                       + historySet(2, "SHOES", "Google.com", "http://rival.example/shop", {{-2, "0"}, {-1, "0"}}, today)
                       + "[Monitoring Set 3]\nKeyword=shoes\nEngine=google.com\nWebsite=http://mine.example/\n"
                         "2026-1x-01=5\n2026-12-1);alert(1);(=5\n99999-01-01=5\n");
    const TProjectMonitoringInfo info(file);
    ASSERT_EQ(info.ChartCount(), 1);
    EXPECT_EQ(info.GetKeyword(0), u"shoes"_qs);
    bool any = false;
    // Filled by the call below with one entry per project site, mine first.
    QList<bool> found;
    const QString data = info.GetChartJsDataVar(0, any, found, now);
    // Set 3 names the same triple as set 1. Writers add days to the first set
    // of a triple, so its days win and a later set only adds days the first
    // lacks; none of set 3's keys is a day, so nothing of it is charted. A
    // failed search (-1) is a gap, not a position; "x" reads as not found.
    EXPECT_EQ(data, u"var d1 = [%1, %2, %3, %4];\r\nvar d2 = [%5, %6];\r\n"_qs.arg(
                        point(today.addDays(-29), "7"), point(today.addDays(-2), "null"), point(today.addDays(-1), "null"),
                        point(today, "null"), point(today.addDays(-2), "null"), point(today.addDays(-1), "null")));
    // Day -31 is left out as older than the charted month while day -29 is kept; d2 is set 2's
    // site, matched to the project despite its other letter case.
    EXPECT_TRUE(any);
    // mine was found on day -29, while rival.example/shop only ever had 0.
    EXPECT_EQ(found, (QList<bool>{true, false}));
    // Only found sites get a dataset, so rival's d2 is missing from the array.
    EXPECT_EQ(info.GetChartJsDataArr(0, found), u"[{label: \"http://mine.example/\", data: d1}]"_qs);
}

TEST_F(History, ALaterSetOfTheSameTripleOnlyAddsTheDaysTheFirstLacks)
{
    const QString file = path("p.pgwr");
    WriteTestFile(file, kProject
                       + historySet(1, "shoes", "google.com", "http://mine.example/", {{-3, "4"}, {-1, "5"}}, today)
                       + historySet(2, "shoes", "google.com", "http://rival.example/shop", {{-1, "8"}}, today)
                       // The same triple as set 1, spelt in other letter case.
                       + historySet(3, "SHOES", "Google.com", "HTTP://MINE.EXAMPLE/", {{-3, "9"}, {-2, "6"}}, today));
    const TProjectMonitoringInfo info(file);
    ASSERT_EQ(info.ChartCount(), 1);
    bool any = false;
    QList<bool> found;
    // Day -3 keeps set 1's 4 over set 3's 9, day -2 exists only in set 3 and gives 6, and day -1
    // is set 1's 5.
    EXPECT_EQ(info.GetChartJsDataVar(0, any, found, now),
              u"var d1 = [%1, %2, %3];\r\nvar d2 = [%4];\r\n"_qs.arg(
                  point(today.addDays(-3), "4"), point(today.addDays(-2), "6"), point(today.addDays(-1), "5"),
                  point(today.addDays(-1), "8")));
    EXPECT_EQ(found, (QList<bool>{true, true}));
}

TEST_F(History, PageVariablesNameTheFoundAndTheMissingPages)
{
    const QString file = path("p.pgwr");
    WriteTestFile(file, kProject
                       + historySet(1, "shoes", "google.com", "http://mine.example/",
                                    {{-31, "2"}, {-29, "7"}, {-2, "-1"}, {-1, "x"}}, today)
                       + historySet(2, "shoes", "google.com", "http://rival.example/shop", {{-2, "0"}, {-1, "0"}}, today)
                       + historySet(3, "boots", "bing.com", "http://mine.example/", {{-1, "0"}}, today)
                       // Not part of the project any more: kept in the file, not shown.
                       + historySet(4, "sandals", "google.com", "http://mine.example/", {{-1, "3"}}, today)
                       + historySet(5, "shoes", "yahoo.com", "http://mine.example/", {{-1, "3"}}, today));
    const TProjectMonitoringInfo info(file);
    // Charts exist for shoes on google.com and boots on bing.com; sets 4 and 5 name a keyword and
    // an engine the project lacks and add none.
    ASSERT_EQ(info.ChartCount(), 2);
    bool any = false;
    QList<bool> found;
    EXPECT_EQ(info.GetChartJsDataVar(0, any, found, now),
              u"var d1 = [%1, %2, %3];\r\nvar d2 = [%4, %5];\r\n"_qs.arg(
                  point(today.addDays(-29), "7"), point(today.addDays(-2), "null"), point(today.addDays(-1), "null"),
                  point(today.addDays(-2), "null"), point(today.addDays(-1), "null")));
    // The failed search is a gap; "x" counts as 0, which is no position.
    EXPECT_TRUE(any);
    EXPECT_EQ(found, (QList<bool>{true, false}));

    TSimpleTemplateEngine engine;
    // Fills the page's template variables; per-chart names carry the 1-based chart number after
    // the bar.
    Set_Monitoring_Variables(engine, info, now, u"%d.%m.%Y"_qs);
    EXPECT_EQ(engine.GetVariable(u"chartcount"_qs), u"2"_qs);
    EXPECT_EQ(engine.GetVariable(u"time_format"_qs), u"%d.%m.%Y"_qs);
    EXPECT_EQ(engine.GetVariable(u"chart_title|1"_qs), u"Keyword: shoes, google.com"_qs);
    // Chart 1 shows a found site, so it is not hidden.
    EXPECT_TRUE(engine.GetVariable(u"chart_hide|1"_qs).isEmpty());
    // Day -2, a failed search, is listed while day -1, the x, is not; dates here are written as
    // yyyy-MM-dd whatever time_format says.
    EXPECT_EQ(engine.GetVariable(u"chart_label|1"_qs),
              u"<span>rival.example/shop</span> not found in top search results.<br>"
              u"Not checked on 2026-12-11: the search failed."_qs);
    // The failed day as a JavaScript Date, its month counted from zero.
    EXPECT_EQ(engine.GetVariable(u"failed_days|1"_qs), u"new Date(2026, 11, 11)"_qs);
    EXPECT_EQ(engine.GetVariable(u"chart_title|2"_qs), u"Keyword: boots, bing.com"_qs);
    // Nothing was found in chart 2, so it is hidden and its label says so.
    EXPECT_EQ(engine.GetVariable(u"chart_hide|2"_qs), u"1"_qs);
    EXPECT_EQ(engine.GetVariable(u"chart_label|2"_qs), u"None of the sites was found in the top search results."_qs);
}

TEST_F(History, AFoundPageIsChartedAndTheOthersAreNamedUnderTheChart)
{
    const QString file = path("p.pgwr");
    WriteTestFile(file, kProject
                       + historySet(1, "shoes", "google.com", "http://mine.example/", {{-2, "7"}, {-1, "-1"}}, today)
                       + historySet(2, "shoes", "google.com", "http://rival.example/shop", {{-2, "0"}, {-1, "0"}}, today)
                       + historySet(3, "shoes", "google.com", "http://rival.example/", {{-1, "0"}}, today)
                       + historySet(4, "shoes", "google.com", "http://other.example/</script>\\", {{-1, "1"}}, today));
    // The fourth address is hostile; make it part of the project.
    QByteArray text = ReadTestFile(file);
    // Adds the hostile address to the project as a second competitor, so its set counts as a
    // charted site.
    text.replace("Competitor website 1=http://rival.example/shop\n",
                 "Competitor website 1=http://rival.example/shop\nCompetitor website 2=http://other.example/</script>\\\n");
    WriteTestFile(file, text);
    const TProjectMonitoringInfo info(file);
    ASSERT_EQ(info.ChartCount(), 1);
    bool any = false;
    QList<bool> found;
    info.GetChartJsDataVar(0, any, found, now);
    EXPECT_TRUE(any);
    // One flag per project site: mine found, rival.example/shop only 0, the added site found at 1;
    // set 3's rival.example/ is no project site and gets no flag.
    EXPECT_EQ(found, (QList<bool>{true, false, true}));
    EXPECT_EQ(info.GetChartJsDataArr(0, found),
              u"[{label: \"http://mine.example/\", data: d1}, "
              u"{label: \"http://other.example/\\u003c/script\\u003e\\\\\", data: d3}]"_qs);

    TSimpleTemplateEngine engine;
    Set_Monitoring_Variables(engine, info, now, u"%m/%d/%Y"_qs);
    EXPECT_TRUE(engine.GetVariable(u"chart_hide|1"_qs).isEmpty());
    // Set 3's site is no project page and is not named; only rival.example/shop is.
    EXPECT_EQ(engine.GetVariable(u"chart_label|1"_qs),
              u"<span>rival.example/shop</span> not found in top search results.<br>"
              u"Not checked on 2026-12-12: the search failed."_qs);
}

// A failed search is never reported as "not found": what the label under a
// chart says for searches that failed on some or every day.
TEST_F(History, FailedSearchesAreNamedAsNotCheckedWithTheirDays)
{
    struct TCase {
        const char *name;
        QList<QPair<int, QByteArray>> mine, rival;
        bool hidden;
        QString label;
    };
    // Case two is hidden because no site was ever found; in case three a site whose every search
    // failed is called not checked, not missing; case four has six failed days, -6 to -1, and
    // lists the latest five after an ellipsis.
    const QList<TCase> cases = {
        {"every search failed", {{-2, "-1"}, {-1, "-1"}}, {{-1, "-1"}}, true,
         u"The positions could not be checked: every search failed (last tried on 2026-12-12)."_qs},
        {"checked, never found, then failed", {{-3, "0"}, {-1, "-1"}}, {{-3, "0"}}, true,
         u"None of the sites was found in the top search results.<br>Not checked on 2026-12-12: the search failed."_qs},
        {"found beside a page never checked", {{-1, "4"}}, {{-1, "-1"}}, false,
         u"<span>rival.example/shop</span> could not be checked: its searches failed.<br>"
         u"Not checked on 2026-12-12: the search failed."_qs},
        {"only the latest five failed days are listed", {{-7, "2"}, {-6, "-1"}, {-5, "-1"}, {-4, "-1"}, {-3, "-1"},
                                                          {-2, "-1"}, {-1, "-1"}}, {{-7, "0"}}, false,
         u"<span>rival.example/shop</span> not found in top search results.<br>Not checked on \u2026, 2026-12-08, "
         u"2026-12-09, 2026-12-10, 2026-12-11, 2026-12-12: the search failed."_qs},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("p.pgwr");
        WriteTestFile(file, kProject + historySet(1, "shoes", "google.com", "http://mine.example/", c.mine, today)
                                 + historySet(2, "shoes", "google.com", "http://rival.example/shop", c.rival, today));
        const TProjectMonitoringInfo info(file);
        ASSERT_EQ(info.ChartCount(), 1);
        TSimpleTemplateEngine engine;
        Set_Monitoring_Variables(engine, info, now, u"%Y-%m-%d"_qs);
        // The chart counts as hidden only when chart_hide is exactly "1".
        EXPECT_EQ(engine.GetVariable(u"chart_hide|1"_qs) == u"1", c.hidden);
        EXPECT_EQ(engine.GetVariable(u"chart_label|1"_qs), c.label);
    }
}

TEST(HistoryAxisFormat, FollowsTheShortDateFormat)
{
    // Qt date patterns become the chart's %-codes: one or two letters map to the same code, and
    // MMM also gives %m.
    const QList<QPair<QString, QString>> cases = {{u"M/d/yyyy"_qs, u"%m/%d/%Y"_qs},
                                                  {u"dd.MM.yyyy"_qs, u"%d.%m.%Y"_qs},
                                                  {u"d/M/yy"_qs, u"%d/%m/%y"_qs},
                                                  {u"y-MM-dd"_qs, u"%y-%m-%d"_qs},
                                                  {u"dd MMM yyyy"_qs, u"%d %m %Y"_qs}};
    for (const auto &c : cases)
        EXPECT_EQ(TProjectMonitoringInfo::GetChartJsDateFormat(c.first), c.second) << c.first.toStdString();
}

TEST_F(History, StoresEncodedPositionsOncePerDayAndNothingForAMissingFile)
{
    const QString file = path("p.pgwr");
    // The existing set's keyword and engine are in upper case, and the new result must still merge
    // into it.
    WriteTestFile(file, kProject + historySet(1, "SHOES", "GOOGLE.COM", "http://mine.example/", {{-1, "9"}}, today));
    TProjectMeasurement info(file);
    // Builds one search result with a page size of 10.
    auto result = [](bool found, bool error, int page, int pos) {
        TSearchResult r;
        r.Found = found;
        r.Error = error;
        r.Page = page;
        r.Pos = pos;
        r.PageSize = 10;
        return r;
    };
    // One engine domain, two keywords, two pages.
    QList<QList<TSearchResultArray>> positions = {
        {{result(true, false, 2, 4), result(false, false, 0, 0)}, {result(false, true, 0, 0), result(true, false, 1, 1)}}};
    // Indexed by engine domain, keyword and site: shoes finds mine on page 2 and misses rival; for
    // boots the search for mine fails and rival is found at page 1, position 1.
    info.StorePositions(seGoogle, positions, today);
    // A second measurement on the same day replaces that day's value: page 1, position 3 is stored
    // as 3.
    positions[0][0][0] = result(true, false, 1, 3); // measured again the same day
    info.StorePositions(seGoogle, positions, today);
    EXPECT_TRUE(info.WriteErrors.isEmpty());

    const TProjectMonitoringInfo reread(file);
    const QString day = today.toString(u"yyyy-MM-dd"_qs);
    const QByteArray text = ReadTestFile(file);
    EXPECT_TRUE(text.startsWith(kProject));
    // The existing set is found without regard to letter case; three new sets follow it.
    EXPECT_EQ(text.count("[Monitoring Set "), 4);
    // Set 1 gets today's 3 after yesterday's 9, and new sets use the project's own spelling; rival
    // not found is stored as 0.
    EXPECT_TRUE(text.contains("[Monitoring Set 1]\nKeyword=SHOES\nEngine=GOOGLE.COM\nWebsite=http://mine.example/\n"
                              + today.addDays(-1).toString(u"yyyy-MM-dd"_qs).toLatin1() + "=9\n" + day.toLatin1()
                              + "=3\n[Monitoring Set 2]\nKeyword=shoes\nEngine=google.com\nWebsite=http://rival.example/shop\n"
                              + day.toLatin1() + "=0\n"))
        << text.constData();
    // The failed search is stored as -1.
    EXPECT_TRUE(text.contains("Website=http://mine.example/\n" + day.toLatin1() + "=-1\n"));
    // Page 1, position 1 is stored as 1.
    EXPECT_TRUE(text.contains("[Monitoring Set 4]\nKeyword=boots\nEngine=google.com\nWebsite=http://rival.example/shop\n"
                              + day.toLatin1() + "=1\n"));
    EXPECT_EQ(info.Measured.size(), 8);

    // The project was deleted while the searches ran.
    QFile::remove(file);
    // Storing into a deleted project does not create it again.
    info.StorePositions(seGoogle, positions, today);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(History, CsvRoundTripsAndABadRowChangesNothing)
{
    const QString file = path("p.pgwr");
    // A keyword with a comma and quotes checks CSV quoting in both directions.
    WriteTestFile(file, kProject + historySet(1, "shoes, \"red\"", "google.com", "http://mine.example/", {{-1, "9"}}, today));
    const QString day = today.addDays(-1).toString(u"yyyy-MM-dd"_qs);
    const QString csv = Export_History_Csv(file);
    // Fields holding a comma or a quote are quoted with inner quotes doubled, and rows end with
    // CRLF.
    EXPECT_EQ(csv, u"keyword,engine,page,date,position\r\n\"shoes, \"\"red\"\"\",google.com,http://mine.example/,%1,9\r\n"_qs
                       .arg(day));

    const QString other = path("other.pgwr");
    WriteTestFile(other, kProject + historySet(1, "shoes, \"red\"", "google.com", "http://mine.example/", {{-1, "2"}}, today));
    // Returns the number of rows imported, here the row already in the file and the new one; the
    // existing day's 2 becomes 9.
    EXPECT_EQ(Import_History_Csv(other, csv + u"boots,bing.com,http://mine.example/,2026-01-02,-1\n"_qs), 2);
    EXPECT_EQ(Export_History_Csv(other),
              csv + u"boots,bing.com,http://mine.example/,2026-01-02,-1\r\n"_qs); // the day was overwritten

    // Each bad input below must be refused as a whole, so the file keeps these bytes.
    const QByteArray before = ReadTestFile(other);
    const QList<QPair<QString, QString>> bad = {
        {u"boots,bing.com,http://a/,2026-01-02\n"_qs, u"line 1: 4 columns"_qs},
        {u"keyword,engine,page,date,position\nboots,bing.com,http://a/,2026-01-02,1\nboots,bing.com,http://a/,2026-13-02,1\n"_qs,
         u"line 3: "_qs},
        {u"boots,bing.com,http://a/,2026-01-02,-2\n"_qs, u"line 1: "_qs},
        {u"boots,bing.com,http://a/,2026-01-02,first\n"_qs, u"line 1: "_qs},
        {u"\"boots\nand shoes\",bing.com,http://a/,2026-01-02,1\nx,y\n"_qs, u"line 1: "_qs},
        {u"a,b,c,2026-01-02,1\n\"open,b,c,2026-01-02,1\n"_qs, u"line 2: a quoted field is not closed"_qs},
    };
    for (const auto &c : bad) {
        try {
            Import_History_Csv(other, c.first);
            ADD_FAILURE() << "accepted: " << c.first.toStdString();
        } catch (const THistoryCsvError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(c.second)) << error.what();
        }
    }
    EXPECT_EQ(ReadTestFile(other), before);
    // Importing into a missing project throws and does not create it.
    EXPECT_THROW(Import_History_Csv(path("missing.pgwr"), csv), THistoryCsvError);
    EXPECT_FALSE(QFile::exists(path("missing.pgwr")));
}

// Texts a spreadsheet would run as formulas leave as text ("'" before them)
// and come back as they were (an imported cell is read as such an export: one
// "'" before a formula comes off); a second import of the same rows, keywords
// with blanks and quotes included, adds no set.
TEST_F(History, CsvGuardsFormulasAndAnImportTwiceAddsNoSet)
{
    const QString file = path("p.pgwr");
    WriteTestFile(file, kProject);
    const QStringList keywords = {u"=HYPERLINK(\"http://x.example\")"_qs, u"+1+2"_qs, u"@SUM(A1)"_qs, u"-cmd"_qs,
                                  u"'=already quoted"_qs, u"''@twice"_qs, u"-12.5"_qs, u" padded "_qs,
                                  u"\"quoted\""_qs, u"plain'"_qs};
    QString csv;
    for (const QString &keyword : keywords)
        csv += u"\"%1\",google.com,http://mine.example/,2026-01-01,3\n"_qs.arg(QString(keyword).replace(u"\""_qs, u"\"\""_qs));
    ASSERT_EQ(Import_History_Csv(file, csv), int(keywords.size()));
    const QString exported = Export_History_Csv(file);
    // Texts starting with =, +, @ or - get a leading apostrophe, but the number -12.5 does not;
    // the apostrophe-led, padded and quoted inputs come out as they went in.
    for (const char *guarded : {"\"'=HYPERLINK(\"\"http://x.example\"\")\",", "\r\n'+1+2,", "\r\n'@SUM(A1),", "\r\n'-cmd,",
                                "\r\n'=already quoted,", "\r\n''@twice,", "\r\n-12.5,", "\r\n padded ,",
                                "\r\n\"\"\"quoted\"\"\",", "\r\nplain',"})
        EXPECT_TRUE(exported.contains(QString::fromUtf8(guarded))) << guarded << "\n" << exported.toStdString();

    const QByteArray once = ReadTestFile(file);
    // Importing the export changes no byte, so each apostrophe comes off again and each keyword
    // finds its existing set.
    ASSERT_EQ(Import_History_Csv(file, exported), int(keywords.size()));
    EXPECT_EQ(ReadTestFile(file), once); // same sets, same days, same bytes
    EXPECT_EQ(Export_History_Csv(file), exported);
    // One set per keyword, ten in all.
    EXPECT_EQ(once.count("[Monitoring Set "), keywords.size());
}

// Importing costs time in proportion to the rows: ten times the rows of one
// set take far less than the hundred times a quadratic merge would.
TEST_F(History, ImportTimeGrowsWithTheRowsNotTheirSquare)
{
    // Rows for one triple on consecutive days from a fixed first day, so every row adds a new day
    // to the same set.
    auto rows = [](int count) {
        QString csv;
        const QDate first(1990, 1, 1);
        for (int i = 0; i < count; ++i)
            csv += u"shoes,google.com,http://mine.example/,"_qs + first.addDays(i).toString(u"yyyy-MM-dd"_qs) + u",3\n"_qs;
        return csv;
    };
    auto timeOf = [&](int count) {
        // The project is rewritten without history before each run, so every timing starts from
        // the same file.
        const QString file = path("t.pgwr");
        WriteTestFile(file, kProject);
        const QString csv = rows(count);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(Import_History_Csv(file, csv), count);
        // At least 1 ns, so the ratio below never divides by zero.
        return std::max<qint64>(timer.nsecsElapsed(), 1);
    };
    // The first run absorbs one-time costs so they do not inflate the small measurement.
    timeOf(2000); // warm up
    const qint64 small = timeOf(4000), large = timeOf(40000);
    // Ten times the rows: linear growth gives a ratio near 10 and quadratic near 100; the bound of
    // 40 leaves room for timing noise.
    EXPECT_LT(double(large) / double(small), 40.0) << small << " ns for 4000 rows, " << large << " ns for 40000";
}

