// The technical checks of analyses that failed on a crawled page, each an
// issue of its own ("audit:link-text").
#include "engine/crawl/site_check_context.h"

void Check_Page_Audits(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!page.IsCrawledPage() || !page.Audits.Measured)
            continue;
        for (int check = 0; check < TAuditIdCount; ++check) {
            const TAuditResult &result = page.Audits.Results[size_t(check)];
            if (result.Verdict != TAuditVerdict::Fail)
                continue;
            context.Add({QLatin1String(Site_Audit_Issue_Prefix) + QLatin1String(Audit_Id_Name(TAuditId(check))),
                         Site_Audit_Issue_Severity, page.Url, {}, result.Details.mid(0, Site_Issue_Related_Limit)},
                        id);
        }
    }
}
