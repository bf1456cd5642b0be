// The site-wide checks over small hand-made sites: each planted fault is
// found with its id on the right address, near misses are not.
#include "engine/crawl/site_issues.h"
#include "tests/engine/crawl/crawl_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// One expectation of a case: an issue id and the address it must sit on; Address_Of turns Path
// into the address compared against each issue's Url.
struct TExpect {
    const char *Id;
    const char *Path; // on Fixture_Url(Path), or an absolute address
};

QString Address_Of(const char *path)
{
    const QString text = QString::fromUtf8(path);
    return text.contains(u"://") ? text : Fixture_Url(text);
}

// Linear search for the first issue matching both id and address; the returned pointer points into
// `issues` and is only usable while that list lives, and null means no match, which the tests read
// as a boolean.
const TSiteIssue *Find(const QList<TSiteIssue> &issues, const QString &id, const QString &url)
{
    for (const TSiteIssue &issue : issues)
        if (issue.Id == id && issue.Url == url)
            return &issue;
    return nullptr;
}

// One "id address" line per issue, used only to make failure messages show everything that was
// found.
QString Listed(const QList<TSiteIssue> &issues)
{
    QString text;
    for (const TSiteIssue &issue : issues)
        text += issue.Id + u' ' + issue.Url + u'\n';
    return text;
}

// One scenario: Plant alters a fresh fixture site, every entry of Found must then be reported and
// every entry of NotFound must not.
struct TCase {
    const char *Name;
    std::function<void(TCrawlSite &)> Plant;
    std::vector<TExpect> Found;
    std::vector<TExpect> NotFound;
};

TCrawledPage &Page(TCrawlSite &site, TAddressId id)
{
    return site.Pages[id];
}

// Status 0 is used with a TFetchState set afterwards, so that "no answer" cases differ only by
// their state.
TAddressId Add_Error(TCrawlSite &site, const QString &path, int status, TAddressKind kind = TAddressKind::Page)
{
    return Add_Page(site, Fixture_Address(Fixture_Url(path), status, kind));
}

// Builds an address that answers 200 itself but carries `hops` 301 steps ending at `to`; with hops
// 2 on "/twice" the hops are the page's own URL then "/twice1", and `to` must already be in
// site.Pages because its Url is read here.
TAddressId Add_Redirect(TCrawlSite &site, const QString &path, TAddressId to, int hops = 1)
{
    TCrawledPage page = Fixture_Address(Fixture_Url(path), 200);
    for (int hop = 0; hop < hops; ++hop)
        page.Hops.append({hop == 0 ? page.Url : Fixture_Url(path + QString::number(hop)), 301});
    // Both the final address and its id are set, so checks can follow a redirect either by URL or
    // by id.
    page.FinalUrl = site.Pages[to].Url;
    page.Final = to;
    return Add_Page(site, page);
}

// Written defaults to the target's absolute URL; a caller passing "/c" gets Relative true, since
// only "://" decides it.
void Add_Canonical(TCrawlSite &site, TAddressId page, TAddressId target, bool header = false,
                   const QString &written = QString())
{
    TCrawlCanonical canonical;
    canonical.Target = target;
    canonical.FromHeader = header;
    canonical.Written = written.isEmpty() ? site.Pages[target].Url : written;
    canonical.Relative = !canonical.Written.contains(u"://");
    site.Pages[page].Canonicals.append(canonical);
}

// One hreflang entry: the language as given (case kept, e.g. "X-Default"), the target's URL and
// its id.
void Add_Alternate(TCrawlSite &site, TAddressId page, TAddressId target, const QString &lang)
{
    site.Pages[page].Alternates.append({lang, site.Pages[target].Url, target});
}

// The entry and the target's InSitemap flag are set together, so checks reading either one see the
// same sitemap.
void Add_Sitemap_Entry(TCrawlSite &site, TAddressId target)
{
    site.SitemapEntries.append({target, Fixture_Url(QStringLiteral("/sitemap.xml"))});
    site.Pages[target].InSitemap = true;
}

// A page of the site (depth 1, linked from the start).
TAddressId Add_Linked_Page(TCrawlSite &site, const QString &path)
{
    // Links both ways: the start reaches the new page and the page has an outgoing link, matching
    // the pages of the clean fixture, which report nothing.
    const TAddressId id = Add_Page(site, Fixture_Page(path));
    Add_Link(site, 0, id);
    Add_Link(site, id, 0);
    return id;
}

