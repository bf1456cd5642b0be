#pragma once
// The checks across a crawled site's pages: their ids, severities and the one
// call that runs them all.
#include "engine/crawl/crawl_site.h"

#include <array>

// Every site-wide check, in the order the report and the JSON list them.
enum class TSiteCheck {
    BrokenLink,
    ServerError,
    Timeout,
    RedirectLoop,
    RedirectChain,
    Redirect,
    TitleMissing,
    TitleDuplicate,
    TitleMultiple,
    DescriptionMissing,
    DescriptionDuplicate,
    DescriptionMultiple,
    H1Missing,
    H1Multiple,
    HeadingOrder,
    ContentDuplicate,
    ContentNearDuplicate,
    ContentThin,
    Noindex,
    BlockedByRobots,
    CanonicalToError,
    CanonicalToRedirect,
    CanonicalToNoindex,
    CanonicalMultiple,
    CanonicalRelative,
    CanonicalMismatch,
    HreflangNoReturn,
    HreflangToError,
    HreflangToRedirect,
    HreflangMissingSelf,
    HreflangMissingXDefault,
    SitemapError,
    SitemapNoindex,
    SitemapBlocked,
    SitemapNonCanonical,
    Orphan,
    InternalNofollow,
    DeadEnd,
    TooManyLinks,
    Depth,
    ImageAltMissing,
    ImageBroken,
    UrlUnderscore,
    UrlUppercase,
    UrlSpace,
    UrlMultipleSlashes,
    LangMissing,
    LangInvalid,
    SlowResponse,
    PageTooLarge,
    HttpLinkOnHttps,
    InsecureForm,
    ExternalBroken, // the last check: TSiteCheckCount counts up to it
};
inline constexpr int TSiteCheckCount = int(TSiteCheck::ExternalBroken) + 1;

struct TSiteCheckRow {
    TSiteCheck Check;
    const char *Id; // the issue id the JSON, the CSV, the report and --fail-on use
    TSiteIssueSeverity Severity;
};

