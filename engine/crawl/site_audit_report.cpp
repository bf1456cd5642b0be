/*
 * Writes the site audit as a style sheet file plus one HTML page, in a fixed order: head, contents
 * list, summary figures and charts, one section per issue id, the pages table, then the footer. A
 * single TCrawlSummary, built from the site and its issues, drives the contents entries, the issue
 * chart and the issue sections, so all three follow summary.ById. Text from the site passes
 * through Escaped, Address or Html_Escape_Text. Issue rows, cuts and pages are bounded by
 * Site_Audit_Issue_Rows and Site_Audit_Page_Rows.
 */
#include "engine/crawl/site_audit_report.h"

#include "engine/crawl/crawl_output_file.h"
#include "engine/crawl/crawl_summary.h"
#include "engine/crawl/crawl_text_table.h"
#include "engine/crawl/site_audit_chart.h"
#include "engine/crawl/site_audit_style.h"
#include "engine/crawl/site_issues.h"
#include "engine/report/report_text.h"
#include "engine/report/section_technical.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QUrl>

namespace {

// The site's texts are hostile: escaped everywhere, and long ones cut.
QString Escaped(const QString &text, qsizetype limit = 2000)
{
    // The text is cut before escaping, so the limit counts source characters and an entity is
    // never split. A 2,500-character text keeps its first 2,000 and gains an ellipsis.
    return Html_Escape_Text(text.size() > limit ? text.left(limit) + u'…' : text);
}

// An address as a link when it is a web address, else as text.
QString Address(const QString &url)
{
    // Only http and https addresses, matched without regard to case, become links, so an address
    // such as javascript: or data: prints as plain text. The href is escaped in full, while the
    // visible text is cut at 300 characters.
    if (url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive))
        return QStringLiteral("<a href=\"%1\" rel=\"noreferrer nofollow\">%2</a>")
            .arg(Html_Escape_Text(url), Escaped(url, 300));
    return Escaped(url, 300);
}

// This name is the class given to severity badges and chart bars.
QString Severity_Class(TSiteIssueSeverity severity)
{
    return QLatin1String(Site_Issue_Severity_Name(severity));
}

QString Severity_Label(TSiteIssueSeverity severity)
{
    // Notice breaks out to the return after the switch, so any other value also reads as a notice.
    switch (severity) {
    case TSiteIssueSeverity::Error:
        return CrawlText(TCrawlText::strSiteAuditError);
    case TSiteIssueSeverity::Warning:
        return CrawlText(TCrawlText::strSiteAuditWarning);
    case TSiteIssueSeverity::Notice:
        break;
    }
    return CrawlText(TCrawlText::strSiteAuditNotice);
}

// What an issue id means, in the interface language.
QString Issue_Explanation(const QString &id)
{
    // The strSiteIssue texts from BrokenLink to ExternalBroken are laid out one per site check, so
    // a check's order indexes its text, and the assert fails the build if the counts differ.
    // Orders from TSiteCheckCount upward name technical checks, whose audit id is the order minus
    // TSiteCheckCount. A negative order gets an empty text.
    static_assert(int(TCrawlText::strSiteIssueExternalBroken) - int(TCrawlText::strSiteIssueBrokenLink)
                      == TSiteCheckCount - 1,
                  "one strSiteIssue text per check, in the order of the checks' table");
    const int order = Site_Issue_Order(id);
    if (order >= 0 && order < TSiteCheckCount)
        return CrawlText(TCrawlText(int(TCrawlText::strSiteIssueBrokenLink) + order));
    if (order >= TSiteCheckCount)
        return CrawlText(TCrawlText::strSiteAuditTechnicalCheck).arg(Technical_Check_Label(TAuditId(order - TSiteCheckCount)));
    return QString();
}

// Every character other than a letter, digit or hyphen becomes a hyphen, so "title/missing"
// becomes "issue-title-missing".
QString Anchor_Of(const QString &id)
{
    QString anchor = QStringLiteral("issue-");
    for (const QChar c : id)
        anchor += c.isLetterOrNumber() || c == u'-' ? c : u'-';
    return anchor;
}

// Uses the default locale, so counts carry that locale's digit grouping.
QString Number(qint64 value)
{
    return QLocale().toString(value);
}

QString Time(const QDateTime &time)
{
    // Times are always shown in UTC, whatever the machine's zone, and an invalid time prints as
    // empty.
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")) : QString();
}

