// A page's links, images and forms: nofollow inside the site, dead ends, too
// many links, images without alt, and http links and forms on https pages.
#include "engine/crawl/site_check_context.h"

#include <vector>

namespace {

constexpr int MostLinks = 150;

bool Is_Http(const QString &url)
{
    return url.startsWith(u"http://", Qt::CaseInsensitive);
}

} // namespace

void Check_Links(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    // Looked up once per address rather than once per link: a site's links
    // reach its records in random order.
    std::vector<bool> http(size_t(site.Pages.size()));
    for (qsizetype id = 0; id < site.Pages.size(); ++id)
        http[size_t(id)] = Is_Http(site.Pages[id].Url);
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!page.IsCrawledPage())
            continue;
        const bool secure = page.Url.startsWith(u"https://", Qt::CaseInsensitive);
        TAddressCollector nofollow(site), insecureLinks(site), insecureForms(site), withoutAlt(site);
        bool outgoing = false;
        for (const TCrawlLink &link : page.Links) {
            if (!site.Valid(link.Target))
                continue;
            outgoing = outgoing || link.Target != id;
            if (link.Internal && link.Nofollow)
                nofollow.Add(link.Target);
            if (secure && http[size_t(link.Target)])
                insecureLinks.Add(link.Target);
        }
        qsizetype unnamedWithoutAlt = 0; // images without an address of their own (data: and the like)
        for (const TCrawlImage &image : page.Images) {
            if (image.AltPresent)
                continue;
            if (site.Valid(image.Target))
                withoutAlt.Add(image.Target);
            else
                ++unnamedWithoutAlt;
        }
        for (const TCrawlForm &form : page.Forms)
            if (secure && site.Valid(form.Target) && http[size_t(form.Target)])
                insecureForms.Add(form.Target);

        const auto add = [&](TSiteCheck check, const TAddressCollector &addresses, QStringList details = {}) {
            Note_Left_Out(details, addresses.More);
            context.Add(check, id, addresses.Names, details);
        };
        if (!nofollow.Empty())
            add(TSiteCheck::InternalNofollow, nofollow);
        if (!outgoing)
            context.Add(TSiteCheck::DeadEnd, id);
        if (page.Links.size() > MostLinks)
            context.Add(TSiteCheck::TooManyLinks, id, {}, {QStringLiteral("%1 links").arg(page.Links.size())});
        if (!withoutAlt.Empty() || unnamedWithoutAlt > 0) {
            QStringList details;
            if (unnamedWithoutAlt > 0)
                details.append(QStringLiteral("%1 embedded image(s) without alt").arg(unnamedWithoutAlt));
            add(TSiteCheck::ImageAltMissing, withoutAlt, details);
        }
        if (!insecureLinks.Empty())
            add(TSiteCheck::HttpLinkOnHttps, insecureLinks);
        if (!insecureForms.Empty())
            add(TSiteCheck::InsecureForm, insecureForms);
    }
}
