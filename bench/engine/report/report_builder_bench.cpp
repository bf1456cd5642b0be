// Generate_Report for three pages and four keywords: every fragment, the seven
// files and the copy of the report assets (target: under 100 ms median).
#include "engine/report/report_builder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Stand-ins of a section's size, for measuring the frame on its own.
QString FrameOnlySection(TReportContext &, int, const QString &t, const QString &s)
{
    return QStringLiteral("<section class=\"pw-section\"><h2>%1</h2><p>%2</p>%3</section>")
        .arg(t, s, QString(20000, QLatin1Char('x')));
}
QString FrameOnlyCharts(TReportContext &c, int n, const QString &t, const QString &s, bool)
{
    return FrameOnlySection(c, n, t, s);
}
// Uses number 0 and an empty title and subtitle.
QString FrameOnlySuggestions(TReportContext &c, int)
{
    return FrameOnlySection(c, 0, QString(), QString());
}

// Quality, KeywordDensity, WordCloud and Spider share one function; the charts and suggestions
// slots take the adapters above because their signatures differ.
TReportSectionBuilders FrameOnlySections()
{
    TReportSectionBuilders s;
    s.Quality = s.KeywordDensity = s.WordCloud = s.Spider = &FrameOnlySection;
    s.DensityCharts = &FrameOnlyCharts;
    s.Suggestions = &FrameOnlySuggestions;
    return s;
}

// After two Add_Page calls, pages 0 to 2 are filled with the same title, description and a body of
// 300 repeated sentences. Each page has four keywords, each with its own color.
std::unique_ptr<clAnalyse_Result> ThreePagesFourKeywords()
{
    auto result = std::make_unique<clAnalyse_Result>();
    result->Add_Page();
    result->Add_Page();
    const char *urls[] = {"https://www.mysite.example/shoes", "https://rival.example/", "http://other.example/a"};
    const char *keywords[] = {"shoes", "red shoes", "running", "trail shoes"};
    const char *colors[] = {"#FF0000", "#00AA00", "#0000FF", "#FFAA00"};
    QString body;
    for (int i = 0; i < 300; ++i)
        body += QStringLiteral("red shoes for running on the trail and in town, shoes %1 ").arg(i % 17);
    for (int p = 0; p < 3; ++p) {
        clPage &page = *result->Page[std::size_t(p)];
        page.wsURL = QLatin1String(urls[p]);
        page.wsTitle = QStringLiteral("red shoes and trail shoes");
        page.wsMeta_Description = QStringLiteral("buy red shoes for running and trail shoes online");
        page.wsBody = body;
        page.iDownload_ms = 2000;
        page.Validation = {TValidationResult::Valid};
        for (int k = 1; k < 4; ++k)
            page.Add_Keyword();
        for (int k = 0; k < 4; ++k) {
            clKeyword &kw = *page.Keywords[std::size_t(k)];
            kw.wsKeyword = QLatin1String(keywords[k]);
            kw.wsColor = QLatin1String(colors[k]);
            // Tag 0 is skipped. Values mix tag, keyword and page: tag 2, keyword 1, page 0 gives
            // word count 60, keyword count 3, frequency 4.5 and prominence 60.
            for (int tag = 1; tag < TTagTypeCount; ++tag) {
                clValue *v = kw.Value(TTagType(tag));
                v->cWord_Count = 40 + tag * 10 + p;
                v->cKeyword_count = (tag + k + p) % 4;
                v->rKeyword_frequency = 1.5 * ((tag + k + p) % 5);
                v->rKeyword_Prominence = 20.0 * ((tag + k) % 5);
            }
            // One Google and one Bing entry per keyword; the Google one varies with the page
            // through 3 + p.
            kw.Google_Pos = {TSearchResult{QStringLiteral("google.com"), true, false, 1, 3 + p, 10}};
            kw.Bing_Pos = {TSearchResult{QStringLiteral("bing.com"), false, false, 0, 0, 10}};
        }
    }
    return result;
}

// The result data and environment are built once, outside the timed loop. Assets come from
// PW_SHARE_DIR, and every iteration writes into the same temporary working directory.
void RunGenerateReport(benchmark::State &state, const TReportSectionBuilders &sections)
{
    QTemporaryDir work;
    const auto result = ThreePagesFourKeywords();
    TReportEnvironment environment;
    environment.ApplicationPath = QStringLiteral(PW_SHARE_DIR "/");
    environment.WorkingDirectory = work.path();
    for (auto _ : state)
        benchmark::DoNotOptimize(Generate_Report(*result, environment, sections));
}

// The frame alone, with stand-ins of a section's size.
void BM_GenerateReport_FrameOnly(benchmark::State &state)
{
    RunGenerateReport(state, FrameOnlySections());
}

// The real report: every section, the seven files and the asset copy.
void BM_GenerateReport_AllSections(benchmark::State &state)
{
    RunGenerateReport(state, Report_Section_Builders());
}

} // namespace

// Only the aggregates of the repetitions are printed, so the median can be read directly.
BENCHMARK(BM_GenerateReport_AllSections)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateReport_FrameOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
