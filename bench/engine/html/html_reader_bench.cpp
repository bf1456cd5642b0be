// The reader alone on a 1 MB result page (parse and free).
#include <benchmark/benchmark.h>

#include "engine/html/html_reader.h"
#include "bench/engine/html/result_page.h"

namespace {

void BM_ReaderParse1MB(benchmark::State &state)
{
    const QString page = MakeResultPage();
    for (auto _ : state) {
        TXHTMLParser reader;
        auto document = reader.parseString(page);
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(state.iterations() * page.size());
    state.counters["page_bytes"] = double(page.size());
}
BENCHMARK(BM_ReaderParse1MB)->Unit(benchmark::kMillisecond);

} // namespace
