/*
 * Gives crawl records their two derived tests and maps the crawl's enums to the lower-case names
 * the outputs use. Each name function handles its last enumerator by leaving the switch, so that
 * value and any value outside the enum both get the last name.
 */
#include "engine/crawl/crawl_site.h"

// ContentType holds only the lower-case media type, so an exact comparison is enough.
bool TCrawledPage::IsHtml() const
{
    return ContentType == QLatin1String("text/html") || ContentType == QLatin1String("application/xhtml+xml");
}

bool TCrawledPage::IsCrawledPage() const
{
    // A redirecting address is left out even when its target is a 200 page; the target's own
    // record is the one that can pass this test.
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

const char *Address_Kind_Name(TAddressKind kind)
{
    switch (kind) {
    case TAddressKind::Page:
        return "page";
    case TAddressKind::Resource:
        return "resource";
    case TAddressKind::External:
        break;
    }
    return "external";
}

const char *Fetch_State_Name(TFetchState state)
{
    switch (state) {
    case TFetchState::NotRequested:
        return "not-requested";
    case TFetchState::Answered:
        return "answered";
    case TFetchState::Failed:
        return "failed";
    case TFetchState::TimedOut:
        return "timed-out";
    case TFetchState::Blocked:
        break;
    }
    return "blocked";
}

const char *Crawl_Scope_Name(TCrawlScope scope)
{
    switch (scope) {
    case TCrawlScope::Host:
        return "host";
    case TCrawlScope::Domain:
        return "domain";
    case TCrawlScope::Prefix:
        break;
    }
    return "prefix";
}
