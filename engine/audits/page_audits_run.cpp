#include "engine/audits/page_audits_run.h"

#include "engine/audits/readability.h"

QString TAuditInput::EffectiveUrl() const
{
    if (Answer.Received && !Answer.FinalUrl.isEmpty())
        return Answer.FinalUrl;
    if (!Snapshot.DocumentUrl.isEmpty() && !Snapshot.DocumentUrl.startsWith(u"about:"))
        return Snapshot.DocumentUrl;
    return PageAddress;
}

bool TAuditInput::IsLocalFile() const
{
    return PageAddress.startsWith(u"file:", Qt::CaseInsensitive);
}

TPageAudits Run_Page_Audits(const TAuditInput &input)
{
    using TAudit = TAuditResult (*)(const TAuditInput &);
    static constexpr std::array<TAudit, TAuditIdCount> audits = {
        Audit_Http_Status, Audit_Indexable,     Audit_Robots_Txt, Audit_Canonical,
        Audit_Hreflang,    Audit_Link_Text,     Audit_Crawlable_Links, Audit_Image_Alt,
        Audit_Title,       Audit_Meta_Description, Audit_Viewport,  Audit_Structured_Data};
    TPageAudits result;
    result.Measured = true;
    for (size_t i = 0; i < audits.size(); ++i)
        result.Results[i] = audits[i](input);
    result.Readability = Measure_Readability(input.Snapshot);
    return result;
}
