/*
 * Serialises a crawl as one JSON document, appending bytes to a TCrawlOutputFile rather than
 * building a document tree. Write_Crawl_Json writes the start address, times and options, each
 * page through Write_Page, then the issues, sitemaps, cut addresses and a summary from
 * Summarise_Crawl. The result of Finish is the function's result. Strings pass through
 * Json_String, while enum names are placed between literal quotes without escaping. Write_Page
 * adds redirect details only for redirected or looping pages, and content fields only for HTML
 * pages that were answered without a redirect.
 */
#include "engine/crawl/crawl_json.h"

#include "engine/crawl/crawl_output_file.h"
#include "engine/crawl/crawl_summary.h"

namespace {

QByteArray Bool(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray Number(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray Strings(const QStringList &texts)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        out += Json_String(texts[i]);
    }
    return out + ']';
}

QByteArray Time(const QDateTime &time)
{
    // An invalid time is written as null, and a valid one as an ISO 8601 string in UTC.
    return time.isValid() ? Json_String(time.toUTC().toString(Qt::ISODate)) : QByteArrayLiteral("null");
}

QByteArray Target_Url(const TCrawlSite &site, TAddressId id, const QString &fallback)
{
    // Every caller here passes an empty fallback, so an invalid id is written as "".
    return Json_String(site.Valid(id) ? site.Pages[id].Url : fallback);
}

void Write_Page(TCrawlOutputFile &out, const TCrawlSite &site, const TCrawledPage &page)
{
    // A negative depth becomes null, and a page without titles gets the empty string as its title.
    QByteArray json = "{\"url\":" + Json_String(page.Url) + ",\"finalUrl\":" + Json_String(page.FinalUrl)
        + ",\"status\":" + Number(page.Status) + ",\"depth\":" + (page.Depth < 0 ? "null" : Number(page.Depth))
        + ",\"title\":" + Json_String(page.Titles.isEmpty() ? QString() : page.Titles.first())
        + ",\"kind\":\"" + Address_Kind_Name(page.Kind) + "\",\"inScope\":" + Bool(page.InScope) + ",\"state\":\""
        + Fetch_State_Name(page.State) + '"';
    if (!page.Error.isEmpty())
        json += ",\"error\":" + Json_String(page.Error);
    if (page.Redirected() || page.RedirectLoop) {
        // The hops are listed in their stored order, each as an object with url and status.
        json += ",\"redirects\":[";
        for (qsizetype i = 0; i < page.Hops.size(); ++i)
            json += QByteArray(i ? "," : "") + "{\"url\":" + Json_String(page.Hops[i].Url) + ",\"status\":"
                + Number(page.Hops[i].Status) + '}';
        json += "],\"redirectLoop\":" + Bool(page.RedirectLoop);
    }
    json += ",\"contentType\":" + Json_String(page.ContentType) + ",\"bytes\":" + Number(page.Bytes)
        + ",\"truncated\":" + Bool(page.Truncated) + ",\"timeToFirstByteMs\":"
        + (page.TimeToFirstByteMs < 0 ? "null" : Number(page.TimeToFirstByteMs))
        + ",\"inSitemap\":" + Bool(page.InSitemap);
    // Content fields are written only for answered HTML pages that were not redirected; every
    // other page ends after inSitemap.
    if (page.IsHtml() && page.State == TFetchState::Answered && !page.Redirected()) {
        json += ",\"titles\":" + Strings(page.Titles) + ",\"descriptions\":" + Strings(page.Descriptions)
            + ",\"h1\":" + Strings(page.H1s) + ",\"headings\":[";
        for (qsizetype i = 0; i < page.HeadingLevels.size(); ++i)
            json += QByteArray(i ? "," : "") + Number(page.HeadingLevels[i]);
        json += "],\"canonicals\":[";
        for (qsizetype i = 0; i < page.Canonicals.size(); ++i) {
            const TCrawlCanonical &c = page.Canonicals[i];
            json += QByteArray(i ? "," : "") + "{\"href\":" + Json_String(c.Written) + ",\"url\":"
                + Target_Url(site, c.Target, QString()) + ",\"relative\":" + Bool(c.Relative) + ",\"source\":\""
                + (c.FromHeader ? "header" : "html") + "\"}";
        }
        json += "],\"hreflang\":[";
        for (qsizetype i = 0; i < page.Alternates.size(); ++i) {
            const TCrawlAlternate &a = page.Alternates[i];
            json += QByteArray(i ? "," : "") + "{\"lang\":" + Json_String(a.Hreflang) + ",\"href\":"
                + Json_String(a.Written) + ",\"url\":" + Target_Url(site, a.Target, QString()) + '}';
        }
        json += "],\"noindex\":" + Bool(page.Noindex()) + ",\"nofollow\":" + Bool(page.Nofollow())
            + ",\"lang\":" + Json_String(page.HtmlLang) + ",\"words\":" + Number(page.WordCount)
            + ",\"links\":" + Number(page.Links.size()) + ",\"images\":" + Number(page.Images.size())
            + ",\"imagesWithoutAlt\":"
            + Number(std::count_if(page.Images.begin(), page.Images.end(),
                                   [](const TCrawlImage &image) { return !image.AltPresent; }));
        // When audits were measured, there is one key per audit id from 0 to TAuditIdCount - 1,
        // mapping its name to its verdict name, followed by readability.
        if (page.Audits.Measured) {
            json += ",\"audits\":{";
            for (int check = 0; check < TAuditIdCount; ++check)
                json += QByteArray(check ? "," : "") + '"' + Audit_Id_Name(TAuditId(check)) + "\":\""
                    + Audit_Verdict_Name(page.Audits.Results[size_t(check)].Verdict) + '"';
            json += QByteArray("},\"readability\":\"") + Audit_Verdict_Name(page.Audits.Readability.Verdict) + '"';
        }
    }
    // Only the closing brace is added here; the caller writes the separators between pages.
    out << json << "}";
}

void Write_Summary(TCrawlOutputFile &out, const TCrawlSummary &summary)
{
    QByteArray json = "{\"addresses\":" + Number(summary.Addresses) + ",\"pagesCrawled\":"
        + Number(summary.PagesCrawled) + ",\"issues\":" + Number(summary.Issues) + ",\"byStatus\":{";
    bool first = true;
    for (const auto &[status, count] : summary.ByStatus) {
        // Status 0 is keyed "none", and the keys are strings because JSON object keys must be:
        // e.g. {"200":5,"none":1}.
        json += QByteArray(first ? "" : ",") + '"' + (status == 0 ? QByteArray("none") : Number(status)) + "\":"
            + Number(count);
        first = false;
    }
    json += "},\"byDepth\":{";
    first = true;
    for (const auto &[depth, count] : summary.ByDepth) {
        // A negative depth is keyed "none".
        json += QByteArray(first ? "" : ",") + '"' + (depth < 0 ? QByteArray("none") : Number(depth)) + "\":"
            + Number(count);
        first = false;
    }
    json += "},\"bySeverity\":{";
    // All three severities appear, with 0 when the map has none. Error comes first, which is why
    // only it gets no leading comma.
    for (const TSiteIssueSeverity severity :
         {TSiteIssueSeverity::Error, TSiteIssueSeverity::Warning, TSiteIssueSeverity::Notice}) {
        const auto at = summary.BySeverity.find(severity);
        json += QByteArray(severity == TSiteIssueSeverity::Error ? "" : ",") + '"'
            + Site_Issue_Severity_Name(severity) + "\":" + Number(at == summary.BySeverity.end() ? 0 : at->second);
    }
    json += "},\"byId\":{";
    for (qsizetype i = 0; i < summary.ById.size(); ++i)
        json += QByteArray(i ? "," : "") + Json_String(summary.ById[i].first) + ':' + Number(summary.ById[i].second);
    // The two braces close byId and then the summary object.
    out << json << "}}";
}

} // namespace

