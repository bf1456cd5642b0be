// A report-sized template run: 4 keywords x 3 pages x 11 places, about 2,000
// variable references (mostly "{$name|$k|$p|$t}" forms), about 300 KB of output.
#include "base/template/simple_template_engine.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

constexpr int kKeywords = 4;
constexpr int kPages = 3;
constexpr int kPlaces = 11;

const char *const kCellMeasures[] = {"count", "density", "prominence", "position", "weight", "words", "top",
                                     "found", "advice", "score", "rank", "ratio", "mentions", "limit"};

QString ReportTemplate()
{
    QString t;
    t += "<!DOCTYPE html>\r\n<html><head><title>{$report_title}</title>\r\n"
         "<link rel=\"stylesheet\" href=\"Report_Files/report.css\"></head>\r\n<body>\r\n"
         "<h1>{$report_title}</h1>\r\n<p class=\"intro\">{$intro}</p>\r\n";
    t += "{% for k 1 to $keyword_count %}\r\n"
         "<h2 style=\"color:{$color|$k}\">{$keyword|$k}</h2>\r\n"
         "<table class=\"density\">\r\n"
         "{% for p 1 to $page_count %}\r\n"
         "<tr><th><a href=\"{$page_url|$p}\">{$page_title|$p}</a></th>\r\n"
         "{% for t 1 to $place_count %}\r\n"
         "  <td class=\"{% if highlight|$k|$p|$t %}hl{% else %}plain{% endif %}\" title=\"{$place_name|$t}\">\r\n";
    for (const char *measure : kCellMeasures) {
        t += QStringLiteral("    <div class=\"%1\"><span class=\"label\">%1</span> {$%1|$k|$p|$t}</div>\r\n")
                 .arg(QString::fromLatin1(measure));
    }
    // The explanatory text every cell repeats, as report cells do.
    t += "    <div class=\"hint\">";
    for (int i = 0; i < 16; ++i)
        t += "Keyword use in this place of the page compared with the recommended range. ";
    t += "</div>\r\n  </td>\r\n{% endfor %}\r\n</tr>\r\n{% endfor %}\r\n</table>\r\n"
         "{% if !note|$k %}<p class=\"none\">{$no_note}</p>{% else %}<p>{$note|$k}</p>{% endif %}\r\n"
         "{% endfor %}\r\n</body></html>\r\n";
    return t;
}

void SetReportVariables(TSimpleTemplateEngine &engine)
{
    engine.SetVariable("report_title", "Keyword density");
    engine.SetVariable("intro", "How often each keyword appears in each place of each page.");
    engine.SetVariable("no_note", "No remarks.");
    engine.SetVariable("keyword_count", QString::number(kKeywords));
    engine.SetVariable("page_count", QString::number(kPages));
    engine.SetVariable("place_count", QString::number(kPlaces));
    for (int t = 1; t <= kPlaces; ++t)
        engine.SetVariable(QStringLiteral("place_name|%1").arg(t), QStringLiteral("Place number %1").arg(t));
    for (int p = 1; p <= kPages; ++p) {
        engine.SetVariable(QStringLiteral("page_url|%1").arg(p), QStringLiteral("https://example.test/page%1.html").arg(p));
        engine.SetVariable(QStringLiteral("page_title|%1").arg(p), QStringLiteral("Page %1").arg(p));
    }
    for (int k = 1; k <= kKeywords; ++k) {
        engine.SetVariable(QStringLiteral("keyword|%1").arg(k), QStringLiteral("keyword phrase %1").arg(k));
        engine.SetVariable(QStringLiteral("color|%1").arg(k), QStringLiteral("#%1%1%1").arg(k * 20));
        if (k % 2)
            engine.SetVariable(QStringLiteral("note|%1").arg(k), QStringLiteral("Remark for keyword %1").arg(k));
        for (int p = 1; p <= kPages; ++p) {
            for (int t = 1; t <= kPlaces; ++t) {
                const QString suffix = QStringLiteral("|%1|%2|%3").arg(k).arg(p).arg(t);
                if ((k + p + t) % 3 == 0)
                    engine.SetVariable("highlight" + suffix, "1");
                for (const char *measure : kCellMeasures)
                    engine.SetVariable(QString::fromLatin1(measure) + suffix, QString::number(k * 100 + p * 10 + t));
            }
        }
    }
}

void BM_ExecuteReportTemplate(benchmark::State &state)
{
    TSimpleTemplateEngine engine;
    SetReportVariables(engine);
    engine.SetTemplate(ReportTemplate());
    qsizetype outputChars = 0;
    for (auto _ : state) {
        const QString output = engine.Execute();
        outputChars = output.size();
        benchmark::DoNotOptimize(output.constData());
    }
    if (outputChars == 0)
        state.SkipWithError("the template produced nothing");
    // References evaluated per run: 12 measures + place name per cell, page
    // url and title per row, colour, keyword and note per keyword, title twice
    // and intro; plus the 4 x 3 x 11 conditions.
    const int references = kKeywords * kPages * kPlaces * (std::size(kCellMeasures) + 1)
                           + kKeywords * kPages * 2 + kKeywords * 3 + 3;
    state.counters["references"] = references;
    state.counters["output_chars"] = double(outputChars);
}
BENCHMARK(BM_ExecuteReportTemplate)->Unit(benchmark::kMillisecond);

// The whole life of one engine in the report builder: set every variable,
// take the template, execute once.
void BM_FullEngineRun(benchmark::State &state)
{
    const QString text = ReportTemplate();
    for (auto _ : state) {
        TSimpleTemplateEngine engine;
        SetReportVariables(engine);
        engine.SetTemplate(text);
        const QString output = engine.Execute();
        benchmark::DoNotOptimize(output.constData());
    }
}
BENCHMARK(BM_FullEngineRun)->Unit(benchmark::kMillisecond);

} // namespace
