#pragma once
// A small hand-made crawled site for the checks' and writers' tests: a start
// page and two pages linking each other, every part set so that the site as
// built has no issue at all. Each test plants its faults on top.
#include "engine/crawl/crawl_site.h"
#include "engine/crawl/visible_text_print.h"

#include <QRandomGenerator>
#include <QTimeZone>

inline constexpr char Fixture_Host[] = "https://example.test";

inline QString Fixture_Url(const QString &path)
{
    return QLatin1String(Fixture_Host) + path;
}

// A 200 HTML page in scope with a title, description, h1, language and
// enough unique text.
inline TCrawledPage Fixture_Page(const QString &path)
{
    TCrawledPage page;
    page.Url = page.FinalUrl = Fixture_Url(path);
    page.Kind = TAddressKind::Page;
    page.InScope = true;
    page.State = TFetchState::Answered;
    page.Status = 200;
    page.ContentType = QStringLiteral("text/html");
    page.Bytes = 6000;
    page.TimeToFirstByteMs = 80;
    page.Depth = 1;
    page.Titles = {QStringLiteral("Title of %1").arg(path)};
    page.Descriptions = {QStringLiteral("Description of %1").arg(path)};
    page.H1s = {QStringLiteral("Heading of %1").arg(path)};
    page.HeadingLevels = {1, 2, 3, 2};
    page.HtmlLang = QStringLiteral("en");
    page.WordCount = 300;
    page.ContentFingerprint = qHash(path, 7) | 1;
    return page;
}

// An address that is no page of its own (a resource, an external link, an
// address that answered an error or a redirect).
inline TCrawledPage Fixture_Address(const QString &url, int status, TAddressKind kind = TAddressKind::Page,
                                    bool inScope = true)
{
    TCrawledPage page;
    page.Url = page.FinalUrl = url;
    page.Kind = kind;
    page.InScope = inScope;
    page.State = TFetchState::Answered;
    page.Status = status;
    page.ContentType = QStringLiteral("text/html");
    return page;
}

inline TAddressId Add_Page(TCrawlSite &site, TCrawledPage page)
{
    site.Pages.append(std::move(page));
    return TAddressId(site.Pages.size() - 1);
}

inline void Add_Link(TCrawlSite &site, TAddressId from, TAddressId to, const QString &anchor = QStringLiteral("more"),
                     bool nofollow = false)
{
    TCrawlLink link;
    link.Target = to;
    link.Anchor = anchor;
    link.Internal = site.Pages[to].InScope;
    link.Nofollow = nofollow;
    link.Rel = nofollow ? QStringLiteral("nofollow") : QString();
    site.Pages[from].Links.append(link);
}

// The start "/" (id 0) linking "/b" (1) and "/c" (2), which link back.
inline TCrawlSite Fixture_Site()
{
    TCrawlSite site;
    site.StartUrl = site.ScopeUrl = Fixture_Url(QStringLiteral("/"));
    site.Started = QDateTime(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc());
    site.Finished = site.Started.addSecs(90);
    TCrawledPage start = Fixture_Page(QStringLiteral("/"));
    start.Depth = 0;
    Add_Page(site, start);
    Add_Page(site, Fixture_Page(QStringLiteral("/b")));
    Add_Page(site, Fixture_Page(QStringLiteral("/c")));
    Add_Link(site, 0, 1);
    Add_Link(site, 0, 2);
    Add_Link(site, 1, 0);
    Add_Link(site, 2, 0);
    return site;
}

// `words` words drawn from a vocabulary large enough that shingles rarely repeat.
inline QStringList Random_Words(int words, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList list;
    for (int i = 0; i < words; ++i)
        list.append(QStringLiteral("w%1").arg(random.bounded(1000000)));
    return list;
}

inline void Set_Text(TCrawledPage &page, const QStringList &words)
{
    const TVisibleTextPrint print = Visible_Text_Print(words.join(u' '));
    page.WordCount = print.Words;
    page.ContentFingerprint = print.Fingerprint;
    page.NearDuplicateSignature = print.Signature;
}
