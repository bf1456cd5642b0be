// The XPath engine on the synthetic 1 MB result page: evaluating the result
// expression on a parsed tree, and reading plus evaluating together (what
// pagewright-cli xpath does in-process).
#include <benchmark/benchmark.h>

#include "engine/html/html_reader.h"
#include "engine/html/xpath.h"
#include "bench/engine/html/result_page.h"

namespace {

const QString kResultExpression = QStringLiteral(R"(//div[@class="g"]/h3[@class="r"]/a)");

void BM_XPathResultLinksOnParsedPage(benchmark::State &state)
{
    const std::unique_ptr<TDocument> document = TXHTMLParser().parseString(MakeResultPage());
    TNodeArray nodes;
    for (auto _ : state) {
        XPathFindElements(nodes, kResultExpression, document.get());
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["nodes"] = double(nodes.size());
}
BENCHMARK(BM_XPathResultLinksOnParsedPage)->Unit(benchmark::kMillisecond);

void BM_ReadPageAndFindResultLinks(benchmark::State &state)
{
    const QString page = MakeResultPage();
    TNodeArray nodes;
    for (auto _ : state) {
        const std::unique_ptr<TDocument> document = TXHTMLParser().parseString(page);
        XPathFindElements(nodes, kResultExpression, document.get());
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * page.toUtf8().size());
}
BENCHMARK(BM_ReadPageAndFindResultLinks)->Unit(benchmark::kMillisecond);

// Node-set work on wide sets: unions and steps from thousands of context nodes.
void BM_XPathWideNodeSets(benchmark::State &state)
{
    const std::unique_ptr<TDocument> document = TXHTMLParser().parseString(MakeResultPage());
    TNodeArray nodes;
    for (auto _ : state) {
        XPathFindElements(nodes, QStringLiteral("//div/.. | //a | //div//b/ancestor::div"), document.get());
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["nodes"] = double(nodes.size());
}
BENCHMARK(BM_XPathWideNodeSets)->Unit(benchmark::kMillisecond);

} // namespace
