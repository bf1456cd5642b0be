#include "engine/crawl/crawl_site.h"

bool TCrawledPage::IsHtml() const
{
    return ContentType == QLatin1String("text/html") || ContentType == QLatin1String("application/xhtml+xml");
}

bool TCrawledPage::IsCrawledPage() const
{
    return Kind == TAddressKind::Page && InScope && State == TFetchState::Answered && Status == 200
        && !Redirected() && IsHtml();
}

const char *Site_Issue_Severity_Name(TSiteIssueSeverity severity)
{
    switch (severity) {
    case TSiteIssueSeverity::Error:
        return "error";
    case TSiteIssueSeverity::Warning:
        return "warning";
    case TSiteIssueSeverity::Notice:
        break;
    }
    return "notice";
}
