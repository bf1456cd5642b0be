#include "engine/model/page_audits.h"

namespace {

constexpr std::array<const char *, TAuditIdCount> kAuditNames = {
    "http-status", "indexable", "robots-txt", "canonical",  "hreflang",         "link-text",
    "crawlable-links", "image-alt", "title",  "meta-description", "viewport", "structured-data"};

} // namespace

const char *Audit_Id_Name(TAuditId id)
{
    return kAuditNames[size_t(id)];
}

bool Audit_Id_From_Name(const QString &name, TAuditId &id)
{
    for (size_t i = 0; i < kAuditNames.size(); ++i)
        if (name == QLatin1String(kAuditNames[i])) {
            id = TAuditId(i);
            return true;
        }
    return false;
}

const char *Audit_Verdict_Name(TAuditVerdict verdict)
{
    switch (verdict) {
    case TAuditVerdict::Pass: return "pass";
    case TAuditVerdict::Fail: return "fail";
    case TAuditVerdict::NotApplicable: break;
    }
    return "not-applicable";
}
