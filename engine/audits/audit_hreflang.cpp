// hreflang: every language alternate names a valid language and an
// absolute address. A page without language alternates has nothing to check.
#include "engine/audits/audit_links.h"
#include "engine/audits/language_tags.h"

#include <QUrl>

TAuditResult Audit_Hreflang(const TAuditInput &input)
{
    TAuditResult result; // not applicable until an alternate is found
    // Misplaced ones are checked too: a crawler may still read them.
    for (const TAuditLink &link : All_Links(input)) {
        if (!Is_Hreflang_Link(link))
            continue;
        if (result.Verdict == TAuditVerdict::NotApplicable)
            result.Verdict = TAuditVerdict::Pass;
        if (!Is_Valid_Hreflang(link.Hreflang)) {
            result.Verdict = TAuditVerdict::Fail;
            result.Details << QStringLiteral("Not a valid language: hreflang=\"%1\"").arg(link.Hreflang);
        }
        const QUrl href(link.Href.trimmed(), QUrl::StrictMode);
        if (!href.isValid() || href.isRelative() || href.host().isEmpty()) {
            result.Verdict = TAuditVerdict::Fail;
            result.Details << QStringLiteral("Not an absolute address: href=\"%1\" (hreflang=\"%2\")")
                                  .arg(link.Href, link.Hreflang);
        }
    }
    return result;
}
