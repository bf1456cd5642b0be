// The technical checks and readability of one page of about 1 MB: the C++
// part after the snapshot, with and without reading the snapshot's audit
// part from its JSON. The limit to keep: under 20 ms.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "engine/audits/page_audits_run.h"
#include "engine/audits/readability.h"

namespace {

// The snapshot's audit part of a large page, as JSON: 3000 paragraphs (about
// 900 KB of text) under 300 headings, 5000 links, 1000 images, metas,
// canonical and language links and two structured data blocks.
QByteArray bigPageJson()
{
    const char16_t *words[] = {u"Home", u"coffee", u"roasting", u"green", u"beans", u"roast", u"levels",
                               u"first", u"crack", u"drum", u"roaster,", u"espresso.", u"caf\u00e9", u"beautiful"};
    quint32 seed = 7;
    auto word = [&] {
        seed = seed * 1103515245u + 12345u;
        return QString::fromUtf16(words[(seed >> 16) % (sizeof(words) / sizeof(*words))]);
    };
    QJsonArray blocks;
    for (int p = 0; p < 3000; ++p) {
        if (p % 10 == 0)
            blocks.append(QJsonObject{{u"h"_qs, true}, {u"t"_qs, QStringLiteral("Roast levels %1").arg(p)}});
        QString text;
        while (text.size() < 300)
            text += word() + u' ';
        blocks.append(QJsonObject{{u"h"_qs, false}, {u"t"_qs, text}});
    }
    QJsonArray anchors;
    for (int i = 0; i < 5000; ++i)
        anchors.append(QJsonObject{{u"href"_qs, QStringLiteral("/guide/%1").arg(i)},
                                   {u"resolved"_qs, QStringLiteral("https://example.org/guide/%1").arg(i)},
                                   {u"rel"_qs, QString()}, {u"role"_qs, QString()}, {u"name"_qs, false},
                                   {u"onclick"_qs, i % 97 == 0}, {u"text"_qs, i % 50 ? u"Roasting guide"_qs : u"more"_qs}});
    QJsonArray images;
    for (int i = 0; i < 1000; ++i)
        images.append(QJsonObject{{u"alt"_qs, i % 10 != 0}, {u"named"_qs, false}, {u"role"_qs, QString()},
                                  {u"hidden"_qs, false}, {u"src"_qs, QStringLiteral("img/%1.jpg").arg(i)}});
    QJsonArray links{QJsonObject{{u"rel"_qs, u"canonical"_qs}, {u"href"_qs, u"https://example.org/roasting"_qs},
                                 {u"inHead"_qs, true}}};
    for (const char *lang : {"en", "de", "fr", "x-default"})
        links.append(QJsonObject{{u"rel"_qs, u"alternate"_qs}, {u"hreflang"_qs, QLatin1String(lang)},
                                 {u"href"_qs, QStringLiteral("https://example.org/%1/roasting").arg(QLatin1String(lang))},
                                 {u"inHead"_qs, true}});
    const QJsonObject audit{
        {u"url"_qs, u"https://example.org/roasting"_qs}, {u"lang"_qs, u"en"_qs}, {u"hasTitle"_qs, true},
        {u"title"_qs, u"Home coffee roasting"_qs},
        {u"metas"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"description"_qs}, {u"content"_qs, u"Roasting at home"_qs}},
                                 QJsonObject{{u"name"_qs, u"viewport"_qs}, {u"content"_qs, u"width=device-width"_qs}},
                                 QJsonObject{{u"name"_qs, u"robots"_qs}, {u"content"_qs, u"index, follow"_qs}}}},
        {u"links"_qs, links}, {u"anchors"_qs, anchors}, {u"images"_qs, images},
        {u"jsonLd"_qs, QJsonArray{u"{\"@type\":\"HowTo\",\"step\":[{\"@type\":\"HowToStep\"}]}"_qs, u"[{\"@type\":\"Product\"}]"_qs}},
        {u"blocks"_qs, blocks}};
    return QJsonDocument(audit).toJson(QJsonDocument::Compact);
}

TAuditInput inputFor(const TAuditSnapshot &snapshot)
{
    TAuditInput input;
    input.PageAddress = u"https://example.org/roasting"_qs;
    input.Snapshot = snapshot;
    input.Answer.Requested = input.Answer.Received = true;
    input.Answer.Status = 200;
    input.Answer.FinalUrl = input.PageAddress;
    input.Answer.Headers = {{"x-robots-tag", "noarchive"}, {"link", "<https://example.org/roasting>; rel=canonical"}};
    input.Robots.Requested = input.Robots.Received = true;
    input.Robots.Status = 200;
    for (int i = 0; i < 2000; ++i)
        input.Robots.Body += "User-agent: bot" + QByteArray::number(i) + "\nDisallow: /private/" + QByteArray::number(i) + "*.pdf$\n";
    return input;
}

void BM_PageAudits_1MB(benchmark::State &state)
{
    const QByteArray json = bigPageJson();
    state.counters["snapshotBytes"] = double(json.size());
    const TAuditInput input = inputFor(AuditSnapshotFromJson(QJsonDocument::fromJson(json).object()));
    for (auto _ : state)
        benchmark::DoNotOptimize(Run_Page_Audits(input));
}
BENCHMARK(BM_PageAudits_1MB)->Unit(benchmark::kMillisecond);

// What a page costs beyond the snapshot's JSON document, which the page
// measurements parse anyway: reading the audit part out of it, and the checks.
void BM_PageAudits_1MB_FromSnapshotObject(benchmark::State &state)
{
    const QJsonObject audit = QJsonDocument::fromJson(bigPageJson()).object();
    TAuditInput input = inputFor({});
    for (auto _ : state) {
        input.Snapshot = AuditSnapshotFromJson(audit);
        benchmark::DoNotOptimize(Run_Page_Audits(input));
    }
}
BENCHMARK(BM_PageAudits_1MB_FromSnapshotObject)->Unit(benchmark::kMillisecond);

// The same with the audit part's JSON text parsed as well.
void BM_PageAudits_1MB_FromJsonText(benchmark::State &state)
{
    const QByteArray json = bigPageJson();
    TAuditInput input = inputFor({});
    for (auto _ : state) {
        input.Snapshot = AuditSnapshotFromJson(QJsonDocument::fromJson(json).object());
        benchmark::DoNotOptimize(Run_Page_Audits(input));
    }
}
BENCHMARK(BM_PageAudits_1MB_FromJsonText)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Each check alone (12: readability), to see where the time goes.
void BM_PageAudits_1MB_Each(benchmark::State &state)
{
    const TAuditInput input = inputFor(AuditSnapshotFromJson(QJsonDocument::fromJson(bigPageJson()).object()));
    const auto which = state.range(0);
    state.SetLabel(which < TAuditIdCount ? Audit_Id_Name(TAuditId(which)) : "readability");
    for (auto _ : state) {
        if (which < TAuditIdCount)
            benchmark::DoNotOptimize(Audit_Checks[size_t(which)].Check(input));
        else
            benchmark::DoNotOptimize(Measure_Readability(input.Snapshot));
    }
}
BENCHMARK(BM_PageAudits_1MB_Each)->DenseRange(0, TAuditIdCount)->Unit(benchmark::kMillisecond);

} // namespace