void Write_Head(TCrawlOutputFile &out, const TCrawlSite &site)
{
    const QString title = CrawlText(TCrawlText::strSiteAuditTitle);
    // The content security policy lets only same-origin style sheets and images load, and nothing
    // else. The folder name is percent-encoded in the link because it contains spaces.
    out << "<!DOCTYPE html>\n<html lang=\"" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditLanguageCode))
        << "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self'; "
           "img-src 'self'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        << Html_Escape_Text(title) << ": " << Escaped(site.StartUrl, 300) << "</title>\n<link rel=\"stylesheet\" href=\""
        << QUrl::toPercentEncoding(QLatin1String(SITE_AUDIT_ASSETS_FOLDER)) << "/" << SITE_AUDIT_STYLE_FILE
        << "\">\n</head>\n<body>\n<header>\n<h1>" << Html_Escape_Text(title) << "</h1>\n<dl class=\"facts\">\n<dt>"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditStart)) << "</dt><dd>" << Address(site.StartUrl)
        << "</dd>\n<dt>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditStarted)) << "</dt><dd>"
        << Time(site.Started) << "</dd>\n<dt>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditFinished))
        << "</dt><dd>" << Time(site.Finished) << "</dd>\n</dl>\n";
    if (site.Interrupted)
        out << "<p class=\"note\">" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditInterrupted)) << "</p>\n";
    out << "</header>\n";
}

void Write_Contents(TCrawlOutputFile &out, const TCrawlSummary &summary)
{
    out << "<nav class=\"contents\" aria-label=\"" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditSummary))
        << "\"><ul>\n<li><a href=\"#summary\">" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditSummary))
        << "</a></li>\n";
    // Gives one contents entry per issue id; each entry points at the anchor that
    // Write_Issue_Sections gives the same id.
    for (const auto &[id, count] : summary.ById)
        out << "<li><a href=\"#" << Html_Escape_Text(Anchor_Of(id)) << "\"><span class=\"issue-id\">"
            << Escaped(id, 100) << "</span> <span class=\"count\">(" << Number(count) << ")</span></a></li>\n";
    out << "<li><a href=\"#pages\">" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditAllPages))
        << "</a></li>\n</ul></nav>\n";
}

void Write_Summary(TCrawlOutputFile &out, const TCrawlSite &site, const TCrawlSummary &summary)
{
    out << "<section id=\"summary\">\n<h2>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditSummary))
        << "</h2>\n<div class=\"figures\">\n";
    const auto figure = [&](TCrawlText label, qint64 value) {
        out << "<div class=\"figure\"><b>" << Number(value) << "</b>" << Html_Escape_Text(CrawlText(label))
            << "</div>\n";
    };
    figure(TCrawlText::strSiteAuditPagesCrawled, summary.PagesCrawled);
    figure(TCrawlText::strSiteAuditAddresses, summary.Addresses);
    figure(TCrawlText::strSiteAuditIssueCount, summary.Issues);
    out << "</div>\n<div class=\"charts\">\n";

    // The caption serves as both the visible heading and the SVG's aria-label.
    const auto chart = [&](TCrawlText caption, const QList<TChartBar> &bars) {
        out << "<figure>\n<h3>" << Html_Escape_Text(CrawlText(caption)) << "</h3>\n"
            << Svg_Bar_Chart(CrawlText(caption), bars) << "\n</figure>\n";
    };
    QList<TChartBar> byStatus;
    // Status 0 is labelled as no answer; it, and every status from 400 upward, gets the error bar
    // class.
    for (const auto &[status, count] : summary.ByStatus)
        byStatus.append({status == 0 ? CrawlText(TCrawlText::strSiteAuditNoAnswer) : QString::number(status), count,
                         status == 0 || status >= 400 ? QStringLiteral("error") : QString()});
    chart(TCrawlText::strSiteAuditByStatus, byStatus);
    QList<TChartBar> byDepth;
    for (const auto &[depth, count] : summary.ByDepth)
        byDepth.append({depth < 0 ? CrawlText(TCrawlText::strSiteAuditNotReached) : QString::number(depth), count, {}});
    // Pages never reached by links come last.
    if (!byDepth.isEmpty() && summary.ByDepth.begin()->first < 0)
        byDepth.move(0, byDepth.size() - 1);
    chart(TCrawlText::strSiteAuditByDepth, byDepth);
    QList<TChartBar> bySeverity;
    // The chart always has three rows in this fixed order, and a severity with no issues is drawn
    // as 0.
    for (const TSiteIssueSeverity severity :
         {TSiteIssueSeverity::Error, TSiteIssueSeverity::Warning, TSiteIssueSeverity::Notice}) {
        const auto at = summary.BySeverity.find(severity);
        bySeverity.append(
            {Severity_Label(severity), at == summary.BySeverity.end() ? 0 : at->second, Severity_Class(severity)});
    }
    chart(TCrawlText::strSiteAuditBySeverity, bySeverity);
    QList<TChartBar> byId;
    for (const auto &[id, count] : summary.ById) {
        // An id outside the site checks' table takes Site_Audit_Issue_Severity.
        const int order = Site_Issue_Order(id);
        const TSiteIssueSeverity severity = order >= 0 && order < TSiteCheckCount ? Site_Checks[size_t(order)].Severity
                                                                                  : Site_Audit_Issue_Severity;
        byId.append({id, count, Severity_Class(severity)});
    }
    chart(TCrawlText::strSiteAuditById, byId);
    out << "</div>\n";
    if (!site.Cuts.isEmpty()) {
        out << "<h3>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditCuts)) << "</h3>\n<ul>\n";
        // At most Site_Audit_Issue_Rows cuts are listed, with no note of the rest.
        for (qsizetype i = 0; i < site.Cuts.size() && i < Site_Audit_Issue_Rows; ++i) {
            out << "<li>";
            if (!site.Cuts[i].Url.isEmpty())
                out << Address(site.Cuts[i].Url) << ": ";
            out << Escaped(site.Cuts[i].Reason) << "</li>\n";
        }
        out << "</ul>\n";
    }
    if (summary.Issues == 0)
        out << "<p>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditNoIssues)) << "</p>\n";
    out << "</section>\n";
}

