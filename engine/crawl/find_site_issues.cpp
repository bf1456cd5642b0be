/*
 * Runs every site-wide check over one shared context and returns their issues sorted. Each check
 * appends to context.Issues and context.IssuePages, which stay aligned by index. Site_Issue_Order
 * ranks an id by its Site_Checks entry, and places the prefixed page-audit ids after all of the
 * site checks. Find_Site_Issues runs the checks in a fixed order and then sorts the issues by that
 * rank, then by the issue's page position.
 */
#include "engine/crawl/site_check_context.h"

#include <QHash>

#include <algorithm>
#include <numeric>

int Site_Issue_Order(const QString &id)
{
    // Built once, on the first call. An id that is not in the table ranks -1 and so sorts before
    // every known id.
    static const QHash<QString, int> order = [] {
        QHash<QString, int> table;
        for (const TSiteCheckRow &row : Site_Checks)
            table.insert(QString::fromLatin1(row.Id), int(row.Check));
        for (int check = 0; check < TAuditIdCount; ++check)
            table.insert(QLatin1String(Site_Audit_Issue_Prefix) + QLatin1String(Audit_Id_Name(TAuditId(check))),
                         TSiteCheckCount + check);
        return table;
    }();
    return order.value(id, -1);
}

QList<TSiteIssue> Find_Site_Issues(const TCrawlSite &site)
{
    TSiteCheckContext context(site);
    Check_Answers(context);
    Check_Head(context);
    Check_Duplicates(context);
    Check_Near_Duplicates(context);
    Check_Canonicals(context);
    Check_Hreflang(context);
    Check_Sitemaps(context);
    Check_Links(context);
    Check_Page_Audits(context);

    // By id in table order, then by the address's place in the crawl.
    std::vector<int> ranks(size_t(context.Issues.size()));
    for (qsizetype i = 0; i < context.Issues.size(); ++i)
        ranks[size_t(i)] = Site_Issue_Order(context.Issues[i].Id);
    std::vector<qsizetype> order(size_t(context.Issues.size()));
    std::iota(order.begin(), order.end(), 0);
    // Sorting indexes rather than issues lets one comparison read both Issues and IssuePages.
    // stable_sort keeps the checks' own order when both keys tie.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (ranks[size_t(a)] != ranks[size_t(b)])
            return ranks[size_t(a)] < ranks[size_t(b)];
        return context.IssuePages[size_t(a)] < context.IssuePages[size_t(b)];
    });
    QList<TSiteIssue> issues;
    issues.reserve(context.Issues.size());
    // Moves each issue out of the context, which is not read after this.
    for (const qsizetype i : order)
        issues.append(std::move(context.Issues[i]));
    return issues;
}
