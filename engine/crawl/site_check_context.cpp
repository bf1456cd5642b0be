/*
 * Precomputes, once per site, the inbound links of each address as one flat array in compressed
 * sparse row form, plus an indexable flag per page, so checks can query them without rescanning
 * links. The context also gathers the issues that checks add, each paired with the address it
 * concerns. TAddressCollector and Note_Left_Out bound the address lists an issue carries and count
 * what they leave out.
 */
#include "engine/crawl/site_check_context.h"

#include <QLocale>

TSiteCheckContext::TSiteCheckContext(const TCrawlSite &site)
    : Site(site)
{
    const qsizetype count = site.Pages.size();
    // Inbound links as one flat array sorted by target (counting sort), so
    // that 100,000 pages of 25 links each cost two passes and no per-address
    // containers.
    std::vector<qsizetype> counts(size_t(count) + 1, 0);
    // First pass: counts[t+1] tallies the links to t, skipping pages not crawled, invalid targets
    // and self-links. The prefix sum then turns counts[t] into the start of t's slice: counts of
    // 2, 0 and 3 for ids 0, 1 and 2 become starts 0, 2 and 2, with an end of 5.
    for (qsizetype source = 0; source < count; ++source) {
        const TCrawledPage &page = site.Pages[source];
        if (!page.IsCrawledPage())
            continue;
        for (const TCrawlLink &link : page.Links)
            if (site.Valid(link.Target) && link.Target != source)
                ++counts[size_t(link.Target) + 1];
    }
    for (qsizetype i = 1; i <= count; ++i)
        counts[size_t(i)] += counts[size_t(i) - 1];
    std::vector<TInboundLink> flat(static_cast<size_t>(counts[size_t(count)]));
    // fill holds each target's next free slot. The second pass uses the same filters as the first,
    // so it writes exactly counts[count] entries.
    std::vector<qsizetype> fill(counts.begin(), counts.end() - 1);
    for (qsizetype source = 0; source < count; ++source) {
        const TCrawledPage &page = site.Pages[source];
        if (!page.IsCrawledPage())
            continue;
        for (const TCrawlLink &link : page.Links) {
            if (!site.Valid(link.Target) || link.Target == source)
                continue;
            // A link counts as followed only when it is internal and neither the link nor its page
            // carries nofollow.
            const bool followed = link.Internal && !link.Nofollow && !page.Nofollow();
            flat[size_t(fill[size_t(link.Target)]++)] = {TAddressId(source), followed};
        }
    }
    // One entry per linking page: sources arrive in id order, so repeats of
    // a page are neighbours.
    InboundOffsets.assign(size_t(count) + 1, 0);
    Inbound.reserve(flat.size());
    // Repeat links from one source merge into one entry, which is followed if any of them was. The
    // size check stops a target's first link from merging with the previous target's last entry.
    for (qsizetype target = 0; target < count; ++target) {
        InboundOffsets[size_t(target)] = qsizetype(Inbound.size());
        for (qsizetype i = counts[size_t(target)]; i < counts[size_t(target) + 1]; ++i) {
            const TInboundLink &link = flat[size_t(i)];
            if (Inbound.size() > size_t(InboundOffsets[size_t(target)]) && Inbound.back().Source == link.Source)
                Inbound.back().Followed = Inbound.back().Followed || link.Followed;
            else
                Inbound.push_back(link);
        }
    }
    InboundOffsets[size_t(count)] = qsizetype(Inbound.size());

    // A page that names any other valid address as its canonical is not indexable.
    IndexableFlags.assign(size_t(count), false);
    for (qsizetype id = 0; id < count; ++id) {
        const TCrawledPage &page = site.Pages[id];
        IndexableFlags[size_t(id)] = page.IsCrawledPage() && !page.Noindex() && !CanonicalElsewhere(TAddressId(id));
    }
}

const TInboundLink *TSiteCheckContext::InboundBegin(TAddressId target) const
{
    // `target` must be a valid id below the page count; it is not checked.
    return Inbound.data() + InboundOffsets[size_t(target)];
}

const TInboundLink *TSiteCheckContext::InboundEnd(TAddressId target) const
{
    return Inbound.data() + InboundOffsets[size_t(target) + 1];
}

QStringList TSiteCheckContext::LinkingPages(TAddressId target, bool followedOnly, int limit, qsizetype &more) const
{
    QStringList pages;
    more = 0;
    // Because repeat links were merged, each page is named once. With a limit of 10 and 14 linking
    // pages, 10 addresses come back and `more` is 4.
    for (const TInboundLink *link = InboundBegin(target); link != InboundEnd(target); ++link) {
        if (followedOnly && !link->Followed)
            continue;
        if (pages.size() < limit)
            pages.append(Site.Pages[link->Source].Url);
        else
            ++more;
    }
    return pages;
}

bool TSiteCheckContext::CanonicalElsewhere(TAddressId id) const
{
    // A canonical that cannot be resolved names no other page.
    for (const TCrawlCanonical &canonical : Site.Pages[id].Canonicals)
        if (Site.Valid(canonical.Target) && canonical.Target != id)
            return true;
    return false;
}

void TSiteCheckContext::Add(TSiteCheck check, TAddressId at, QStringList related, QStringList details)
{
    // The issue takes its id and severity from the check's table row and its address from the page
    // at `at`.
    const TSiteCheckRow &row = Site_Check_Row(check);
    Add({QString::fromLatin1(row.Id), row.Severity, Site.Pages[at].Url, std::move(related), std::move(details)}, at);
}

void TSiteCheckContext::Add(TSiteIssue issue, TAddressId at)
{
    // Issues and IssuePages grow together, so index i of one belongs to index i of the other.
    Issues.append(std::move(issue));
    IssuePages.push_back(at);
}

bool TAddressCollector::Add(TAddressId id)
{
    // A repeat returns false and is not counted. Past the limit, a new id is marked seen and
    // counted in More exactly once.
    if (!Site.Valid(id) || Seen.contains(id))
        return false;
    Seen.insert(id);
    if (Names.size() >= Limit) {
        ++More;
        return false;
    }
    Names.append(Site.Pages[id].Url);
    return true;
}

void Note_Left_Out(QStringList &details, qsizetype more, const QString &where)
{
    if (more <= 0)
        return;
    // The C locale keeps the number's form the same whatever the interface language.
    QString note = QStringLiteral("%1 more not listed").arg(QLocale::c().toString(more));
    if (!where.isEmpty())
        note += QStringLiteral(" (%1)").arg(where);
    details.append(note);
}