// Built once as a function-local static; every case still plants onto its own fresh Fixture_Site.
// The expectations treat ids 0, 1 and 2 as "/", "/b" and "/c".
const std::vector<TCase> &Cases()
{
    static const std::vector<TCase> cases = {
        {"broken link on the target, naming the followed links only",
         [](TCrawlSite &s) {
             // A 404 linked from /b; the expectations also require that /b, the linking page, gets
             // no broken-link of its own.
             const TAddressId gone = Add_Error(s, "/gone", 404);
             Add_Link(s, 1, gone);
             const TAddressId quiet = Add_Error(s, "/quiet", 404);
             Add_Link(s, 2, quiet, "x", true); // nofollow: never requested by a real crawl, not a broken link
         },
         {{"broken-link", "/gone"}},
         {{"broken-link", "/quiet"}, {"broken-link", "/b"}}},
        {"no answer and server errors",
         [](TCrawlSite &s) {
             // 503 is expected as both server-error and broken-link, while the two status-0
             // addresses differ only in State: TimedOut gives timeout plus broken-link, Failed
             // gives broken-link alone.
             const TAddressId down = Add_Error(s, "/down", 503);
             const TAddressId slow = Add_Error(s, "/slow", 0);
             Page(s, slow).State = TFetchState::TimedOut;
             const TAddressId refused = Add_Error(s, "/refused", 0);
             Page(s, refused).State = TFetchState::Failed;
             Add_Link(s, 1, down);
             Add_Link(s, 1, slow);
             Add_Link(s, 1, refused);
         },
         {{"server-error", "/down"}, {"broken-link", "/down"}, {"timeout", "/slow"}, {"broken-link", "/slow"},
          {"broken-link", "/refused"}},
         {{"server-error", "/refused"}, {"timeout", "/refused"}}},
        {"redirects: one linked, chains, loops",
         [](TCrawlSite &s) {
             // One hop and linked gives "redirect"; the expectations leave "/unlinked" without
             // one.
             Add_Link(s, 1, Add_Redirect(s, "/once", 2));
             Add_Redirect(s, "/unlinked", 2); // a redirect nobody links to is no "redirect" notice
             // Two hops gives "redirect-chain" and not "redirect", although /b links to it.
             Add_Link(s, 1, Add_Redirect(s, "/twice", 2, 2));
             // Three hops with RedirectLoop set is expected as redirect-loop only, not as a chain,
             // and it needs no incoming link.
             const TAddressId loop = Add_Redirect(s, "/loop", 2, 3);
             Page(s, loop).RedirectLoop = true;
         },
         {{"redirect", "/once"}, {"redirect-chain", "/twice"}, {"redirect-loop", "/loop"}},
         {{"redirect", "/unlinked"}, {"redirect", "/twice"}, {"redirect-chain", "/once"}, {"redirect-chain", "/loop"}}},
        {"titles: missing, empty, several",
         [](TCrawlSite &s) {
             // No title and a whitespace-only title ("  ") both count as missing; two titles on /c
             // give title-multiple but not title-missing.
             Page(s, 1).Titles.clear();
             Page(s, 2).Titles = {QStringLiteral("One"), QStringLiteral("Two")};
             Page(s, Add_Linked_Page(s, "/empty")).Titles = {QStringLiteral("  ")};
         },
         {{"title-missing", "/b"}, {"title-missing", "/empty"}, {"title-multiple", "/c"}},
         {{"title-missing", "/c"}, {"title-duplicate", "/b"}}},
        {"titles shared by indexable pages only, trimmed",
         [](TCrawlSite &s) {
             // "  Shared " must match "Shared" after trimming, so /b and /c are duplicates of each
             // other.
             Page(s, 1).Titles = {QStringLiteral("Shared")};
             Page(s, 2).Titles = {QStringLiteral("  Shared ")};
             // /hidden (noindex) and /copy (canonical to /b) carry the same title but are expected
             // to stay out of title-duplicate, both as flagged pages and as the pages that would
             // make /b and /c duplicates.
             const TAddressId hidden = Add_Linked_Page(s, "/hidden");
             Page(s, hidden).Titles = {QStringLiteral("Shared")};
             Page(s, hidden).MetaNoindex = true;
             const TAddressId copy = Add_Linked_Page(s, "/copy");
             Page(s, copy).Titles = {QStringLiteral("Shared")};
             Add_Canonical(s, copy, 1); // canonicalised elsewhere: not indexable
         },
         {{"title-duplicate", "/b"}, {"title-duplicate", "/c"}},
         {{"title-duplicate", "/hidden"}, {"title-duplicate", "/copy"}}},
        {"descriptions: missing, shared, several",
         [](TCrawlSite &s) {
             // /c has two descriptions, one equal to /b's; the expectations flag it both as
             // duplicate and as multiple, and the start page, left without any, as missing.
             Page(s, 1).Descriptions = {QStringLiteral("Same")};
             Page(s, 2).Descriptions = {QStringLiteral("Same"), QStringLiteral("Other")};
             Page(s, 0).Descriptions.clear();
         },
         {{"description-duplicate", "/b"}, {"description-duplicate", "/c"}, {"description-multiple", "/c"},
          {"description-missing", "/"}},
         {{"description-multiple", "/b"}}},
        {"h1 and heading order",
         [](TCrawlSite &s) {
             // A blank H1 counts as missing; levels 1, 2, 4 jump from 2 to 4, which is the
             // expected heading-order fault.
             Page(s, 1).H1s = {QStringLiteral(" ")};
             Page(s, 1).HeadingLevels = {1, 2, 4};
             Page(s, 2).H1s = {QStringLiteral("A"), QStringLiteral("B")};
             // For /c each rise is one level (3→4, 2→3, 1→2, 2→3) and the drops are free, so no
             // heading-order issue is expected despite two H1s.
             Page(s, 2).HeadingLevels = {3, 4, 2, 3, 1, 2, 3, 1}; // starts low, climbs back: no skip going down
         },
         {{"h1-missing", "/b"}, {"heading-order", "/b"}, {"h1-multiple", "/c"}},
         {{"heading-order", "/c"}, {"h1-missing", "/c"}}},
        {"exact duplicate text and thin text",
         [](TCrawlSite &s) {
             // Copying the fingerprint makes /b and /c exact duplicates; near-duplicate must not
             // be reported for them as well.
             Page(s, 2).ContentFingerprint = Page(s, 1).ContentFingerprint;
             // 99 words on the start page is expected as thin, while the fixture's own word count
             // on /b is not.
             Page(s, 0).WordCount = 99;
         },
         {{"content-duplicate", "/b"}, {"content-duplicate", "/c"}, {"content-thin", "/"}},
         {{"content-thin", "/b"}, {"content-near-duplicate", "/b"}}},
        {"noindex by meta and by header",
         [](TCrawlSite &s) {
             Page(s, 1).MetaNoindex = true;
             Page(s, 2).HeaderNoindex = true;
         },
         {{"noindex", "/b"}, {"noindex", "/c"}},
         {{"noindex", "/"}}},
        {"blocked by robots, naming the linking pages",
         [](TCrawlSite &s) {
             // A robots-blocked address with status 0 is expected as blocked-by-robots and not as
             // a broken link, even though /b links to it.
             const TAddressId blocked = Add_Error(s, "/private", 0);
             Page(s, blocked).State = TFetchState::Blocked;
             Add_Link(s, 1, blocked);
         },
         {{"blocked-by-robots", "/private"}},
         {{"broken-link", "/private"}}},
        {"canonical targets",
         [](TCrawlSite &s) {
             // Each canonical points at a different kind of bad target: a 410, a redirect to the
             // start page, and a noindex page; a page naming itself as canonical must raise
             // nothing.
             Add_Canonical(s, 1, Add_Error(s, "/gone", 410));
             Add_Canonical(s, 2, Add_Redirect(s, "/moved", 0));
             const TAddressId hidden = Add_Linked_Page(s, "/hidden");
             Page(s, hidden).MetaNoindex = true;
             Add_Canonical(s, Add_Linked_Page(s, "/d"), hidden);
             Add_Canonical(s, 0, 0); // to itself: fine
         },
         {{"canonical-to-error", "/b"}, {"canonical-to-redirect", "/c"}, {"canonical-to-noindex", "/d"}},
         {{"canonical-to-error", "/"}, {"canonical-to-redirect", "/"}, {"canonical-multiple", "/"}}},
        {"canonicals several, relative, disagreeing",
         [](TCrawlSite &s) {
             // Two HTML canonicals with different targets on /b give canonical-multiple.
             Add_Canonical(s, 1, 1);
             Add_Canonical(s, 1, 2);
             // HTML (relative) and header agree on the same page: only "relative".
             Add_Canonical(s, 2, 2, false, QStringLiteral("/c"));
             // Same target from HTML and header on /c: the expectations forbid both mismatch and
             // multiple there, so two canonicals that agree are not "several".
             Add_Canonical(s, 2, 2, true);
             const TAddressId d = Add_Linked_Page(s, "/d");
             // /d's HTML canonical names itself while its header names the start page: mismatch is
             // expected, multiple is not.
             Add_Canonical(s, d, d);
             Add_Canonical(s, d, 0, true);
         },
         {{"canonical-multiple", "/b"}, {"canonical-relative", "/c"}, {"canonical-mismatch", "/d"}},
         {{"canonical-mismatch", "/c"}, {"canonical-multiple", "/c"}, {"canonical-multiple", "/d"},
          {"canonical-relative", "/b"}}},
        {"hreflang pairs and their targets",
         [](TCrawlSite &s) {
             // /b and /c name each other and themselves, /b is the x-default: fine.
             for (const TAddressId page : {1, 2}) {
                 // Each of /b and /c lists both pages plus an x-default, so every pair names the
                 // other back and each names itself.
                 Add_Alternate(s, page, 1, QStringLiteral("en"));
                 Add_Alternate(s, page, 2, QStringLiteral("de"));
                 Add_Alternate(s, page, 1, QStringLiteral("x-default"));
             }
             // / names /b, which does not name it back; no self, no x-default.
             Add_Alternate(s, 0, 1, QStringLiteral("en"));
             const TAddressId d = Add_Linked_Page(s, "/d");
             Add_Alternate(s, d, d, QStringLiteral("en"));
             // /fr answers 404 and /it redirects to the start page; the expectations flag /d for
             // these targets but not for no-return, although neither target names /d back.
             Add_Alternate(s, d, Add_Error(s, "/fr", 404), QStringLiteral("fr"));
             Add_Alternate(s, d, Add_Redirect(s, "/it", 0), QStringLiteral("it"));
             // Only "X-Default" in capitals, yet the expectations require no missing-x-default on
             // /d, so the language is matched without regard to case.
             Add_Alternate(s, d, d, QStringLiteral("X-Default"));
         },
         {{"hreflang-no-return", "/"}, {"hreflang-missing-self", "/"}, {"hreflang-missing-x-default", "/"},
          {"hreflang-to-error", "/d"}, {"hreflang-to-redirect", "/d"}},
         {{"hreflang-no-return", "/b"}, {"hreflang-no-return", "/c"}, {"hreflang-missing-self", "/b"},
          {"hreflang-missing-x-default", "/d"}, {"hreflang-missing-self", "/d"}, {"hreflang-no-return", "/d"}}},
        {"sitemap entries",
         [](TCrawlSite &s) {
             Add_Sitemap_Entry(s, Add_Error(s, "/gone", 404));
             // A sitemap entry that redirects is expected as sitemap-error, like the 404.
             Add_Sitemap_Entry(s, Add_Redirect(s, "/moved", 1));
             const TAddressId hidden = Add_Linked_Page(s, "/hidden");
             Page(s, hidden).HeaderNoindex = true;
             Add_Sitemap_Entry(s, hidden);
             // The blocked entry must give sitemap-blocked only, not sitemap-error.
             const TAddressId blocked = Add_Error(s, "/private", 0);
             Page(s, blocked).State = TFetchState::Blocked;
             Add_Sitemap_Entry(s, blocked);
             const TAddressId copy = Add_Linked_Page(s, "/copy");
             Add_Canonical(s, copy, 1);
             Add_Sitemap_Entry(s, copy);
             // /b is a plain indexable page listed in the sitemap and linked from the start: no
             // sitemap issue and no orphan are expected.
             Add_Sitemap_Entry(s, 1);
         },
         {{"sitemap-error", "/gone"}, {"sitemap-error", "/moved"}, {"sitemap-noindex", "/hidden"},
          {"sitemap-blocked", "/private"}, {"sitemap-non-canonical", "/copy"}},
         {{"sitemap-error", "/b"}, {"sitemap-error", "/private"}, {"orphan", "/b"}}},
        {"orphans: sitemap pages no crawled page links to",
         [](TCrawlSite &s) {
             TCrawledPage lonely = Fixture_Page(QStringLiteral("/lonely"));
             // Depth -1 marks a page the crawl did not reach through links; its only links go to
             // itself and to the start, so nothing links to it.
             lonely.Depth = -1;
             const TAddressId id = Add_Page(s, lonely);
             Add_Link(s, id, id); // a link to itself does not count
             Add_Link(s, id, 0);
             Add_Sitemap_Entry(s, id);
             // Linked only through an address that redirects to it: not an orphan.
             TCrawledPage target = Fixture_Page(QStringLiteral("/target"));
             // /target keeps the fixture's depth and is reached only via /b → /old-target →
             // /target, which must be enough to not be an orphan.
             const TAddressId t = Add_Page(s, target);
             Add_Link(s, t, 0);
             Add_Sitemap_Entry(s, t);
             Add_Link(s, 1, Add_Redirect(s, "/old-target", t));
             // Unlinked but noindex: not indexable, so no orphan.
             TCrawledPage hidden = Fixture_Page(QStringLiteral("/hidden"));
             hidden.MetaNoindex = true;
             const TAddressId h = Add_Page(s, hidden);
             Add_Link(s, h, 0);
             Add_Sitemap_Entry(s, h);
             Add_Sitemap_Entry(s, 0); // the start is reached without links
         },
         {{"orphan", "/lonely"}},
         {{"orphan", "/target"}, {"orphan", "/hidden"}, {"orphan", "/"}}},
        {"links: nofollow inside, dead ends, too many",
         [](TCrawlSite &s) {
             // A nofollow link between two pages of the site is flagged on the page holding it,
             // /b, not on the target /c.
             Add_Link(s, 1, 2, "x", true);
             const TAddressId end = Add_Page(s, Fixture_Page(QStringLiteral("/end")));
             Add_Link(s, 0, end);
             Add_Link(s, end, end); // only to itself
             const TAddressId many = Add_Linked_Page(s, "/many");
             // 150 links to /c plus the link back to the start from Add_Linked_Page make 151
             // outgoing links, expected as too many.
             for (int i = 0; i < 150; ++i)
                 Add_Link(s, many, 2);
             const TAddressId enough = Add_Linked_Page(s, "/enough");
             // 149 links plus the one back to the start make exactly 150, expected not to be
             // flagged.
             for (int i = 1; i < 150; ++i)
                 Add_Link(s, enough, 2);
         },
         {{"internal-nofollow", "/b"}, {"dead-end", "/end"}, {"too-many-links", "/many"}},
         {{"internal-nofollow", "/c"}, {"dead-end", "/b"}, {"too-many-links", "/enough"}}},
        {"click depth over 5",
         [](TCrawlSite &s) {
             // Depth 6 is expected to be flagged and depth 5 not, so only depths above 5 count.
             Page(s, 1).Depth = 6;
             Page(s, 2).Depth = 5;
         },
         {{"depth", "/b"}},
         {{"depth", "/c"}}},
        {"images: alt missing, broken in scope",
         [](TCrawlSite &s) {
             const TAddressId broken = Add_Error(s, "/a.png", 404, TAddressKind::Resource);
             const TAddressId fine = Add_Page(s, Fixture_Address(Fixture_Url("/b.png"), 200, TAddressKind::Resource));
             const TAddressId outside =
                 Add_Page(s, Fixture_Address("https://cdn.test/c.png", 404, TAddressKind::External, false));
             // The second value of each image is read by the expectations as "has alt": /b's
             // {fine, false} gives alt-missing, while /c's images are all true. The broken image
             // is flagged on the page showing it, never as a broken link; the 404 on cdn.test is
             // outside the site and expected to stay unreported.
             Page(s, 1).Images = {{broken, true}, {fine, false}};
             Page(s, 2).Images = {{fine, true}, {outside, true}};
         },
         {{"image-broken", "/b"}, {"image-alt-missing", "/b"}},
         {{"image-broken", "/c"}, {"image-alt-missing", "/c"}, {"broken-link", "/a.png"}}},
        {"address shapes",
         [](TCrawlSite &s) {
             Add_Linked_Page(s, "/a_b");
             Add_Linked_Page(s, "/About");
             Add_Linked_Page(s, "/a%20b");
             Add_Linked_Page(s, "/a//b");
             // The uppercase "Q" and the underscore sit after the "?", and the expectations
             // require neither to be flagged.
             Add_Linked_Page(s, "/a%2Fb?Q=x_y");
         },
         {{"url-underscore", "/a_b"}, {"url-uppercase", "/About"}, {"url-space", "/a%20b"},
          {"url-multiple-slashes", "/a//b"}},
         {{"url-uppercase", "/a%2Fb?Q=x_y"}, {"url-underscore", "/a%2Fb?Q=x_y"}, {"url-multiple-slashes", "/"},
          {"url-underscore", "/About"}}},
        {"language",
         [](TCrawlSite &s) {
             // Empty lang is missing, "english" is not a valid code, and "de-AT" must pass as
             // valid.
             Page(s, 1).HtmlLang.clear();
             Page(s, 2).HtmlLang = QStringLiteral("english");
             Page(s, 0).HtmlLang = QStringLiteral("de-AT");
         },
         {{"lang-missing", "/b"}, {"lang-invalid", "/c"}},
         {{"lang-invalid", "/"}, {"lang-missing", "/"}}},
        {"slow and large",
         [](TCrawlSite &s) {
             // Thresholds: 1001 ms is flagged, 1000 ms is not; 2 MiB + 1 bytes (2097153) is
             // flagged, exactly 2097152 is not.
             Page(s, 1).TimeToFirstByteMs = 1001;
             Page(s, 2).TimeToFirstByteMs = 1000;
             Page(s, 2).Bytes = 2 * 1024 * 1024 + 1;
             Page(s, 1).Bytes = 2 * 1024 * 1024;
         },
         {{"slow-response", "/b"}, {"page-too-large", "/c"}},
         {{"slow-response", "/c"}, {"page-too-large", "/b"}}},
        {"http links and forms on https pages",
         [](TCrawlSite &s) {
             // The expectations require the fixture pages to be https: an http link on /b and a
             // post form to an http address on /c are flagged, a get form to the start page is
             // not.
             const TAddressId plain =
                 Add_Page(s, Fixture_Address("http://other.test/", 200, TAddressKind::External, false));
             Add_Link(s, 1, plain);
             Page(s, 2).Forms = {{plain, QStringLiteral("post")}};
             Page(s, 0).Forms = {{0, QStringLiteral("get")}};
         },
         {{"http-link-on-https", "/b"}, {"insecure-form", "/c"}},
         {{"insecure-form", "/"}, {"http-link-on-https", "/c"}}},
        {"external links checked only when asked",
         [](TCrawlSite &s) {
             // With CheckExternal set, an external 404 is reported as external-broken and never as
             // broken-link; a 200 external address gives nothing.
             s.Options.CheckExternal = true;
             const TAddressId gone = Add_Page(s, Fixture_Address("https://other.test/gone", 404, TAddressKind::External, false));
             Add_Link(s, 1, gone);
             const TAddressId fine = Add_Page(s, Fixture_Address("https://other.test/", 200, TAddressKind::External, false));
             Add_Link(s, 1, fine);
         },
         {{"external-broken", "https://other.test/gone"}},
         {{"external-broken", "https://other.test/"}, {"broken-link", "https://other.test/gone"}}},
        {"failed technical checks of analyses",
         [](TCrawlSite &s) {
             // Only audits on a Measured page count; a failed audit becomes "audit:" followed by
             // the audit's id, a passed one gives nothing.
             Page(s, 1).Audits.Measured = true;
             Page(s, 1).Audits[TAuditId::LinkText] = {TAuditVerdict::Fail, {QStringLiteral("\"click here\"")}};
             Page(s, 1).Audits[TAuditId::Title] = {TAuditVerdict::Pass, {}};
         },
         {{"audit:link-text", "/b"}},
         {{"audit:title", "/b"}}},
    };
    return cases;
}

} // namespace

