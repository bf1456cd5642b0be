#pragma once
// What the site-wide checks share: the site, who links to each address, which
// pages count as indexable, and the list the issues go to. Internal to the
// checks (site_checks_*.cpp).
#include "engine/crawl/site_issues.h"

#include <QSet>

#include <vector>

// One page linking to an address.
struct TInboundLink {
    TAddressId Source = NoAddress;
    bool Followed = false; // the crawl follows it: internal, no nofollow on the link or the page
};

class TSiteCheckContext {
public:
    explicit TSiteCheckContext(const TCrawlSite &site);

    const TCrawlSite &Site;

    // The crawled pages linking to `target` with <a>/<area>, each once, in id
    // order; a page's links to itself are left out.
    const TInboundLink *InboundBegin(TAddressId target) const;
    const TInboundLink *InboundEnd(TAddressId target) const;
    bool HasInbound(TAddressId target) const { return InboundBegin(target) != InboundEnd(target); }
    // The addresses of those pages (only the followed links' with `followedOnly`),
    // bounded by `limit`; `more` counts the rest.
    QStringList LinkingPages(TAddressId target, bool followedOnly, int limit, qsizetype &more) const;

    // A crawled page that may be indexed: not noindex and not canonicalised
    // to another address.
    bool Indexable(TAddressId id) const { return IndexableFlags[size_t(id)]; }
    // The page names a canonical other than itself.
    bool CanonicalElsewhere(TAddressId id) const;

    void Add(TSiteCheck check, TAddressId at, QStringList related = {}, QStringList details = {});
    void Add(TSiteIssue issue, TAddressId at);
    QList<TSiteIssue> Issues;
    std::vector<TAddressId> IssuePages; // the address of each issue, for the final order

private:
    std::vector<qsizetype> InboundOffsets; // CSR: the inbound links of id i are [offsets[i], offsets[i+1])
    std::vector<TInboundLink> Inbound;
    std::vector<bool> IndexableFlags;
};

// The distinct addresses one issue names, the first `limit` of them; the
// rest are counted. Linear in the addresses offered, however many repeat.
class TAddressCollector {
public:
    explicit TAddressCollector(const TCrawlSite &site, int limit = Site_Issue_Related_Limit)
        : Site(site), Limit(limit) {}
    // True when `id` is new and named (then the caller may add its detail).
    bool Add(TAddressId id);
    bool Empty() const { return Names.isEmpty(); }
    QStringList Names;
    qsizetype More = 0;

private:
    const TCrawlSite &Site;
    int Limit;
    QSet<TAddressId> Seen;
};

// "and 1,234 more" for a bounded list; nothing for none.
void Note_Left_Out(QStringList &details, qsizetype more, const QString &where = QString());

// Each theme's checks (site_checks_*.cpp).
void Check_Answers(TSiteCheckContext &context);
void Check_Head(TSiteCheckContext &context);
void Check_Duplicates(TSiteCheckContext &context);
void Check_Near_Duplicates(TSiteCheckContext &context);
void Check_Canonicals(TSiteCheckContext &context);
void Check_Hreflang(TSiteCheckContext &context);
void Check_Sitemaps(TSiteCheckContext &context);
void Check_Links(TSiteCheckContext &context);
void Check_Page_Audits(TSiteCheckContext &context);
