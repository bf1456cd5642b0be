// Word and keyword counting on a 1 MB page body (1,048,576 UTF-16 characters):
// each must stay linear and run at 200 MB/s or better.
#include <benchmark/benchmark.h>

#include "base/text/text_search.h"
#include "base/text/word_model.h"

namespace {

// A lower-cased body text the way the analysis sees it: words of several
// scripts, punctuation, no-break spaces, tabs and line breaks.
const QString &bodyText()
{
    static const QString text = [] {
        const char16_t *words[] = {u"search", u"engine", u"optimisation", u"naïve", u"café", u"seo",
                                   u"tools", u"e-mail", u"don't", u"stop-loss,", u"now!", u"дом",
                                   u"東京", u"web\u00A0design", u"“quoted”", u"2024", u"\t", u"\r\n"};
        QString t;
        t.reserve(1 << 20);
        quint32 seed = 42;
        while (t.size() < (1 << 20)) {
            seed = seed * 1103515245u + 12345u;
            t += QString::fromUtf16(words[(seed >> 16) % (sizeof(words) / sizeof(*words))]);
            t += u' ';
        }
        t.truncate(1 << 20);
        return t;
    }();
    return text;
}

void setBytes(benchmark::State &state)
{
    // One character of the page counts as one byte of its text.
    state.SetBytesProcessed(int64_t(state.iterations()) * bodyText().size());
}

void BM_Word_Counter(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Word_Counter(bodyText()));
    setBytes(state);
}
BENCHMARK(BM_Word_Counter)->Unit(benchmark::kMillisecond);

void BM_Keyword_Counter_TwoWords(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Keyword_Counter(u"search engine", bodyText()));
    setBytes(state);
}
BENCHMARK(BM_Keyword_Counter_TwoWords)->Unit(benchmark::kMillisecond);

void BM_Keyword_counter_nospace(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Keyword_counter_nospace(u"search engine", bodyText()));
    setBytes(state);
}
BENCHMARK(BM_Keyword_counter_nospace)->Unit(benchmark::kMillisecond);

void BM_Keyword_Position_F(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Keyword_Position_F(u"not on the page", bodyText()));
    setBytes(state);
}
BENCHMARK(BM_Keyword_Position_F)->Unit(benchmark::kMillisecond);

void BM_Get_Top_Words(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Get_Top_Words(bodyText()));
}
BENCHMARK(BM_Get_Top_Words)->Unit(benchmark::kMicrosecond);

void BM_Prepare_to_Word_Counting(benchmark::State &state)
{
    const QString spaced = Remove_unnecessary_Symbols(bodyText());
    for (auto _ : state)
        benchmark::DoNotOptimize(Prepare_to_Word_Counting(spaced));
    setBytes(state);
}
BENCHMARK(BM_Prepare_to_Word_Counting)->Unit(benchmark::kMillisecond);

void BM_StrToLowerW(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToLowerW(bodyText()));
    setBytes(state);
}
BENCHMARK(BM_StrToLowerW)->Unit(benchmark::kMillisecond);

void BM_StrReplaceW(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StrReplaceW(bodyText(), u" ", u"\r\n"));
    setBytes(state);
}
BENCHMARK(BM_StrReplaceW)->Unit(benchmark::kMillisecond);

} // namespace