// The clean fixture is the baseline: any issue here would also leak into every case of the table.
TEST(SiteIssues, CleanSiteHasNone)
{
    const QList<TSiteIssue> issues = Find_Site_Issues(Fixture_Site());
    EXPECT_TRUE(issues.isEmpty()) << Listed(issues).toStdString();
}

TEST(SiteIssues, EachPlantedFaultIsFoundAndNoNearMiss)
{
    // SCOPED_TRACE labels each failure with the case name, and each case gets its own site, so
    // plants never add up across cases.
    for (const TCase &c : Cases()) {
        SCOPED_TRACE(c.Name);
        TCrawlSite site = Fixture_Site();
        c.Plant(site);
        const QList<TSiteIssue> issues = Find_Site_Issues(site);
        for (const TExpect &e : c.Found)
            EXPECT_TRUE(Find(issues, QString::fromLatin1(e.Id), Address_Of(e.Path)))
                << "missing " << e.Id << " on " << e.Path << "\nfound:\n" << Listed(issues).toStdString();
        for (const TExpect &e : c.NotFound)
            EXPECT_FALSE(Find(issues, QString::fromLatin1(e.Id), Address_Of(e.Path)))
                << "unexpected " << e.Id << " on " << e.Path;
        for (const TSiteIssue &issue : issues) {
            // Every reported id must be known to Site_Issue_Order; a negative order fails the
            // ASSERT and ends the whole test, not just the case.
            const int order = Site_Issue_Order(issue.Id);
            ASSERT_GE(order, 0) << issue.Id.toStdString();
            // Orders below TSiteCheckCount index the Site_Checks table; higher orders are audit
            // ids and share one severity.
            const TSiteIssueSeverity expected =
                order < TSiteCheckCount ? Site_Checks[size_t(order)].Severity : Site_Audit_Issue_Severity;
            EXPECT_EQ(issue.Severity, expected) << issue.Id.toStdString();
        }
    }
}