QByteArray Json_String(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    static const char hex[] = "0123456789abcdef";
    // plainFrom starts the current run of characters that need no escape; each run is converted in
    // one toUtf8 call. Surrogates never need escaping, so a surrogate pair always stays inside one
    // run and is encoded whole.
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom)
            out += text.sliced(plainFrom, upTo - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Control characters, the quote and the backslash must be escaped;
        // U+2028 and U+2029 are, so that the text is safe inside a script too.
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != 0x2028 && c != 0x2029)
            continue;
        flushPlain(i);
        // The escaped character is excluded from the next plain run.
        plainFrom = i + 1;
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            out += "\\u";
            out += hex[(c >> 12) & 15];
            out += hex[(c >> 8) & 15];
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
        }
    }
    flushPlain(text.size());
    return out + '"';
}

bool Write_Crawl_Json(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &file, QString &error)
{
    TCrawlOutputFile out(file);
    const TCrawlOptions &o = site.Options;
    out << "{\"start\":" << Json_String(site.StartUrl) << ",\"started\":" << Time(site.Started)
        << ",\"finished\":" << Time(site.Finished) << ",\"interrupted\":" << Bool(site.Interrupted)
        << ",\"options\":{\"maxPages\":" << Number(o.MaxPages)
        << ",\"maxDepth\":" << (o.MaxDepth < 0 ? QByteArray("null") : Number(o.MaxDepth)) << ",\"scope\":\""
        << Crawl_Scope_Name(o.Scope) << "\",\"concurrency\":" << Number(o.Concurrency) << ",\"delayMs\":"
        << Number(o.DelayMs) << ",\"timeoutS\":" << Number(o.TimeoutS) << ",\"maxPageBytes\":"
        << Number(o.MaxPageBytes) << ",\"ignoreRobots\":" << Bool(o.IgnoreRobots)
        << ",\"checkExternal\":" << Bool(o.CheckExternal) << "},\n\"pages\":[\n";
    for (qsizetype i = 0; i < site.Pages.size(); ++i) {
        // Pages are separated by ",\n", so each page sits on its own line.
        if (i)
            out << ",\n";
        Write_Page(out, site, site.Pages[i]);
    }
    out << "],\n\"issues\":[\n";
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const TSiteIssue &issue = issues[i];
        out << (i ? ",\n" : "") << "{\"id\":" << Json_String(issue.Id) << ",\"severity\":\""
            << Site_Issue_Severity_Name(issue.Severity) << "\",\"url\":" << Json_String(issue.Url)
            << ",\"related\":" << Strings(issue.Related) << ",\"details\":" << Strings(issue.Details) << "}";
    }
    out << "],\n\"sitemaps\":[";
    for (qsizetype i = 0; i < site.Sitemaps.size(); ++i) {
        const TSitemapFile &sitemap = site.Sitemaps[i];
        out << (i ? "," : "") << "{\"url\":" << Json_String(sitemap.Url) << ",\"status\":" << Number(sitemap.Status)
            << ",\"entries\":" << Number(sitemap.Entries);
        if (!sitemap.Error.isEmpty())
            out << ",\"error\":" << Json_String(sitemap.Error);
        out << "}";
    }
    out << "],\n\"cut\":[";
    for (qsizetype i = 0; i < site.Cuts.size(); ++i)
        out << (i ? "," : "") << "{\"url\":" << Json_String(site.Cuts[i].Url) << ",\"reason\":"
            << Json_String(site.Cuts[i].Reason) << "}";
    out << "],\n\"summary\":";
    // The summary is computed here from the site and the issues, after everything else has been
    // written.
    Write_Summary(out, Summarise_Crawl(site, issues));
    out << "}\n";
    // Write failures during the calls above are recorded in the file object and surface here.
    return out.Finish(error);
}
