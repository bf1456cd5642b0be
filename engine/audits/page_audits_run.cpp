/*
 * Works out the address the checks judge and runs each check of Audit_Checks on one input,
 * followed by the readability measure.
 */
#include "engine/audits/page_audits_run.h"

#include "engine/audits/readability.h"

QString TAuditInput::EffectiveUrl() const
{
    // The order of preference is: the final address of a received HTTP answer, then a document
    // address unless it is about:, then the address given. E.g. about:blank with no answer falls
    // through to PageAddress.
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
    TPageAudits result;
    result.Measured = true;
    for (const TAuditCheck &audit : Audit_Checks)
        result[audit.Id] = audit.Check(input);
    result.Readability = Measure_Readability(input.Snapshot);
    return result;
}
