// One page's own parts: title, description, h1 and heading order, language,
// noindex, thin text, click depth and the shape of its address.
#include "engine/crawl/site_check_context.h"

#include "engine/audits/language_tags.h"

namespace {

// Fewer than 100 words is thin, so exactly 100 is not.
constexpr int ThinWords = 100;
// A page must be more than 5 clicks deep to be reported.
constexpr int DeepestClick = 5;
// Skips beyond this many are counted but not listed.
constexpr int HeadingSkipsListed = 20;

// The path of an absolute address as written: from the first "/" after the
// authority up to the query or fragment.
QStringView Path_Of(const QString &url)
{
    qsizetype start = url.indexOf(u"://");
    // Without "://" the scan starts at 0, so the path begins at the first "/", "?" or "#".
    start = start < 0 ? 0 : start + 3;
    qsizetype end = start;
    while (end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#')
        ++end;
    const qsizetype pathStart = end;
    while (end < url.size() && url[end] != u'?' && url[end] != u'#')
        ++end;
    // The view points into url's own storage, so url must outlive it. Check_Address keeps a
    // reference to the page's Url.
    return QStringView(url).sliced(pathStart, end - pathStart);
}

// Upper-case letters other than the hex digits of percent-encodings.
bool Has_Upper_Case(QStringView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u'%') {
            // Together with the loop's ++i, this steps past both characters after "%". So
            // "/%C3%A9" is not flagged, while "/About" is.
            i += 2;
            continue;
        }
        if (path[i].isUpper())
            return true;
    }
    return false;
}

void Check_Address(TSiteCheckContext &context, TAddressId id)
{
    const QString &url = context.Site.Pages[id].Url;
    const QStringView path = Path_Of(url);
    if (path.contains(u'_'))
        context.Add(TSiteCheck::UrlUnderscore, id);
    if (Has_Upper_Case(path))
        context.Add(TSiteCheck::UrlUppercase, id);
    // Both a raw space and an encoded "%20" count.
    if (path.contains(u' ') || path.contains(u"%20"))
        context.Add(TSiteCheck::UrlSpace, id);
    // The path alone is searched, so the "//" after the scheme is never counted.
    if (path.contains(u"//"))
        context.Add(TSiteCheck::UrlMultipleSlashes, id);
}

// "h2 then h4" for each step down that skips a level.
QStringList Heading_Skips(const QList<quint8> &levels)
{
    QStringList skips;
    qsizetype count = 0;
    for (qsizetype i = 1; i < levels.size(); ++i) {
        // Only a step down by more than one level is a skip, and going up by any amount is
        // allowed. For example, levels 1, 2, 4, 2, 5 give "h2 then h4" and "h2 then h5".
        if (levels[i] <= levels[i - 1] + 1)
            continue;
        // The count keeps rising past the limit, so with 23 skips, 20 are listed and 3 are passed
        // to Note_Left_Out.
        if (++count <= HeadingSkipsListed)
            skips.append(QStringLiteral("h%1 then h%2").arg(levels[i - 1]).arg(levels[i]));
    }
    Note_Left_Out(skips, count - HeadingSkipsListed);
    return skips;
}

QStringList Quoted(const QStringList &texts)
{
    QStringList quoted;
    // Each text is put in double quotes and cut to 300 characters.
    for (const QString &text : texts)
        quoted.append(u'"' + text.left(300) + u'"'); // a hostile page may have megabytes of title
    return quoted;
}

} // namespace

void Check_Head(TSiteCheckContext &context)
{
    const TCrawlSite &site = context.Site;
    for (TAddressId id = 0; id < TAddressId(site.Pages.size()); ++id) {
        const TCrawledPage &page = site.Pages[id];
        if (!page.IsCrawledPage())
            continue;
        // The first <title> and meta description are the ones that count.
        if (page.Titles.isEmpty() || page.Titles.first().trimmed().isEmpty())
            context.Add(TSiteCheck::TitleMissing, id);
        if (page.Titles.size() > 1)
            context.Add(TSiteCheck::TitleMultiple, id, {}, Quoted(page.Titles.mid(0, Site_Issue_Related_Limit)));
        if (page.Descriptions.isEmpty() || page.Descriptions.first().trimmed().isEmpty())
            context.Add(TSiteCheck::DescriptionMissing, id);
        if (page.Descriptions.size() > 1)
            context.Add(TSiteCheck::DescriptionMultiple, id, {},
                        Quoted(page.Descriptions.mid(0, Site_Issue_Related_Limit)));
        // all_of is true on an empty list, so a page without any h1 and one with only blank h1s
        // are both reported as missing.
        if (std::all_of(page.H1s.begin(), page.H1s.end(), [](const QString &h1) { return h1.trimmed().isEmpty(); }))
            context.Add(TSiteCheck::H1Missing, id);
        if (page.H1s.size() > 1)
            context.Add(TSiteCheck::H1Multiple, id, {}, Quoted(page.H1s.mid(0, Site_Issue_Related_Limit)));
        if (const QStringList skips = Heading_Skips(page.HeadingLevels); !skips.isEmpty())
            context.Add(TSiteCheck::HeadingOrder, id, {}, skips);
        if (page.WordCount < ThinWords)
            context.Add(TSiteCheck::ContentThin, id, {}, {QStringLiteral("%1 words").arg(page.WordCount)});
        if (page.Noindex()) {
            QStringList where;
            if (page.MetaNoindex)
                where.append(QStringLiteral("robots meta: noindex"));
            if (page.HeaderNoindex)
                where.append(QStringLiteral("X-Robots-Tag: noindex"));
            context.Add(TSiteCheck::Noindex, id, {}, where);
        }
        // Here "x-default" is rejected by its own test before Is_Valid_Hreflang is asked. The
        // value quoted back is cut to 100 characters.
        const QString lang = page.HtmlLang.trimmed();
        if (lang.isEmpty())
            context.Add(TSiteCheck::LangMissing, id);
        else if (lang.compare(u"x-default", Qt::CaseInsensitive) == 0 || !Is_Valid_Hreflang(lang))
            context.Add(TSiteCheck::LangInvalid, id, {}, {QStringLiteral("lang=\"%1\"").arg(lang.left(100))});
        if (page.Depth > DeepestClick)
            context.Add(TSiteCheck::Depth, id, {}, {QStringLiteral("%1 clicks from the start").arg(page.Depth)});
        // The address checks look only at the path of the page's Url, not at its host or query.
        Check_Address(context, id);
    }
}
