// Sitemap entries that answer anything but 200, are noindex, disallowed or
// canonicalised elsewhere, and indexable sitemap pages no crawled page links to.
#include "engine/crawl/site_check_context.h"

#include <QHash>

#include <vector>

namespace {

// Reports one address taken from the sitemaps, with the files that list it. A blocked, unanswered,
// redirected or non-200 address gets exactly one issue and stops there. A 200 page that was read
// can get both SitemapNoindex and SitemapNonCanonical.
void Check_Entry(TSiteCheckContext &context, TAddressId id, const QStringList &sitemaps)
{
    const TCrawledPage &page = context.Site.Pages[id];
    switch (page.State) {
    case TFetchState::NotRequested: // out of scope or beyond the crawl's limits: nothing known
        return;
    case TFetchState::Blocked:
        context.Add(TSiteCheck::SitemapBlocked, id, sitemaps, {QStringLiteral("robots.txt disallows it")});
        return;
    case TFetchState::Failed:
    case TFetchState::TimedOut:
        context.Add(TSiteCheck::SitemapError, id, sitemaps,
                    {page.Error.isEmpty() ? QStringLiteral("no answer") : QStringLiteral("no answer: %1").arg(page.Error)});
        return;
    case TFetchState::Answered:
        break;
    }
    // A redirect is tested before the status, so it is reported with the first hop's status and
    // where it ended. For example, "status 301, redirects to …" rather than a bare "status 301".
    if (page.Redirected()) {
        context.Add(TSiteCheck::SitemapError, id, sitemaps,
                    {QStringLiteral("status %1, redirects to %2").arg(page.Hops.first().Status).arg(page.FinalUrl)});
        return;
    }
    if (page.Status != 200) {
        context.Add(TSiteCheck::SitemapError, id, sitemaps, {QStringLiteral("status %1").arg(page.Status)});
        return;
    }
    // Only a page the crawl read as a page has its noindex and canonical signals; any other 200
    // answer stops here.
    if (!page.IsCrawledPage())
        return;
    if (page.Noindex())
        context.Add(TSiteCheck::SitemapNoindex, id, sitemaps);
    // The related list keeps only valid canonical targets other than the page itself, so it may be
    // empty.
    if (context.CanonicalElsewhere(id)) {
        QStringList canonicals;
        for (const TCrawlCanonical &canonical : page.Canonicals)
            if (context.Site.Valid(canonical.Target) && canonical.Target != id)
                canonicals.append(QStringLiteral("canonical: %1").arg(context.Site.Pages[canonical.Target].Url));
        context.Add(TSiteCheck::SitemapNonCanonical, id, sitemaps, canonicals);
    }
}

} // namespace

// Reports sitemap entries in two passes: each listed address by its fetch outcome, then indexable
// sitemap pages that nothing links to.
void Check_Sitemaps(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    const qsizetype count = site.Pages.size();
    // The sitemap files listing each address (an address may be listed in several).
    std::vector<bool> listed(size_t(count), false);
    // Each address keeps at most Site_Issue_Related_Limit distinct, non-empty sitemap file names.
    // An address listed five times in one file keeps that file once.
    QHash<TAddressId, QStringList> listedIn;
    for (const TSitemapEntry &entry : site.SitemapEntries) {
        if (!site.Valid(entry.Target))
            continue;
        listed[size_t(entry.Target)] = true;
        QStringList &files = listedIn[entry.Target];
        if (files.size() < Site_Issue_Related_Limit && !entry.Sitemap.isEmpty() && !files.contains(entry.Sitemap))
            files.append(entry.Sitemap);
    }
    // The addresses are walked in id order, so an address listed in several files is checked once,
    // with all its files.
    for (TAddressId id = 0; id < TAddressId(count); ++id)
        if (listed[size_t(id)])
            Check_Entry(context, id, listedIn.value(id));

    // A link to an address that redirects to a page links to that page too.
    std::vector<bool> linked(size_t(count), false);
    // Addresses are marked by their inbound links. The end of each linked address's redirect chain
    // is marked too.
    for (TAddressId id = 0; id < TAddressId(count); ++id) {
        if (!context.HasInbound(id))
            continue;
        linked[size_t(id)] = true;
        const TAddressId final = site.Pages[id].Final;
        if (site.Valid(final))
            linked[size_t(final)] = true;
    }
    for (TAddressId id = 0; id < TAddressId(count); ++id) {
        const TCrawledPage &page = site.Pages[id];
        // Depth 0 is the start address, which needs no link. An address flagged InSitemap counts
        // even without a SitemapEntries record.
        if ((listed[size_t(id)] || page.InSitemap) && context.Indexable(id) && page.Depth != 0 && !linked[size_t(id)])
            context.Add(TSiteCheck::Orphan, id, listedIn.value(id),
                        {QStringLiteral("in the sitemap, but no crawled page links to it")});
    }
}
