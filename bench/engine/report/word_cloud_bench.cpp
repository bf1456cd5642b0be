// The keyword cloud of a 1 MB body text (target: under 200 ms median).
// The text is English-like: a vocabulary with a few frequent words and a long
// tail, stop words, numbers, punctuation and a handful of recurring phrases.
#include "engine/report/word_cloud.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

QString BodyText(qsizetype targetChars)
{
    const QStringList stop = QString::fromLatin1(
        "the and of to in is for with on that this are was it as by from at be or").split(u' ');
    const QStringList phrases{"search engine optimization", "keyword density report", "page load time",
                              "meta description text", "internal link structure"};
    const char *const syllables[] = {"ka", "lo", "mi", "ter", "son", "va", "rin", "del", "pa", "sto", "gre", "un"};

    // A vocabulary of 6,000 made-up words of two to four syllables.
    QStringList vocabulary;
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 6000; ++i) {
        QString word;
        const int parts = 2 + int(next() >> 30) % 3;
        for (int p = 0; p < parts; ++p)
            word += QLatin1String(syllables[(next() >> 24) % 12]);
        vocabulary << word;
    }

    QString text;
    text.reserve(targetChars + 64);
    int sentence = 0;
    while (text.size() < targetChars) {
        const std::uint32_t r = next() >> 16;
        if (r % 4 == 0)
            text += stop[int(r / 4) % stop.size()];
        else if (r % 97 == 1)
            text += phrases[int(r / 97) % phrases.size()];
        else if (r % 53 == 2)
            text += QString::number(r % 2024);
        else // skewed towards the front of the vocabulary: a long tail
            text += vocabulary[int((r % 6000) * (r % 6000) / 6000)];
        if (++sentence % 14 == 0)
            text += QStringLiteral(". ");
        else
            text += u' ';
    }
    return text;
}

void BM_GenerateTagCloud_1MB(benchmark::State &state)
{
    const QString text = BodyText(1024 * 1024);
    qsizetype cloudChars = 0;
    for (auto _ : state) {
        const QString cloud = GenerateTagCloud(text);
        cloudChars = cloud.size();
        benchmark::DoNotOptimize(cloud.constData());
    }
    state.counters["cloud_chars"] = double(cloudChars);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_GenerateTagCloud_1MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
