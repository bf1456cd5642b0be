/*
 * Tallies a crawl into a TCrawlSummary in two passes. The first pass goes over the site's records
 * and counts crawled pages, final statuses and click depths. The second pass goes over the issues
 * and counts them by severity and by id, keeping the ids in the order they first appear.
 */
#include "engine/crawl/crawl_summary.h"

#include <QHash>

TCrawlSummary Summarise_Crawl(const TCrawlSite &site, const QList<TSiteIssue> &issues)
{
    TCrawlSummary summary;
    summary.Addresses = site.Pages.size();
    for (const TCrawledPage &page : site.Pages) {
        if (page.IsCrawledPage())
            ++summary.PagesCrawled;
        if (page.State == TFetchState::Answered)
            ++summary.ByStatus[page.Redirected() ? page.Hops.first().Status : page.Status];
        else if (page.State == TFetchState::Failed || page.State == TFetchState::TimedOut)
            ++summary.ByStatus[0];
        // Only in-scope pages that were actually requested count by depth; any negative depth is
        // folded into -1.
        if (page.InScope && page.Kind == TAddressKind::Page && page.State != TFetchState::NotRequested
            && page.State != TFetchState::Blocked)
            ++summary.ByDepth[page.Depth < 0 ? -1 : page.Depth];
    }
    summary.Issues = issues.size();
    // Maps each id to its slot in ById, so a repeated id adds to its first slot: the issues A, B,
    // A give [(A,2),(B,1)].
    QHash<QString, qsizetype> idIndex;
    for (const TSiteIssue &issue : issues) {
        ++summary.BySeverity[issue.Severity];
        auto at = idIndex.constFind(issue.Id);
        if (at == idIndex.constEnd()) {
            at = idIndex.insert(issue.Id, summary.ById.size());
            summary.ById.append({issue.Id, 0});
        }
        ++summary.ById[at.value()].second;
    }
    return summary;
}
