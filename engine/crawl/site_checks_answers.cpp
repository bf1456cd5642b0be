// How addresses answered: broken links, server errors, timeouts, redirects,
// broken images and external links, slow and oversized pages, addresses
// robots.txt keeps out.
#include "engine/crawl/site_check_context.h"

namespace {

// A page is reported as slow only when its first byte takes more than 1000 ms, so exactly 1000 ms
// passes.
constexpr qint32 SlowFirstByteMs = 1000;
// This is 2,097,152 bytes, and a page must be strictly larger than that to be reported as too
// large.
constexpr qint64 LargePageBytes = 2 * 1024 * 1024;

// Only the two fetch states that leave no status count here. Blocked is not one of them, so an
// address that robots.txt keeps out never counts as broken.
bool No_Answer(const TCrawledPage &page)
{
    return page.State == TFetchState::Failed || page.State == TFetchState::TimedOut;
}

bool Answered_Error(const TCrawledPage &page)
{
    // The state is tested first, so a status is read only from a fetch that answered. Any 4xx or
    // 5xx status counts.
    return page.State == TFetchState::Answered && page.Status >= 400;
}

// "404", "no answer: connection refused", "no complete answer within 20 s".
QString What_It_Answered(const TCrawlSite &site, const TCrawledPage &page)
{
    switch (page.State) {
    case TFetchState::TimedOut:
        // The seconds come from the crawl options, not from how long this fetch took.
        return QStringLiteral("no complete answer within %1 s").arg(site.Options.TimeoutS);
    case TFetchState::Failed:
        // An empty Error gives the bare "no answer" with no trailing colon.
        return page.Error.isEmpty() ? QStringLiteral("no answer") : QStringLiteral("no answer: %1").arg(page.Error);
    default:
        break;
    }
    // Every other state falls through to the status text. Check_Answers calls this only for pages
    // that answered, failed or timed out, so a Blocked page never reaches it.
    QString status = QStringLiteral("status %1").arg(page.Status);
    // For example, a 404 reached through 2 hops reads "status 404 after 2 redirect(s) to "
    // followed by FinalUrl.
    if (page.Redirected())
        status += QStringLiteral(" after %1 redirect(s) to %2").arg(page.Hops.size()).arg(page.FinalUrl);
    return status;
}

QStringList Chain_Of(const TCrawledPage &page)
{
    // For one hop the list is "301 <hop url>", then "ends at <FinalUrl>". A loop closes with "back
    // to" instead.
    QStringList chain;
    for (const TRedirectHop &hop : page.Hops)
        chain.append(QStringLiteral("%1 %2").arg(hop.Status).arg(hop.Url));
    // With an empty FinalUrl, the chain holds only the hop lines.
    if (!page.FinalUrl.isEmpty())
        chain.append(page.RedirectLoop ? QStringLiteral("back to %1").arg(page.FinalUrl)
                                       : QStringLiteral("ends at %1").arg(page.FinalUrl));
    return chain;
}

} // namespace