// Gives an empty cell for no items, a bare value for one item and a bulleted list for more. With
// `addresses`, each item goes through Address.
QString List_Cell(const QStringList &items, bool addresses)
{
    if (items.isEmpty())
        return QString();
    if (items.size() == 1)
        return addresses ? Address(items.first()) : Escaped(items.first());
    QString cell = QStringLiteral("<ul>");
    for (const QString &item : items)
        cell += QStringLiteral("<li>") + (addresses ? Address(item) : Escaped(item)) + QStringLiteral("</li>");
    return cell + QStringLiteral("</ul>");
}

void Write_Issue_Sections(TCrawlOutputFile &out, const QList<TSiteIssue> &issues, const TCrawlSummary &summary)
{
    // Issues come grouped by id; an id's rows are found through its first index.
    QHash<QString, QList<qsizetype>> rows;
    // Keeps the first Site_Audit_Issue_Rows indices of each id, in issue order; later rows of that
    // id are not shown.
    for (qsizetype i = 0; i < issues.size(); ++i) {
        QList<qsizetype> &list = rows[issues[i].Id];
        if (list.size() < Site_Audit_Issue_Rows)
            list.append(i);
    }
    const QString address = Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditAddress));
    const QString related = Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditRelated));
    const QString details = Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditDetails));
    // listed.first() requires every id in summary.ById to have at least one row in `issues`; the
    // section's severity is taken from that first row.
    for (const auto &[id, count] : summary.ById) {
        const QList<qsizetype> &listed = rows[id];
        const TSiteIssueSeverity severity = issues[listed.first()].Severity;
        out << "<section id=\"" << Html_Escape_Text(Anchor_Of(id)) << "\">\n<h2><span class=\"severity "
            << Severity_Class(severity) << "\">" << Html_Escape_Text(Severity_Label(severity))
            << "</span> <span class=\"issue-id\">" << Escaped(id, 100) << "</span> <span class=\"count\">("
            << Number(count) << ")</span></h2>\n<p>" << Html_Escape_Text(Issue_Explanation(id))
            << "</p>\n<div class=\"table-wrap\"><table>\n<thead><tr><th scope=\"col\">" << address
            << "</th><th scope=\"col\">" << related << "</th><th scope=\"col\">" << details
            << "</th></tr></thead>\n<tbody>\n";
        for (const qsizetype i : listed)
            out << "<tr><td>" << Address(issues[i].Url) << "</td><td>" << List_Cell(issues[i].Related, true)
                << "</td><td>" << List_Cell(issues[i].Details, false) << "</td></tr>\n";
        out << "</tbody></table></div>\n";
        // With 1,500 rows of one id, 1,000 are shown and the note reads as 1,000 of 1,500.
        if (count > listed.size())
            out << "<p class=\"note\">"
                << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditFirstRows).arg(Number(listed.size()), Number(count)))
                << "</p>\n";
        out << "</section>\n";
    }
}

