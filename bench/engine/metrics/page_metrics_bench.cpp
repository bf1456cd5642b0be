// Measuring one loaded page of about 1 MB of body text for four keywords in
// every place: the C++ part of a page's measurement, after the one round trip
// that fetched the snapshot.
#include <benchmark/benchmark.h>

#include "engine/metrics/page_metrics.h"

namespace {

// A linear congruential generator with seed 7 picks from 14 words, including accented ones. Each
// word is followed by a newline when (seed >> 8) % 13 == 0, otherwise by a space.
TPageSnapshot bigPage()
{
    const char16_t *words[] = {u"Home", u"coffee", u"roasting", u"green", u"beans", u"roast", u"levels",
                               u"first", u"crack", u"drum", u"roaster,", u"espresso.", u"café", u"naïve"};
    QString body;
    body.reserve(1 << 20);
    quint32 seed = 7;
    // Stops once 2^20 UTF-16 units are reached, so the body may exceed that by one word and a
    // separator.
    while (body.size() < (1 << 20)) {
        seed = seed * 1103515245u + 12345u;
        body += QString::fromUtf16(words[(seed >> 16) % (sizeof(words) / sizeof(*words))]);
        body += (seed >> 8) % 13 == 0 ? u'\n' : u' ';
    }
    TPageSnapshot page;
    page.LocationHost = QStringLiteral("www.example.org");
    page.Title = {QStringLiteral("Home Coffee Roasting Guide")};
    page.MetaDescription = {QStringLiteral("Learn home coffee roasting step by step.")};
    page.Headings[0] = {QStringLiteral("Home coffee roasting")};
    // Levels 1 to 5 get 40 headings each, 200 in all besides the one at level 0.
    for (int level = 1; level < 6; ++level)
        for (int i = 0; i < 40; ++i)
            page.Headings[level].append(QStringLiteral("Roast levels and green coffee beans %1").arg(i));
    for (int i = 0; i < 300; ++i) {
        page.Bold.append(QStringLiteral("green coffee beans"));
        page.ImgAlt.append(QStringLiteral("Drum roaster %1").arg(i));
        // 100 of the 300 link hosts (i % 3 == 0) differ from LocationHost.
        page.LinkHosts.append(i % 3 ? QStringLiteral("www.example.org") : QStringLiteral("other.example"));
    }
    page.Body = {body};
    return page;
}

void BM_MeasurePage_FourKeywords(benchmark::State &state)
{
    const TPageSnapshot snapshot = bigPage();
    const QStringList keywords = {QStringLiteral("home coffee roasting"), QStringLiteral("green coffee beans"),
                                  QStringLiteral("drum roaster"), QStringLiteral("first crack")};
    for (auto _ : state) {
        // A fresh page each iteration, so counts do not accumulate across runs. Three keywords are
        // added; the loop below fills indexes 0 to 3 and reads Keywords[3].
        clPage page;
        page.setURL(QStringLiteral("http://www.example.org/home-coffee-roasting/"));
        for (int k = 1; k < keywords.size(); ++k)
            page.Add_Keyword();
        const TPlaceTexts texts = Place_Texts(snapshot, page.URL());
        benchmark::DoNotOptimize(Count_Outbound_Links(snapshot));
        // Covers each tag value from tttNone to tttBodyTop inclusive, which relies on those
        // enumerators being consecutive integers.
        for (int k = 0; k < keywords.size(); ++k)
            for (int tag = tttNone; tag <= tttBodyTop; ++tag)
                Analyse_Page_Content(page, texts, keywords[k], QStringLiteral("#FF0000"), TTagType(tag), k);
        benchmark::DoNotOptimize(page.Keywords[3]->Body->Keyword_count());
    }
}
BENCHMARK(BM_MeasurePage_FourKeywords)->Unit(benchmark::kMillisecond);

} // namespace
