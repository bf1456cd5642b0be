// How a page's address shows in the report: full address, link, domain or path.
// Every address is shown without a user name or password, and every piece
// that reaches the report is escaped: an address is the user's text.
#include "engine/report/report_context.h"
#include "engine/report/report_text.h"
#include "engine/report/report_addresses.h"

#include "base/url/url_functions.h"

namespace {

// Every displayed form of an address comes through here, so a user name or password in wsURL never
// reaches the report.
QString Shown_Address(const clPage &page)
{
    return AddressWithoutCredentials(page.wsURL);
}

} // namespace

// The address is escaped here, but the link text is not: callers pass link text that is already
// HTML.
QString Link_snippet(const QString &address, const QString &text)
{
    return QStringLiteral("<a href=\"") + Html_Escape_Text(address) + QStringLiteral("\" target=\"_blank\">") + text
           + QStringLiteral("</a>");
}

QString Web_site_address(const TReportContext &context, int Index_Of_Page)
{
    const clPage *page = context.PageAt(Index_Of_Page);
    if (!page)
        return QString();
    const QString url = Shown_Address(*page);
    if (url.startsWith(QLatin1String("file:///")) || url.contains(QLatin1String("http://"))
        || url.contains(QLatin1String("https://")))
        return url;
    return QStringLiteral("http://") + url;
}

QString Set_Pages_URL(const TReportContext &context, int Page)
{
    const clPage *page = context.PageAt(Page);
    if (!page)
        return QString();
    const QString url = Shown_Address(*page);
    const QString lower = url.toLower();
    if (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("https://")))
        return Link_snippet(url, Html_Escape_Text(ExtractDomainName(url)));
    if (lower.contains(QLatin1String("file:///")))
        return Link_snippet(url, Html_Escape_Text(url.mid(8)));
    return Link_snippet(QStringLiteral("http://") + url, Html_Escape_Text(ExtractDomainName(url)));
}

QString Set_Domain_name_or_URL(const TReportContext &context, int Index_of_Tag, int Index_of_Page,
                               bool FullHtml)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return QString();
    const QString url = Shown_Address(*page);
    // Report_Place maps the tag index to its kind; tag kinds other than domain and URL return
    // empty at the end.
    const TTagType tag = Report_Place(Index_of_Tag);
    if (tag == tttDomain) {
        const QString domain = ExtractDomainName(url);
        // Without FullHtml, or when no domain could be extracted, only the escaped text is
        // returned.
        if (domain.isEmpty() || !FullHtml)
            return Html_Escape_Text(domain);
        return Link_snippet(QStringLiteral("http://") + domain, Html_Escape_Text(domain));
    }
    if (tag == tttURL) {
        if (url.contains(QLatin1String("file:///")))
            return QString();
        QString rest = url;
        if (rest.contains(QLatin1String("http://")))
            rest.remove(0, 7);
        if (rest.contains(QLatin1String("https://")))
            rest.remove(0, 8);
        const QString path = Html_Escape_Text(ExtractLinkOnly(rest, false));
        if (!FullHtml)
            return path;
        return Link_snippet(QStringLiteral("http://") + rest, path);
    }
    return QString();
}