void Write_Pages(TCrawlOutputFile &out, const TCrawlSite &site)
{
    out << "<section id=\"pages\">\n<h2>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditAllPages))
        << "</h2>\n<div class=\"table-wrap\"><table>\n<thead><tr><th scope=\"col\">"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditAddress)) << "</th><th scope=\"col\">"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditStatus)) << "</th><th scope=\"col\">"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditDepth)) << "</th><th scope=\"col\">"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditPageTitle)) << "</th><th scope=\"col\">"
        << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditWords)) << "</th></tr></thead>\n<tbody>\n";
    qsizetype shown = 0, pages = 0;
    // Only in-scope addresses of the Page kind count. Past Site_Audit_Page_Rows they are still
    // counted, so the note after the table can give the total.
    for (const TCrawledPage &page : site.Pages) {
        if (page.Kind != TAddressKind::Page || !page.InScope)
            continue;
        if (++pages > Site_Audit_Page_Rows)
            continue;
        ++shown;
        QString status;
        switch (page.State) {
        case TFetchState::Answered:
            // A redirected page shows its first hop's status, such as 301, not the status where
            // the redirects end.
            status = QString::number(page.Redirected() ? page.Hops.first().Status : page.Status);
            break;
        case TFetchState::Failed:
        case TFetchState::TimedOut:
            status = CrawlText(TCrawlText::strSiteAuditNoAnswer);
            break;
        case TFetchState::Blocked:
            status = QStringLiteral("robots.txt");
            break;
        // NotRequested leaves the status cell empty.
        case TFetchState::NotRequested:
            break;
        }
        out << "<tr><td>" << Address(page.Url) << "</td><td class=\"number\">" << Html_Escape_Text(status)
            << "</td><td class=\"number\">" << (page.Depth < 0 ? QString() : QString::number(page.Depth))
            << "</td><td>" << Escaped(page.Titles.value(0), 300) << "</td><td class=\"number\">"
            << (page.IsCrawledPage() ? Number(page.WordCount) : QString()) << "</td></tr>\n";
    }
    out << "</tbody></table></div>\n";
    if (pages > shown)
        out << "<p class=\"note\">"
            << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditAllPagesFirstRows).arg(Number(shown), Number(pages)))
            << "</p>\n";
    out << "</section>\n";
}

} // namespace

// mkpath makes the report folder and its assets folder in one call. The style sheet is written
// first, and a failure there returns before the page file is opened.
bool Write_Site_Audit_Report(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &folder,
                             QString &error)
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.filePath(QLatin1String(SITE_AUDIT_ASSETS_FOLDER)))) {
        error = QStringLiteral("%1: cannot make the folder").arg(dir.filePath(QLatin1String(SITE_AUDIT_ASSETS_FOLDER)));
        return false;
    }
    TCrawlOutputFile style(dir.filePath(QLatin1String(SITE_AUDIT_ASSETS_FOLDER) + u'/' + QLatin1String(SITE_AUDIT_STYLE_FILE)));
    style << Site_Audit_Css;
    if (!style.Finish(error))
        return false;

    const TCrawlSummary summary = Summarise_Crawl(site, issues);
    TCrawlOutputFile out(dir.filePath(QLatin1String(SITE_AUDIT_REPORT_FILE)));
    Write_Head(out, site);
    Write_Contents(out, summary);
    out << "<main>\n";
    Write_Summary(out, site, summary);
    Write_Issue_Sections(out, issues, summary);
    Write_Pages(out, site);
    out << "</main>\n<footer>" << Html_Escape_Text(CrawlText(TCrawlText::strSiteAuditCreatedWith))
        << "</footer>\n</body>\n</html>\n";
    // The result is that of finishing the page file, which sets `error` when it fails.
    return out.Finish(error);
}
