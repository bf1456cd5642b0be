// Reading one 300 KB search result page: parsing plus every expression the
// detection evaluates (results, link filter, next page) and the recording.
// Target: well under 20 ms per page.
#include <benchmark/benchmark.h>

#include <QString>

#include "engine/search/result_page_reader.h"

namespace {

// A page shaped like a real one: ten organic results; most of the weight is
// scripts, styles and the markup around the results (navigation, side panels).
QString resultPage(TSearchEngine engine, int targetBytes)
{
    // In order: 400 style rules, a script of 2,500 JSON-like entries whose strings hold "<b>" and
    // "&", then ten results in the engine's markup. Filler side panels follow until the page nears
    // targetBytes, then a footer with next-page links.
    QString page = QStringLiteral("<!DOCTYPE html><html><head><title>seo tool</title><style>");
    for (int i = 0; i < 400; ++i)
        page += QStringLiteral(".c%1{margin:0 %1px;color:#%2}\n").arg(i).arg(i * 37 % 4096, 3, 16, QLatin1Char('0'));
    page += QStringLiteral("</style><script>var data = [");
    for (int i = 0; i < 2500; ++i)
        page += QStringLiteral("{\"k\":%1,\"v\":\"<b>x</b> & y\"},").arg(i);
    page += QStringLiteral("];</script></head><body><div id=\"main\"><div id=\"web\"><ol id=\"b_results\">\n");
    for (int r = 0; r < 10; ++r) {
        const QString link = QStringLiteral("https://www.site%1.example/page/%1?ref=serp").arg(r);
        QString snippet;
        for (int w = 0; w < 60; ++w)
            snippet += QStringLiteral("<span class=\"c%1\">word%2</span> ").arg(w % 400).arg(w);
        // Google results wrap the link in a /url?q= redirect under div.g/h3.r. Yahoo links
        // directly under h3. Bing uses li.b_algo with h2.
        switch (engine) {
        case seGoogle:
            page += QStringLiteral("<li><div class=\"g\"><h3 class=\"r\"><a href=\"/url?q=%1&amp;sa=U&amp;ved=%2\">Result %2</a>"
                                   "</h3><div class=\"s\">%3</div></div></li>\n").arg(link).arg(r).arg(snippet);
            break;
        case seYahoo:
            page += QStringLiteral("<li><div><h3><a href=\"%1\">Result %2</a></h3><p>%3</p></div></li>\n")
                        .arg(link).arg(r).arg(snippet);
            break;
        case seBing:
            page += QStringLiteral("<li class=\"b_algo\"><h2><a href=\"%1\">Result %2</a></h2><p>%3</p></li>\n")
                        .arg(link).arg(r).arg(snippet);
            break;
        }
    }
    page += QStringLiteral("</ol></div><div id=\"side\">");
    // Side panels and footer: many small elements and links that are no results.
    for (int i = 0; page.size() < targetBytes - 1000; ++i)
        page += QStringLiteral("<div class=\"c%1\"><a href=\"/related?q=%1\"><span>related %1</span></a>"
                               "<p>text <b>%1</b> more text</p></div>\n").arg(i % 400);
    // Three next-page link shapes: a table cell, a.next and a link nested in nav.
    page += QStringLiteral("</div>"
                           "<table><tr><td><a class=\"fl\" href=\"/search?start=10\">2</a></td></tr></table>"
                           "<a class=\"next\" href=\"/search?b=11\">Next</a>"
                           "<ul><li><nav><ul><li><a href=\"/search?first=11\">2</a></li></ul></nav></li></ul>"
                           "</div></body></html>\n");
    return page;
}

void BM_ReadResultPage(benchmark::State &state)
{
    // DenseRange passes every integer from seGoogle to seBing, which relies on the families being
    // consecutive values.
    const auto engine = static_cast<TSearchEngine>(state.range(0));
    const QString page = resultPage(engine, 300 * 1024);
    // Only site7 matches one of the ten generated result hosts; example.org and site42 appear in
    // no result link.
    const QStringList addresses = {QStringLiteral("http://site7.example/"), QStringLiteral("example.org"),
                                   QStringLiteral("www.site42.example")};
    const TSearchFamilyRules rules = SearchFamilyRules(engine);
    qsizetype links = 0;
    for (auto _ : state) {
        const TResultPageReading reading = ReadResultPage(page, rules);
        // A fresh array each iteration, one slot per address, recorded as page 1.
        TSearchResultArray results(addresses.size());
        RecordResultLinks(reading.Links, 1, addresses, results);
        links = reading.Links.size();
        benchmark::DoNotOptimize(results);
    }
    // Counted in UTF-16 units divided by 1024.
    state.counters["page_kb"] = double(page.size()) / 1024.0;
    state.counters["links"] = double(links);
    state.SetLabel(SearchEngineName(engine).toStdString());
}

BENCHMARK(BM_ReadResultPage)->DenseRange(seGoogle, seBing)->Unit(benchmark::kMillisecond);

} // namespace
