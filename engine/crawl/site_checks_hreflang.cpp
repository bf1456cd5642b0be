// hreflang alternates: the way back, their targets' answers, and the
// alternates every set should hold (the page itself and x-default).
#include "engine/crawl/site_check_context.h"

#include <QSet>

namespace {

quint64 Pair_Key(TAddressId from, TAddressId to)
{
    // The key packs `from` into the upper 32 bits and `to` into the lower 32, so order matters.
    // For example, (3, 7) gives 3·2^32 + 7, and (7, 3) gives a different key.
    return (quint64(quint32(from)) << 32) | quint32(to);
}

} // namespace

void Check_Hreflang(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    // Which page names which as an alternate, so that the way back is one
    // look-up however large the sets are.
    QSet<quint64> named;
    // This first pass covers every crawled page before any check runs, so the way-back test also
    // sees alternates on pages later in the order. Invalid targets are left out.
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id)
        if (site.Pages[id].IsCrawledPage())
            for (const TCrawlAlternate &alternate : site.Pages[id].Alternates)
                if (site.Valid(alternate.Target))
                    named.insert(Pair_Key(id, alternate.Target));

    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!page.IsCrawledPage() || page.Alternates.isEmpty())
            continue;
        bool self = false, xDefault = false;
        TAddressCollector noReturn(site), toError(site), toRedirect(site);
        QStringList errorDetails, redirectDetails;
        for (const TCrawlAlternate &alternate : page.Alternates) {
            // This is tested before the self and validity skips, so an x-default naming the page
            // itself, or no valid address, still counts.
            xDefault = xDefault || alternate.Hreflang.trimmed().compare(u"x-default", Qt::CaseInsensitive) == 0;
            // A self reference satisfies the self check and is not tested for errors, redirects or
            // a way back.
            if (alternate.Target == id) {
                self = true;
                continue;
            }
            if (!site.Valid(alternate.Target))
                continue;
            const TCrawledPage &target = site.Pages[alternate.Target];
            const bool noAnswer = target.State == TFetchState::Failed || target.State == TFetchState::TimedOut;
            const bool answered = target.State == TFetchState::Answered;
            // Each target lands in at most one outcome, in this order: error or no answer, then
            // redirect, then a missing way back.
            if (noAnswer || (answered && target.Status >= 400)) {
                if (toError.Add(alternate.Target))
                    errorDetails.append(noAnswer ? QStringLiteral("%1 (%2): no answer").arg(target.Url, alternate.Hreflang.left(50))
                                                 : QStringLiteral("%1 (%2): status %3")
                                                       .arg(target.Url, alternate.Hreflang.left(50))
                                                       .arg(target.Status));
            } else if (answered && target.Redirected()) {
                if (toRedirect.Add(alternate.Target))
                    redirectDetails.append(QStringLiteral("%1 (%2): redirects to %3")
                                               .arg(target.Url, alternate.Hreflang.left(50), target.FinalUrl));
            } else if (target.IsCrawledPage() && !named.contains(Pair_Key(alternate.Target, id))) {
                noReturn.Add(alternate.Target);
            }
        }
        // One issue lists every target without a way back, with a note for those the collector
        // left out.
        if (!noReturn.Empty()) {
            QStringList details{QStringLiteral("these alternates do not name this page back")};
            Note_Left_Out(details, noReturn.More);
            context.Add(TSiteCheck::HreflangNoReturn, id, noReturn.Names, details);
        }
        if (!toError.Empty()) {
            Note_Left_Out(errorDetails, toError.More);
            context.Add(TSiteCheck::HreflangToError, id, toError.Names, errorDetails);
        }
        if (!toRedirect.Empty()) {
            Note_Left_Out(redirectDetails, toRedirect.More);
            context.Add(TSiteCheck::HreflangToRedirect, id, toRedirect.Names, redirectDetails);
        }
        // A page with alternates but none naming itself is reported, even when all its other
        // alternates are fine.
        if (!self)
            context.Add(TSiteCheck::HreflangMissingSelf, id);
        if (!xDefault)
            context.Add(TSiteCheck::HreflangMissingXDefault, id);
    }
}