inline constexpr std::array<TSiteCheckRow, TSiteCheckCount> Site_Checks{{
    {TSiteCheck::BrokenLink, "broken-link", TSiteIssueSeverity::Error},
    {TSiteCheck::ServerError, "server-error", TSiteIssueSeverity::Error},
    {TSiteCheck::Timeout, "timeout", TSiteIssueSeverity::Error},
    {TSiteCheck::RedirectLoop, "redirect-loop", TSiteIssueSeverity::Error},
    {TSiteCheck::RedirectChain, "redirect-chain", TSiteIssueSeverity::Warning},
    {TSiteCheck::Redirect, "redirect", TSiteIssueSeverity::Notice},
    {TSiteCheck::TitleMissing, "title-missing", TSiteIssueSeverity::Error},
    {TSiteCheck::TitleDuplicate, "title-duplicate", TSiteIssueSeverity::Warning},
    {TSiteCheck::TitleMultiple, "title-multiple", TSiteIssueSeverity::Warning},
    {TSiteCheck::DescriptionMissing, "description-missing", TSiteIssueSeverity::Warning},
    {TSiteCheck::DescriptionDuplicate, "description-duplicate", TSiteIssueSeverity::Warning},
    {TSiteCheck::DescriptionMultiple, "description-multiple", TSiteIssueSeverity::Warning},
    {TSiteCheck::H1Missing, "h1-missing", TSiteIssueSeverity::Warning},
    {TSiteCheck::H1Multiple, "h1-multiple", TSiteIssueSeverity::Notice},
    {TSiteCheck::HeadingOrder, "heading-order", TSiteIssueSeverity::Notice},
    {TSiteCheck::ContentDuplicate, "content-duplicate", TSiteIssueSeverity::Warning},
    {TSiteCheck::ContentNearDuplicate, "content-near-duplicate", TSiteIssueSeverity::Notice},
    {TSiteCheck::ContentThin, "content-thin", TSiteIssueSeverity::Notice},
    {TSiteCheck::Noindex, "noindex", TSiteIssueSeverity::Notice},
    {TSiteCheck::BlockedByRobots, "blocked-by-robots", TSiteIssueSeverity::Notice},
    {TSiteCheck::CanonicalToError, "canonical-to-error", TSiteIssueSeverity::Error},
    {TSiteCheck::CanonicalToRedirect, "canonical-to-redirect", TSiteIssueSeverity::Warning},
    {TSiteCheck::CanonicalToNoindex, "canonical-to-noindex", TSiteIssueSeverity::Warning},
    {TSiteCheck::CanonicalMultiple, "canonical-multiple", TSiteIssueSeverity::Warning},
    {TSiteCheck::CanonicalRelative, "canonical-relative", TSiteIssueSeverity::Warning},
    {TSiteCheck::CanonicalMismatch, "canonical-mismatch", TSiteIssueSeverity::Warning},
    {TSiteCheck::HreflangNoReturn, "hreflang-no-return", TSiteIssueSeverity::Warning},
    {TSiteCheck::HreflangToError, "hreflang-to-error", TSiteIssueSeverity::Warning},
    {TSiteCheck::HreflangToRedirect, "hreflang-to-redirect", TSiteIssueSeverity::Warning},
    {TSiteCheck::HreflangMissingSelf, "hreflang-missing-self", TSiteIssueSeverity::Notice},
    {TSiteCheck::HreflangMissingXDefault, "hreflang-missing-x-default", TSiteIssueSeverity::Notice},
    {TSiteCheck::SitemapError, "sitemap-error", TSiteIssueSeverity::Error},
    {TSiteCheck::SitemapNoindex, "sitemap-noindex", TSiteIssueSeverity::Warning},
    {TSiteCheck::SitemapBlocked, "sitemap-blocked", TSiteIssueSeverity::Warning},
    {TSiteCheck::SitemapNonCanonical, "sitemap-non-canonical", TSiteIssueSeverity::Warning},
    {TSiteCheck::Orphan, "orphan", TSiteIssueSeverity::Warning},
    {TSiteCheck::InternalNofollow, "internal-nofollow", TSiteIssueSeverity::Notice},
    {TSiteCheck::DeadEnd, "dead-end", TSiteIssueSeverity::Notice},
    {TSiteCheck::TooManyLinks, "too-many-links", TSiteIssueSeverity::Notice},
    {TSiteCheck::Depth, "depth", TSiteIssueSeverity::Notice},
    {TSiteCheck::ImageAltMissing, "image-alt-missing", TSiteIssueSeverity::Warning},
    {TSiteCheck::ImageBroken, "image-broken", TSiteIssueSeverity::Error},
    {TSiteCheck::UrlUnderscore, "url-underscore", TSiteIssueSeverity::Notice},
    {TSiteCheck::UrlUppercase, "url-uppercase", TSiteIssueSeverity::Notice},
    {TSiteCheck::UrlSpace, "url-space", TSiteIssueSeverity::Notice},
    {TSiteCheck::UrlMultipleSlashes, "url-multiple-slashes", TSiteIssueSeverity::Notice},
    {TSiteCheck::LangMissing, "lang-missing", TSiteIssueSeverity::Notice},
    {TSiteCheck::LangInvalid, "lang-invalid", TSiteIssueSeverity::Warning},
    {TSiteCheck::SlowResponse, "slow-response", TSiteIssueSeverity::Warning},
    {TSiteCheck::PageTooLarge, "page-too-large", TSiteIssueSeverity::Warning},
    {TSiteCheck::HttpLinkOnHttps, "http-link-on-https", TSiteIssueSeverity::Warning},
    {TSiteCheck::InsecureForm, "insecure-form", TSiteIssueSeverity::Warning},
    {TSiteCheck::ExternalBroken, "external-broken", TSiteIssueSeverity::Warning},
}};

namespace site_check_detail {
constexpr bool Rows_In_Order()
{
    for (int i = 0; i < TSiteCheckCount; ++i)
        if (Site_Checks[size_t(i)].Check != TSiteCheck(i))
            return false;
    return true;
}
} // namespace site_check_detail
static_assert(site_check_detail::Rows_In_Order(), "Site_Checks must be indexed by TSiteCheck");

inline const TSiteCheckRow &Site_Check_Row(TSiteCheck check) { return Site_Checks[size_t(check)]; }

// A failed technical check of analyses on a crawled page is an issue too.
inline constexpr char Site_Audit_Issue_Prefix[] = "audit:";
inline constexpr TSiteIssueSeverity Site_Audit_Issue_Severity = TSiteIssueSeverity::Warning;

// Where an issue id stands in the list order: the table's rows first, then
// the "audit:" ids in the order of the technical checks; -1 for an unknown id.
int Site_Issue_Order(const QString &id);

// Related lists are bounded so that a group of 50,000 pages sharing a title
// does not name 50,000 others on each of them; what is left out is counted in
// the details.
inline constexpr int Site_Issue_Related_Limit = 100;
// Pages linking to a broken address are named up to this many (links.csv has them all).
inline constexpr int Site_Issue_Linking_Limit = 1000;

// Every issue of the site: the table's checks on 200 HTML pages in scope
// (unless a rule says otherwise) and the failed technical checks, ordered by
// Site_Issue_Order and then by the address's place in the crawl.
QList<TSiteIssue> Find_Site_Issues(const TCrawlSite &site);