void Check_Answers(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    // An id is an index into site.Pages, and each issue below is recorded under that same id.
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        // In-scope addresses get the answer checks. Out-of-scope ones get only the external check,
        // and only for External kinds when the options ask for it.
        if (page.InScope) {
            // A followed internal link to it that leads nowhere.
            if (No_Answer(page) || Answered_Error(page)) {
                qsizetype more = 0;
                const QStringList linking = context.LinkingPages(id, true, Site_Issue_Linking_Limit, more);
                // With no linking page found, no broken-link issue is raised. The server-error and
                // timeout checks below still run.
                if (!linking.isEmpty()) {
                    QStringList details{What_It_Answered(site, page)};
                    Note_Left_Out(details, more, QStringLiteral("links.csv has them all"));
                    context.Add(TSiteCheck::BrokenLink, id, linking, details);
                }
            }
            // A 5xx answer can therefore give both BrokenLink and ServerError, while a 4xx gives
            // only BrokenLink.
            if (page.State == TFetchState::Answered && page.Status >= 500)
                context.Add(TSiteCheck::ServerError, id, {}, {What_It_Answered(site, page)});
            if (page.State == TFetchState::TimedOut)
                context.Add(TSiteCheck::Timeout, id, {}, {What_It_Answered(site, page)});
            // A loop is reported as a loop however many hops it has. A chain needs two or more
            // hops and no loop.
            if (page.RedirectLoop)
                context.Add(TSiteCheck::RedirectLoop, id, {}, Chain_Of(page));
            else if (page.Hops.size() > 1)
                context.Add(TSiteCheck::RedirectChain, id, {page.FinalUrl}, Chain_Of(page));
            // A single redirect is reported only when HasInbound finds a page linking to it.
            if (page.Hops.size() == 1 && !page.RedirectLoop && context.HasInbound(id)) {
                qsizetype more = 0;
                QStringList linking = context.LinkingPages(id, false, Site_Issue_Related_Limit, more);
                QStringList details = Chain_Of(page);
                Note_Left_Out(details, more, QStringLiteral("links.csv has them all"));
                context.Add(TSiteCheck::Redirect, id, linking, details);
            }
            // A blocked page was never requested, so it has no status. It is reported even when
            // LinkingPages returns nobody.
            if (page.State == TFetchState::Blocked) {
                qsizetype more = 0;
                const QStringList linking = context.LinkingPages(id, false, Site_Issue_Linking_Limit, more);
                QStringList details{QStringLiteral("robots.txt disallows it; it was not requested")};
                Note_Left_Out(details, more, QStringLiteral("links.csv has them all"));
                context.Add(TSiteCheck::BlockedByRobots, id, linking, details);
            }
        } else if (site.Options.CheckExternal && page.Kind == TAddressKind::External
                   && (No_Answer(page) || Answered_Error(page))) {
            qsizetype more = 0;
            const QStringList linking = context.LinkingPages(id, false, Site_Issue_Linking_Limit, more);
            QStringList details{What_It_Answered(site, page)};
            Note_Left_Out(details, more, QStringLiteral("links.csv has them all"));
            context.Add(TSiteCheck::ExternalBroken, id, linking, details);
        }

        // The slow, large and image checks read a fetched page. Every address that is not a
        // crawled page stops here, external ones included.
        if (!page.IsCrawledPage())
            continue;
        if (page.TimeToFirstByteMs > SlowFirstByteMs)
            context.Add(TSiteCheck::SlowResponse, id, {},
                        {QStringLiteral("first byte after %1 ms").arg(page.TimeToFirstByteMs)});
        // When Truncated is set, reading stopped at the limit, so the text says "over" that byte
        // count.
        if (page.Bytes > LargePageBytes)
            context.Add(TSiteCheck::PageTooLarge, id, {},
                        {page.Truncated ? QStringLiteral("over %1 bytes (read up to the limit)").arg(page.Bytes)
                                        : QStringLiteral("%1 bytes").arg(page.Bytes)});
        // Images in scope that answer an error, on the page that shows them.
        TAddressCollector broken(site);
        // A detail line is added only when broken.Add accepts the target, so the details follow
        // the names that the collector keeps.
        QStringList details;
        for (const TCrawlImage &image : page.Images) {
            // An image without a valid target has no record to look up.
            if (!site.Valid(image.Target))
                continue;
            const TCrawledPage &target = site.Pages[image.Target];
            if (target.InScope && Answered_Error(target) && broken.Add(image.Target))
                details.append(QStringLiteral("%1: %2").arg(target.Url, What_It_Answered(site, target)));
        }
        if (!broken.Empty()) {
            Note_Left_Out(details, broken.More);
            context.Add(TSiteCheck::ImageBroken, id, broken.Names, details);
        }
    }
}
