/*
 * Writes the crawl as three CSV files in one folder: pages.csv, then links.csv, then issues.csv.
 * Each writer emits its header constant and then one CRLF-terminated row per record. Text cells go
 * through Csv_Text_Cell, numbers are written as decimals and flags as 0 or 1. Write_Crawl_Csv
 * makes the folder and returns at the first file whose Finish fails, so the files after it are not
 * created.
 */
#include "engine/crawl/crawl_csv.h"

#include "base/text/csv_cells.h"
#include "engine/crawl/crawl_output_file.h"

#include <QDir>

namespace {

QString Text(const QString &text)
{
    return Csv_Text_Cell(text);
}

QString Number(qint64 value)
{
    return QString::number(value);
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Several values in one cell, one a line.
QString Lines(const QStringList &texts)
{
    // The list is joined before quoting, so all its values form a single cell.
    return Text(texts.join(u'\n'));
}

void Write_Pages(TCrawlOutputFile &out, const TCrawlSite &site)
{
    out << CRAWL_PAGES_CSV_HEADER << "\r\n";
    for (const TCrawledPage &page : site.Pages) {
        QStringList hops;
        for (const TRedirectHop &hop : page.Hops)
            hops.append(QStringLiteral("%1 %2").arg(hop.Status).arg(hop.Url));
        QString canonical;
        for (const TCrawlCanonical &c : page.Canonicals) {
            // Only the first canonical is written. It uses the target page's normalised address
            // when Target is a valid id, and the href as written otherwise; the cell is empty when
            // the page has none.
            canonical = site.Valid(c.Target) ? site.Pages[c.Target].Url : c.Written;
            break;
        }
        // The cell order must follow CRAWL_PAGES_CSV_HEADER column for column. A negative depth or
        // time to first byte leaves its cell empty, and the state and kind names are written
        // without Text.
        const QStringList cells{
            Text(page.Url),
            Text(page.FinalUrl),
            Number(page.Status),
            QLatin1String(Fetch_State_Name(page.State)),
            Text(page.Error),
            QLatin1String(Address_Kind_Name(page.Kind)),
            Flag(page.InScope),
            page.Depth < 0 ? QString() : Number(page.Depth),
            Text(page.ContentType),
            Number(page.Bytes),
            Flag(page.Truncated),
            page.TimeToFirstByteMs < 0 ? QString() : Number(page.TimeToFirstByteMs),
            Text(page.Titles.value(0)),
            Number(page.Titles.size()),
            Text(page.Descriptions.value(0)),
            Number(page.Descriptions.size()),
            Text(page.H1s.value(0)),
            Number(page.H1s.size()),
            Number(page.WordCount),
            Text(page.HtmlLang),
            Text(canonical),
            Flag(page.Noindex()),
            Flag(page.Nofollow()),
            Flag(page.InSitemap),
            Lines(hops),
            Number(page.Links.size()),
            Number(page.Images.size()),
        };
        out << cells.join(u',') << "\r\n";
    }
}

void Write_Links(TCrawlOutputFile &out, const TCrawlSite &site)
{
    out << CRAWL_LINKS_CSV_HEADER << "\r\n";
    for (const TCrawledPage &page : site.Pages) {
        // Links are listed only for crawled pages, so the links of other addresses never appear.
        if (!page.IsCrawledPage())
            continue;
        const QString source = Text(page.Url);
        for (const TCrawlLink &link : page.Links) {
            // Links whose Target is not a valid page id get no row.
            if (!site.Valid(link.Target))
                continue;
            const TCrawledPage &target = site.Pages[link.Target];
            // A link counts as followed only if it is internal and neither the link nor its page
            // is nofollow.
            const bool followed = link.Internal && !link.Nofollow && !page.Nofollow();
            // The columns follow CRAWL_LINKS_CSV_HEADER. The status cell is filled only when the
            // target was answered and is empty otherwise.
            out << source << "," << Text(target.Url) << "," << Text(link.Anchor) << "," << Text(link.Rel) << ","
                << Text(link.Frame) << "," << Flag(link.Internal) << "," << Flag(link.Nofollow) << ","
                << Flag(followed) << "," << (target.State == TFetchState::Answered ? Number(target.Status) : QString())
                << "\r\n";
        }
    }
}

void Write_Issues(TCrawlOutputFile &out, const QList<TSiteIssue> &issues)
{
    out << CRAWL_ISSUES_CSV_HEADER << "\r\n";
    for (const TSiteIssue &issue : issues)
        out << Text(issue.Id) << "," << Site_Issue_Severity_Name(issue.Severity) << "," << Text(issue.Url) << ","
            << Lines(issue.Related) << "," << Lines(issue.Details) << "\r\n";
}

} // namespace

bool Write_Crawl_Csv(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &folder, QString &error)
{
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1: cannot make the folder").arg(folder);
        return false;
    }
    const QDir dir(folder);
    TCrawlOutputFile pages(dir.filePath(QStringLiteral("pages.csv")));
    Write_Pages(pages, site);
    // On failure, `error` has already been set by Finish.
    if (!pages.Finish(error))
        return false;
    TCrawlOutputFile links(dir.filePath(QStringLiteral("links.csv")));
    Write_Links(links, site);
    if (!links.Finish(error))
        return false;
    TCrawlOutputFile issuesFile(dir.filePath(QStringLiteral("issues.csv")));
    Write_Issues(issuesFile, issues);
    return issuesFile.Finish(error);
}
