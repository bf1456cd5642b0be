// The site-wide checks and the writers over generated sites of 10,000 and
// 100,000 pages (about 300 words and 25 links each, some titles shared, a few
// near duplicates): time per run and the process's peak memory, to show that
// both grow linearly with the site.
#include "engine/crawl/crawl_csv.h"
#include "engine/crawl/crawl_json.h"
#include "engine/crawl/site_audit_report.h"
#include "engine/crawl/site_issues.h"
#include "engine/crawl/visible_text_print.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>

namespace {

// Same page count and fixed seed give the same site each time. Pages get 300 words drawn from a
// 5,000-word vocabulary and 25 internal links, and are spread over 50 sections by id % 50.
TCrawlSite Generated_Site(int pages)
{
    TCrawlSite site;
    site.StartUrl = site.ScopeUrl = QStringLiteral("https://site.test/");
    QRandomGenerator random(42);
    QStringList vocabulary;
    for (int i = 0; i < 5000; ++i)
        vocabulary.append(QStringLiteral("word%1").arg(i));
    QString previousText;
    for (int id = 0; id < pages; ++id) {
        TCrawledPage page;
        page.Url = page.FinalUrl = QStringLiteral("https://site.test/section%1/page-%2.html").arg(id % 50).arg(id);
        page.InScope = true;
        page.State = TFetchState::Answered;
        page.Status = 200;
        page.ContentType = QStringLiteral("text/html");
        page.Bytes = 6000;
        page.TimeToFirstByteMs = 20;
        // The start page sits at depth 0 and the others at 1 to 7, e.g. id 13 gives 1 + 13 % 7 =
        // 7.
        page.Depth = id == 0 ? 0 : 1 + id % 7;
        // Ids 0, 9, 18 and so on all get the title "Page 0", including page 0 itself.
        page.Titles = {QStringLiteral("Page %1").arg(id % 9 == 0 ? 0 : id)}; // every ninth shares a title
        page.Descriptions = {QStringLiteral("About page %1").arg(id)};
        page.H1s = {QStringLiteral("Heading %1").arg(id)};
        page.HeadingLevels = {1, 2, 2, 3};
        page.HtmlLang = QStringLiteral("en");
        QString text;
        // Ids 1, 101, 201 and so on copy page id − 1's text, giving 100 near duplicates at 10,000
        // pages and 1,000 at 100,000.
        if (id % 100 == 1) {
            text = previousText + QStringLiteral(" one more line"); // a near duplicate of the page before
        } else {
            for (int w = 0; w < 300; ++w)
                text += vocabulary[random.bounded(vocabulary.size())] + u' ';
        }
        // Set after both branches, so the next near duplicate always copies its immediate
        // predecessor.
        previousText = text;
        // Word count, fingerprint and near-duplicate signature all come from one print of the
        // text.
        const TVisibleTextPrint print = Visible_Text_Print(text);
        page.WordCount = print.Words;
        page.ContentFingerprint = print.Fingerprint;
        page.NearDuplicateSignature = print.Signature;
        for (int l = 0; l < 25; ++l) {
            TCrawlLink link;
            // Targets are random values below `pages`, so a page may link to itself or several
            // times to one target.
            link.Target = TAddressId(random.bounded(pages));
            link.Anchor = QStringLiteral("link %1").arg(l);
            link.Internal = true;
            page.Links.append(link);
        }
        // One image per page; its flag is false for every third page (id % 3 == 0).
        page.Images = {{TAddressId(random.bounded(pages)), id % 3 != 0}};
        site.Pages.append(page);
    }
    return site;
}

// Each site is generated on its first request and kept for the whole process, so generation stays
// outside the timed loops and both benchmarks share it. std::map keeps the returned reference
// valid when the other size is inserted later.
const TCrawlSite &Site_Of(int pages)
{
    static std::map<int, TCrawlSite> sites;
    auto at = sites.find(pages);
    if (at == sites.end())
        at = sites.emplace(pages, Generated_Site(pages)).first;
    return at->second;
}

// ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB. It is the process's peak so
// far, so it includes cached sites and earlier runs.
void Report_Peak_Memory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_Find_Site_Issues(benchmark::State &state)
{
    const TCrawlSite &site = Site_Of(int(state.range(0)));
    qsizetype issues = 0;
    // Holds the last iteration's count for the counter below.
    for (auto _ : state)
        issues = Find_Site_Issues(site).size();
    state.counters["issues"] = double(issues);
    Report_Peak_Memory(state);
}

void BM_Write_Outputs(benchmark::State &state)
{
    const TCrawlSite &site = Site_Of(int(state.range(0)));
    // Issues are found once, outside the loop, so only the three writers are timed.
    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    // Every iteration overwrites the same three paths inside this directory, which is removed on
    // return.
    QTemporaryDir dir;
    QString error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Write_Crawl_Json(site, issues, dir.filePath(QStringLiteral("crawl.json")), error));
        benchmark::DoNotOptimize(Write_Crawl_Csv(site, issues, dir.filePath(QStringLiteral("csv")), error));
        benchmark::DoNotOptimize(Write_Site_Audit_Report(site, issues, dir.filePath(QStringLiteral("report")), error));
    }
    Report_Peak_Memory(state);
}

} // namespace

// Fixed iteration counts bound the number of passes over the 100,000-page site.
BENCHMARK(BM_Find_Site_Issues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Write_Outputs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
