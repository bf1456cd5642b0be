// http-status: the main document's final status after redirects.
#include "engine/audits/page_audits_run.h"

TAuditResult Audit_Http_Status(const TAuditInput &input)
{
    TAuditResult result;
    // !Requested also covers pages that are not http(s), so the result stays not applicable.
    if (input.IsLocalFile() || !input.Answer.Requested)
        return result; // a file has no HTTP answer
    if (!input.Answer.Received) {
        result.Verdict = TAuditVerdict::Fail;
        result.Details << QStringLiteral("No HTTP answer: %1").arg(input.Answer.Error);
        return result;
    }
    // Only status 400 and above fails. A 3xx whose redirect was not followed passes, and Error
    // then tells why.
    result.Verdict = input.Answer.Status >= 400 ? TAuditVerdict::Fail : TAuditVerdict::Pass;
    result.Details << QStringLiteral("HTTP status %1").arg(input.Answer.Status);
    if (!input.Answer.Error.isEmpty())
        result.Details << QStringLiteral("Redirects end here: %1").arg(input.Answer.Error);
    // Shown only when redirects ended somewhere other than the page's own address.
    if (!input.Answer.FinalUrl.isEmpty() && input.Answer.FinalUrl != input.PageAddress)
        result.Details << QStringLiteral("Final address: %1").arg(input.Answer.FinalUrl);
    return result;
}
