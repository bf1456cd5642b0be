// Canonicals: several, relative, HTML and header disagreeing, and targets
// that answer an error, redirect or keep out of the index.
#include "engine/crawl/site_check_context.h"

namespace {

// If either side resolved to an address, they agree only when both name the same one. So a
// resolved HTML canonical and an unresolved header one differ. Only when neither resolved are the
// written texts compared, ignoring surrounding whitespace.
bool Same_Canonical(const TCrawlCanonical &a, const TCrawlCanonical &b)
{
    if (a.Target != NoAddress || b.Target != NoAddress)
        return a.Target == b.Target;
    return a.Written.trimmed() == b.Written.trimmed();
}

// Each line reads "HTML: <text>" or "Link header: <text>". The text is cut to 2000 characters, and
// the list stops at Site_Issue_Related_Limit lines.
QStringList Written_Of(const QList<TCrawlCanonical> &canonicals, bool relativeOnly)
{
    QStringList written;
    for (const TCrawlCanonical &canonical : canonicals) {
        if (relativeOnly && !canonical.Relative)
            continue;
        // The limit is checked before appending, so the list never exceeds it. Skipped absolute
        // canonicals do not use up the limit.
        if (written.size() == Site_Issue_Related_Limit)
            break;
        written.append(QStringLiteral("%1: %2")
                           .arg(canonical.FromHeader ? QStringLiteral("Link header") : QStringLiteral("HTML"),
                                canonical.Written.left(2000)));
    }
    return written;
}

void Check_Targets(TSiteCheckContext &context, TAddressId id)
{
    const TCrawlSite &site = context.Site;
    TAddressCollector toError(site), toRedirect(site), toNoindex(site);
    QStringList errorDetails, redirectDetails;
    for (const TCrawlCanonical &canonical : site.Pages[id].Canonicals) {
        // Canonicals naming this page itself, or no valid address, are skipped.
        if (!site.Valid(canonical.Target) || canonical.Target == id)
            continue;
        const TCrawledPage &target = site.Pages[canonical.Target];
        const bool noAnswer = target.State == TFetchState::Failed || target.State == TFetchState::TimedOut;
        const bool answered = target.State == TFetchState::Answered;
        // Each target lands in at most one outcome, tested in order: an error or no answer, then a
        // redirect, then noindex. So a redirect that ends in a 404 is not reported here as an
        // error unless its own status says so.
        if (noAnswer || (answered && target.Status >= 400)) {
            if (toError.Add(canonical.Target))
                errorDetails.append(noAnswer ? QStringLiteral("%1: no answer").arg(target.Url)
                                             : QStringLiteral("%1: status %2").arg(target.Url).arg(target.Status));
        } else if (answered && target.Redirected()) {
            if (toRedirect.Add(canonical.Target))
                redirectDetails.append(
                    QStringLiteral("%1: %2 to %3").arg(target.Url).arg(target.Hops.first().Status).arg(target.FinalUrl));
        } else if (target.IsCrawledPage() && target.Noindex()) {
            toNoindex.Add(canonical.Target);
        }
    }
    if (!toError.Empty())
        context.Add(TSiteCheck::CanonicalToError, id, toError.Names, errorDetails);
    if (!toRedirect.Empty())
        context.Add(TSiteCheck::CanonicalToRedirect, id, toRedirect.Names, redirectDetails);
    if (!toNoindex.Empty())
        context.Add(TSiteCheck::CanonicalToNoindex, id, toNoindex.Names);
}

} // namespace

void Check_Canonicals(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!page.IsCrawledPage() || page.Canonicals.isEmpty())
            continue;
        // Two canonicals in HTML, or two in headers, count as multiple. One of each does not; that
        // case goes to the mismatch check instead.
        int inHtml = 0, inHeader = 0;
        const TCrawlCanonical *firstHtml = nullptr, *firstHeader = nullptr;
        bool relative = false;
        for (const TCrawlCanonical &canonical : page.Canonicals) {
            (canonical.FromHeader ? inHeader : inHtml)++;
            if (canonical.FromHeader && !firstHeader)
                firstHeader = &canonical;
            if (!canonical.FromHeader && !firstHtml)
                firstHtml = &canonical;
            relative = relative || canonical.Relative;
        }
        if (inHtml > 1 || inHeader > 1)
            context.Add(TSiteCheck::CanonicalMultiple, id, {}, Written_Of(page.Canonicals, false));
        if (relative)
            context.Add(TSiteCheck::CanonicalRelative, id, {}, Written_Of(page.Canonicals, true));
        // Only the first canonical from each source is compared.
        if (firstHtml && firstHeader && !Same_Canonical(*firstHtml, *firstHeader))
            context.Add(TSiteCheck::CanonicalMismatch, id, {}, Written_Of({*firstHtml, *firstHeader}, false));
        // The targets are checked for every page with a canonical, whatever the checks above
        // found.
        Check_Targets(context, id);
    }
}
