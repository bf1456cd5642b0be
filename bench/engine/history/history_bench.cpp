// A project with ten years of daily history: 4 keywords x 6 engine domains
// x 3 pages, one line per day (about 260,000 lines). Opening it, writing its
// Monitoring page, and appending one day's results of all three families.
// Then importing CSV rows into a project without history: the time per row
// stays flat as the rows grow (30,000 to 300,000), and the peak memory of the
// process is reported (run the import alone for its own figure:
// --benchmark_filter=BM_ImportRows).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "engine/history/history_csv.h"

#include "engine/history/monitoring_report.h"
#include "engine/history/project_measurement.h"
#include "engine/history/project_monitoring_info.h"
#include "base/template/simple_template_engine.h"

namespace {

constexpr int kYears = 10;
// Four keywords × six engine domains (two per family) × three pages make the 72 monitoring sets.
const QStringList kKeywords = {"running shoes", "trail shoes", "boots", "sandals"};
const QStringList kPages = {"https://shop.example/", "https://rival.example/", "https://other.example/shop"};
const QStringList kGoogle = {"google.com", "google.de"};
const QStringList kBing = {"bing.com", "bing.de"};
const QStringList kYahoo = {"search.yahoo.com", "de.search.yahoo.com"};

// Builds the whole file in memory with CRLF lines. After the page, keyword and engine sections
// come sets numbered from 1, one per keyword, engine and page. Each set has one date=value line
// per day. Values are (day * 7 + set) % 23 − 1, from −1 to 21, e.g. day 3, set 1 gives 22 − 1 =
// 21.
QString writeProject(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("big.pgwr");
    QByteArray text = "[Web Page]\r\nMy web page address=" + kPages[0].toUtf8() + "\r\nCompetitor website 1="
                      + kPages[1].toUtf8() + "\r\nCompetitor website 2=" + kPages[2].toUtf8() + "\r\n[Keywords]\r\n";
    for (int k = 0; k < kKeywords.size(); ++k)
        text += "Keyword " + QByteArray::number(k + 1) + "=" + kKeywords[k].toUtf8() + "\r\n";
    text += "[Search Engines]\r\nGoogle=" + kGoogle.join(',').toUtf8() + "\r\nBing=" + kBing.join(',').toUtf8()
            + "\r\nYahoo=" + kYahoo.join(',').toUtf8() + "\r\n";
    const QDate today = QDate::currentDate();
    const QDate first = today.addYears(-kYears);
    int set = 0;
    for (const QString &keyword : kKeywords)
        for (const QString &engine : kGoogle + kBing + kYahoo)
            for (const QString &page : kPages) {
                text += "[Monitoring Set " + QByteArray::number(++set) + "]\r\nKeyword=" + keyword.toUtf8()
                        + "\r\nEngine=" + engine.toUtf8() + "\r\nWebsite=" + page.toUtf8() + "\r\n";
                int day = 0;
                // Runs from ten years ago up to yesterday; today's date is left out.
                for (QDate date = first; date < today; date = date.addDays(1), ++day)
                    text += date.toString("yyyy-MM-dd").toLatin1() + "=" + QByteArray::number((day * 7 + set) % 23 - 1)
                            + "\r\n";
            }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// dir is declared before path, so it is constructed first and writeProject gets a live directory;
// swapping the members would break that.
struct TBigProject {
    TBigProject() : path(writeProject(dir)) {}
    QTemporaryDir dir;
    QString path;
};

// Written once on first use and shared by the benchmarks below; BM_AppendOneDay adds to this same
// file.
TBigProject &bigProject()
{
    static TBigProject project;
    return project;
}

void BM_OpenHistory(benchmark::State &state)
{
    const QString path = bigProject().path;
    for (auto _ : state) {
        // Constructing from the path each iteration reads the whole history; ChartCount keeps the
        // result in use.
        TProjectMonitoringInfo info(path);
        benchmark::DoNotOptimize(info.ChartCount());
    }
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

void BM_MonitoringPage(benchmark::State &state)
{
    const QString path = bigProject().path;
    // Each iteration writes the page into the same folder inside the temporary directory.
    const QString folder = bigProject().dir.filePath("Monitoring");
    for (auto _ : state)
        benchmark::DoNotOptimize(Write_Monitoring_Page(path, folder));
}
BENCHMARK(BM_MonitoringPage)->Unit(benchmark::kMillisecond);

// One day's results of the three families, each family's in one write, as a
// measurement stores them.
void BM_AppendOneDay(benchmark::State &state)
{
    const QString path = bigProject().path;
    // Opened once outside the loop, so only the stores are timed.
    TProjectMeasurement info(path);
    // Two engines × four keywords × three addresses, each filled as found on page 1 at position 4
    // of 10.
    QList<QList<TSearchResultArray>> positions(2, QList<TSearchResultArray>(kKeywords.size(), TSearchResultArray(kPages.size())));
    for (auto &engine : positions)
        for (auto &keyword : engine)
            for (TSearchResult &result : keyword) {
                result.Found = true;
                result.Page = 1;
                result.Pos = 4;
                result.PageSize = 10;
            }
    // Every iteration stores today's date again for all three families.
    for (auto _ : state)
        for (TSearchEngine family : {seGoogle, seYahoo, seBing})
            info.StorePositions(family, positions, QDate::currentDate());
}
BENCHMARK(BM_AppendOneDay)->Unit(benchmark::kMillisecond);

// `rows` CSV rows over the 72 sets of the project above, day after day.
QString importRows(int rows)
{
    QString csv = QStringLiteral("keyword,engine,page,date,position\r\n");
    // A fixed start date makes the rows independent of the day the benchmark runs. Each day cycles
    // through the 72 combinations, with position (day + row) % 40.
    const QDate first(1990, 1, 1);
    int row = 0;
    for (int day = 0; row < rows; ++day)
        for (const QString &keyword : kKeywords)
            for (const QString &engine : kGoogle + kBing + kYahoo)
                for (const QString &page : kPages) {
                    if (row++ == rows)
                        break;
                    csv += keyword + u',' + engine + u',' + page + u',' + first.addDays(day).toString("yyyy-MM-dd")
                           + u',' + QString::number((day + row) % 40) + QStringLiteral("\r\n");
                }
    return csv;
}

void BM_ImportRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString csv = importRows(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("import.pgwr");
    for (auto _ : state) {
        // Recreating the file untimed gives every import a project with only a Web Page section;
        // Truncate drops the previous iteration's rows.
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("[Web Page]\r\nMy web page address=https://shop.example/\r\n");
        file.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Import_History_Csv(path, csv));
    }
    state.counters["rows"] = rows;
    // An invariant rate inverted gives seconds per row, total time divided by rows × iterations.
    // The value is printed with an SI prefix.
    state.counters["ns_per_row"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // This is the process peak, so it also covers earlier benchmarks and smaller row counts.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportRows)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