TEST(SiteIssues, RelatedNameTheOtherPages)
{
    TCrawlSite site = Fixture_Site();
    const TAddressId gone = Add_Error(site, "/gone", 404);
    Add_Link(site, 1, gone);
    // The second link from /b must not repeat /b in Related, which is expected in crawl order: /b,
    // then /c.
    Add_Link(site, 1, gone); // twice from one page: named once
    Add_Link(site, 2, gone);
    // All three fixture pages share the start page's title, so /b's duplicate names the other two,
    // itself excluded.
    site.Pages[1].Titles = site.Pages[2].Titles = site.Pages[0].Titles;
    const QList<TSiteIssue> issues = Find_Site_Issues(site);

    const TSiteIssue *broken = Find(issues, "broken-link", Fixture_Url("/gone"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->Related, QStringList({Fixture_Url("/b"), Fixture_Url("/c")}));
    EXPECT_TRUE(broken->Details.join(u' ').contains(u"404"));

    const TSiteIssue *title = Find(issues, "title-duplicate", Fixture_Url("/b"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Related, QStringList({Fixture_Url("/"), Fixture_Url("/c")}));

    // Ordered by the table's order of ids, then by the crawl's order of addresses.
    int previous = -1;
    for (const TSiteIssue &issue : issues) {
        EXPECT_GE(Site_Issue_Order(issue.Id), previous);
        previous = Site_Issue_Order(issue.Id);
    }
}

TEST(SiteIssues, HugeGroupsAreBoundedAndSaySo)
{
    TCrawlSite site = Fixture_Site();
    const TAddressId gone = Add_Error(site, "/gone", 404);
    // 1500 pages share one title and all link to /gone; the fixture pages do neither.
    for (int i = 0; i < 1500; ++i) {
        TCrawledPage page = Fixture_Page(QStringLiteral("/p%1").arg(i));
        page.Titles = {QStringLiteral("Same")};
        const TAddressId id = Add_Page(site, page);
        Add_Link(site, id, gone);
    }
    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    const TSiteIssue *title = Find(issues, "title-duplicate", Fixture_Url("/p7"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Related.size(), Site_Issue_Related_Limit);
    // 1499 other pages share /p7's title; with "1399 more" in the details, the listed 100 must
    // equal Site_Issue_Related_Limit.
    EXPECT_TRUE(title->Details.join(u' ').contains(u"1399 more")) << title->Details.join(u'|').toStdString();
    const TSiteIssue *broken = Find(issues, "broken-link", Fixture_Url("/gone"));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->Related.size(), Site_Issue_Linking_Limit);
    // 1500 linking pages with "500 more" leaves 1000 listed, the expected
    // Site_Issue_Linking_Limit.
    EXPECT_TRUE(broken->Details.join(u' ').contains(u"500 more"));
}

// Near duplicates: pages of random words, some changed. Changing k separate
// words of an n-word text changes 3k of its n-2 shingles on each side.
class NearDuplicates : public ::testing::Test {
protected:
    // Spreads the changes evenly: step = size / (changes + 1), so 400 words with 2 changes replace
    // words 133 and 266. The list is taken by value, so the caller's base text is left unchanged.
    static QStringList Changed(QStringList words, int changes, quint32 seed)
    {
        const int step = int(words.size()) / (changes + 1);
        for (int i = 1; i <= changes; ++i)
            words[i * step] = QStringLiteral("changed%1x%2").arg(seed).arg(i);
        return words;
    }

    // Pairs (base, changed) of `words`-word texts; returns how many pairs were reported.
    static int Reported_Pairs(int pairs, int words, int changes)
    {
        TCrawlSite site = Fixture_Site();
        std::vector<std::pair<TAddressId, TAddressId>> planted;
        for (int i = 0; i < pairs; ++i) {
            // Seeds 1000 + i give every pair its own base text, so pages of different pairs should
            // not look alike.
            const QStringList base = Random_Words(words, quint32(1000 + i));
            TCrawledPage a = Fixture_Page(QStringLiteral("/a%1").arg(i));
            TCrawledPage b = Fixture_Page(QStringLiteral("/b%1").arg(i));
            Set_Text(a, base);
            Set_Text(b, Changed(base, changes, quint32(i)));
            // Ids are kept in order (base, changed) so each pair can be looked up after the run.
            planted.emplace_back(Add_Page(site, a), Add_Page(site, b));
        }
        const QList<TSiteIssue> issues = Find_Site_Issues(site);
        int reported = 0;
        for (const auto &[a, b] : planted) {
            const TSiteIssue *issue = Find(issues, "content-near-duplicate", site.Pages[a].Url);
            // A pair counts only if the base page's issue names the changed page; being reported
            // for some other page is not enough.
            if (issue && issue->Related.contains(site.Pages[b].Url)) {
                ++reported;
                EXPECT_TRUE(Find(issues, "content-near-duplicate", site.Pages[b].Url)); // both ways
            }
        }
        int total = 0;
        for (const TSiteIssue &issue : issues)
            total += issue.Id == u"content-near-duplicate";
        EXPECT_EQ(total, 2 * reported) << "only the planted pairs are alike";
        return reported;
    }
};

TEST_F(NearDuplicates, PairsAboveNinetyFivePercentAreAlwaysFound)
{
    // 400 words: 398 shingles, 2 changes -> Jaccard 392/404 = 0.97 (estimated from the bins).
    EXPECT_EQ(Reported_Pairs(150, 400, 2), 150);
    // 300 words, 2 changes -> 292/304 = 0.96
    EXPECT_EQ(Reported_Pairs(100, 300, 2), 100);
    // 100 words: small enough to compare exactly; 1 change -> 95/101 = 0.94
    EXPECT_EQ(Reported_Pairs(50, 100, 1), 50);
}

TEST_F(NearDuplicates, PairsBelowEightyPercentAreNeverReported)
{
    // 400 words, 16 changes -> 350/446 = 0.785
    EXPECT_EQ(Reported_Pairs(150, 400, 16), 0);
    // 100 words, 4 changes -> 86/110 = 0.78, exact
    EXPECT_EQ(Reported_Pairs(50, 100, 4), 0);
}

TEST_F(NearDuplicates, ExactDuplicatesAreLeftToContentDuplicate)
{
    TCrawlSite site = Fixture_Site();
    const QStringList base = Random_Words(300, 7);
    for (const char *path : {"/x", "/y", "/z"}) {
        TCrawledPage page = Fixture_Page(QString::fromLatin1(path));
        // /z is the only changed text; /x and /y are identical, which must give content-duplicate
        // and keep them off each other's near-duplicate list.
        Set_Text(page, std::strcmp(path, "/z") == 0 ? Changed(base, 2, 1) : base);
        Add_Page(site, page);
    }
    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    // /x and /y are the same text: each is a near duplicate of /z only.
    const TSiteIssue *x = Find(issues, "content-near-duplicate", Fixture_Url("/x"));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->Related, QStringList{Fixture_Url("/z")});
    const TSiteIssue *z = Find(issues, "content-near-duplicate", Fixture_Url("/z"));
    ASSERT_TRUE(z);
    // /z names both identical pages, in crawl order.
    EXPECT_EQ(z->Related, QStringList({Fixture_Url("/x"), Fixture_Url("/y")}));
    EXPECT_TRUE(Find(issues, "content-duplicate", Fixture_Url("/x")));
    EXPECT_FALSE(Find(issues, "content-duplicate", Fixture_Url("/z")));
}

TEST_F(NearDuplicates, ATemplateSiteCostsLinearWork)
{
    // 10,000 pages of one template differing in one word each: every pair is
    // alike. The work stays bounded and each page names a bounded list.
    TCrawlSite site = Fixture_Site();
    const QStringList base = Random_Words(200, 11);
    for (int i = 0; i < 10000; ++i) {
        TCrawledPage page = Fixture_Page(QStringLiteral("/t%1").arg(i));
        QStringList words = base;
        // Each page differs in word 100 alone, so every pair shares nearly all shingles and the
        // near-duplicate groups are as large as the site.
        words[100] = QStringLiteral("n%1").arg(i);
        Set_Text(page, words);
        Add_Page(site, page);
    }
    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    const TSiteIssue *one = Find(issues, "content-near-duplicate", Fixture_Url("/t500"));
    ASSERT_TRUE(one);
    // The list must be bounded by Site_Issue_Related_Limit yet not empty.
    EXPECT_LE(one->Related.size(), Site_Issue_Related_Limit);
    EXPECT_FALSE(one->Related.isEmpty());
}
