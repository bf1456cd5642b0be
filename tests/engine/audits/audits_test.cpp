// The technical checks over hand-made snapshots, HTTP answers and robots.txt
// answers: one case per verdict and per edge a crawler decides.
#include "engine/audits/audit_selection.h"
#include "engine/audits/language_tags.h"
#include "engine/audits/link_header.h"
#include "engine/audits/page_audits_run.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <functional>

namespace {

// The address each case starts from. It serves as page address, document URL and final URL, and as
// the base that anchor() resolves links against.
const QString kPage = u"https://example.com/shop/item"_qs;

// The baseline is a fetched page answering 200 with no redirect, whose robots.txt request was
// answered 404. The robots.txt test counts that 404 as "no file" and passes it. Every case starts
// from this input and changes only what it tests.
TAuditInput webPage()
{
    TAuditInput input;
    input.PageAddress = kPage;
    input.Snapshot.DocumentUrl = kPage;
    input.Answer.Requested = input.Answer.Received = true;
    input.Answer.Status = 200;
    input.Answer.FinalUrl = kPage;
    input.Robots.Requested = true;
    input.Robots.Received = true;
    input.Robots.Status = 404;
    return input;
}

// One row of a verdict table: a label for SCOPED_TRACE, a change applied to the baseline input,
// and the verdict the audit must return.
struct TCase {
    const char *what;
    std::function<void(TAuditInput &)> shape;
    TAuditVerdict verdict;
};

// Builds a fresh baseline for each case, so one case's change never leaks into the next. Verdicts
// are compared as ints, and the audit's Details are printed when they differ.
void expectVerdicts(TAuditResult (*audit)(const TAuditInput &), const std::vector<TCase> &cases)
{
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TAuditInput input = webPage();
        c.shape(input);
        const TAuditResult result = audit(input);
        EXPECT_EQ(int(result.Verdict), int(c.verdict)) << result.Details.join(u" | ").toStdString();
    }
}

// Short names so the case tables stay on one line each.
constexpr TAuditVerdict Pass = TAuditVerdict::Pass;
constexpr TAuditVerdict Fail = TAuditVerdict::Fail;
constexpr TAuditVerdict NotApplicable = TAuditVerdict::NotApplicable;

// Appends a name/content pair with the name's case kept as given, which lets the tables check that
// matching ignores case.
void addMeta(TAuditInput &input, const char *name, const char *content)
{
    input.Snapshot.Metas.append({QString::fromUtf8(name), QString::fromUtf8(content)});
}

// Headers are stored as raw byte pairs and appended rather than merged, so the "second header"
// case really sends two headers with the same name.
void addHeader(TAuditInput &input, const char *name, const char *value)
{
    input.Answer.Headers.append({QByteArray(name), QByteArray(value)});
}

// A null hreflang means the attribute is absent (HasHreflang false), which differs from one that
// is present but empty. Passing inHead false places the link in the body.
void addLink(TAuditInput &input, const char *rel, const char *href, const char *hreflang = nullptr, bool inHead = true)
{
    TAuditLink link;
    link.Rel = QString::fromUtf8(rel);
    link.Href = QString::fromUtf8(href);
    link.HasHreflang = hreflang != nullptr;
    link.Hreflang = QString::fromUtf8(hreflang ? hreflang : "");
    link.InHead = inHead;
    input.Snapshot.Links.append(link);
}

TAuditAnchor anchor(const char *href, const char *text)
{
    TAuditAnchor a;
    a.HasHref = href != nullptr;
    a.Href = QString::fromUtf8(href ? href : "");
    a.ResolvedHref = a.HasHref ? QUrl(kPage).resolved(QUrl(a.Href)).toString() : QString();
    a.Text = QString::fromUtf8(text);
    return a;
}

} // namespace

// Status is the final status after redirects. So 399 still passes, while 404 and 500 fail whether
// or not FinalUrl moved. A request with an error and no answer fails. Addresses that are not web
// addresses, such as about:blank and file URLs, get no verdict at all.
TEST(Audits, HttpStatus)
{
    expectVerdicts(Audit_Http_Status, {
        {"200", [](TAuditInput &) {}, Pass},
        {"redirected to a 200", [](TAuditInput &i) { i.Answer.FinalUrl = u"https://example.com/new"_qs; }, Pass},
        {"399", [](TAuditInput &i) { i.Answer.Status = 399; }, Pass},
        {"404 after redirects", [](TAuditInput &i) { i.Answer.Status = 404; }, Fail},
        {"500", [](TAuditInput &i) { i.Answer.Status = 500; }, Fail},
        {"no answer", [](TAuditInput &i) { i.Answer = {}; i.Answer.Requested = true; i.Answer.Error = u"refused"_qs; }, Fail},
        {"no web address", [](TAuditInput &i) { i.PageAddress = u"about:blank"_qs; i.Answer = {}; }, NotApplicable},
        {"local file", [](TAuditInput &i) { i.PageAddress = u"file:///home/u/x.html"_qs; i.Answer = {}; }, NotApplicable},
    });
}

// A redirect that was refused leaves its 3xx status as the final one. Details then give the
// status, followed by the fetch error prefixed with "Redirects end here: ".
TEST(Audits, HttpStatusNamesTheRedirectThatWasNotFollowed)
{
    TAuditInput input = webPage();
    input.Answer.Status = 301;
    input.Answer.Error = u"redirect (HTTP 301) from https to plain http not followed"_qs;
    const TAuditResult result = Audit_Http_Status(input);
    const QStringList expected = {u"HTTP status 301"_qs,
                                  u"Redirects end here: redirect (HTTP 301) from https to plain http not followed"_qs};
    EXPECT_EQ(result.Details, expected);
}

// Robots directives are read from meta tags and X-Robots-Tag headers. Names and tokens are matched
// without regard to case or surrounding blanks, and "none" counts as noindex. Only the generic
// name and the crawler names the audit knows are heeded. An unavailable_after date in the past
// fails, while one in the future passes. In a header, an "agent:" prefix binds the directives
// after it to that crawler, so "otherbot: noindex, …" does not block. Each header is read
// separately, and error statuses end the check before any directive is read.
TEST(Audits, Indexable)
{
    expectVerdicts(Audit_Indexable, {
        {"nothing said", [](TAuditInput &) {}, Pass},
        {"index, follow", [](TAuditInput &i) { addMeta(i, "robots", "index, follow"); }, Pass},
        {"nofollow only", [](TAuditInput &i) { addMeta(i, "robots", "nofollow"); }, Pass},
        {"noindex", [](TAuditInput &i) { addMeta(i, "robots", "noindex"); }, Fail},
        {"upper case, among others", [](TAuditInput &i) { addMeta(i, "ROBOTS", " NoFollow , NOINDEX "); }, Fail},
        {"none", [](TAuditInput &i) { addMeta(i, "robots", "none"); }, Fail},
        {"googlebot", [](TAuditInput &i) { addMeta(i, "googlebot", "noindex"); }, Fail},
        {"bingbot", [](TAuditInput &i) { addMeta(i, "BingBot", "noindex"); }, Fail},
        {"a crawler the project does not ask", [](TAuditInput &i) { addMeta(i, "yandex", "noindex"); }, Pass},
        {"noindex in another meta", [](TAuditInput &i) { addMeta(i, "description", "noindex"); }, Pass},
        {"past unavailable_after", [](TAuditInput &i) { addMeta(i, "robots", "unavailable_after: 2010-06-25"); }, Fail},
        {"future unavailable_after", [](TAuditInput &i) { addMeta(i, "robots", "unavailable_after: 2999-06-25"); }, Pass},
        {"header noindex", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "noindex"); }, Fail},
        {"header none", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "NONE"); }, Fail},
        {"header for googlebot", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "googlebot: noindex, nofollow"); }, Fail},
        {"header for another crawler", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "otherbot: noindex"); }, Pass},
        {"header, crawlers in a row",
         [](TAuditInput &i) { addHeader(i, "x-robots-tag", "otherbot: noindex, googlebot: nofollow"); }, Pass},
        {"header nofollow", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "nofollow, noarchive"); }, Pass},
        {"second header", [](TAuditInput &i) { addHeader(i, "x-robots-tag", "noarchive"); addHeader(i, "x-robots-tag", "noindex"); }, Fail},
        // The server's error page is not the page asked for: nothing to say about indexing it.
        {"an error answer", [](TAuditInput &i) { i.Answer.Status = 404; }, NotApplicable},
        {"an error answer saying noindex", [](TAuditInput &i) { i.Answer.Status = 503; addMeta(i, "robots", "noindex"); },
         NotApplicable},
        {"399", [](TAuditInput &i) { i.Answer.Status = 399; }, Pass},
    });
}

// A 404 or 410 means there is no robots.txt, which passes, and a 200 with an empty body passes
// too. A misspelled directive fails, and so does a server error or a fetch that never got an
// answer. File pages have no robots.txt to ask for.
TEST(Audits, RobotsTxt)
{
    expectVerdicts(Audit_Robots_Txt, {
        {"404: none", [](TAuditInput &) {}, Pass},
        {"410: none", [](TAuditInput &i) { i.Robots.Status = 410; }, Pass},
        {"valid", [](TAuditInput &i) { i.Robots.Status = 200; i.Robots.Body = "User-agent: *\nDisallow: /admin\n"; }, Pass},
        {"empty", [](TAuditInput &i) { i.Robots.Status = 200; }, Pass},
        {"bad line", [](TAuditInput &i) { i.Robots.Status = 200; i.Robots.Body = "User-agent: *\nDissallow: /x\n"; }, Fail},
        {"503", [](TAuditInput &i) { i.Robots.Status = 503; }, Fail},
        {"not fetched", [](TAuditInput &i) { i.Robots.Received = false; i.Robots.Error = u"timed out"_qs; }, Fail},
        {"local file", [](TAuditInput &i) { i.PageAddress = u"file:///x.html"_qs; i.Robots = {}; }, NotApplicable},
    });
    // Details number lines from 1 and quote the offending text. Because the "*" group disallows
    // /shop, the summary names every crawler that falls back to that group for /shop/item.
    // Lower-case directive names are accepted.
    TAuditInput input = webPage();
    input.Robots.Status = 200;
    input.Robots.Body = "user-agent: *\ndisallow: /shop\nbogus\n";
    const TAuditResult result = Audit_Robots_Txt(input);
    EXPECT_EQ(result.Details, QStringList({u"Line 3: \"bogus\": not a directive (no \":\")"_qs,
                                           u"robots.txt disallows this page for all other crawlers, googlebot, "
                                           u"bingbot, slurp"_qs}));

    // A file cut at the size crawlers read passes, and says it was cut.
    input.Robots.Body = "user-agent: *\nallow: /\n";
    // Cut marks a body that was truncated while reading. The verdict stays Pass, and the note
    // replaces the usual details.
    input.Robots.Cut = true;
    const TAuditResult cut = Audit_Robots_Txt(input);
    EXPECT_EQ(cut.Verdict, TAuditVerdict::Pass);
    EXPECT_EQ(cut.Details, QStringList({u"robots.txt is larger than 512 KiB: only its lines up to there were read, "
                                        u"as crawlers read no further"_qs}));
}

// With no canonical there is nothing to judge. The value must be an absolute URL: relative and
// protocol-relative forms fail even though they resolve to this page. Repeats must agree. The
// site's own root fails unless FinalUrl is that root. A page listed as a language alternate fails
// unless it is this page. Canonicals in the body are ignored, while a Link header canonical is
// judged like a head link.
TEST(Audits, Canonical)
{
    expectVerdicts(Audit_Canonical, {
        {"none", [](TAuditInput &) {}, NotApplicable},
        {"itself", [](TAuditInput &i) { addLink(i, "canonical", "https://example.com/shop/item"); }, Pass},
        {"another page of the site", [](TAuditInput &i) { addLink(i, "canonical", "https://example.com/item"); }, Pass},
        {"twice the same", [](TAuditInput &i) { addLink(i, "canonical", kPage.toUtf8()); addLink(i, "canonical", kPage.toUtf8()); }, Pass},
        {"two that differ",
         [](TAuditInput &i) { addLink(i, "canonical", "https://example.com/a"); addLink(i, "canonical", "https://example.com/b"); }, Fail},
        {"relative", [](TAuditInput &i) { addLink(i, "canonical", "/shop/item"); }, Fail},
        {"protocol-relative", [](TAuditInput &i) { addLink(i, "canonical", "//example.com/shop/item"); }, Fail},
        {"invalid", [](TAuditInput &i) { addLink(i, "canonical", "https://exa mple.com/%zz"); }, Fail},
        {"empty", [](TAuditInput &i) { addLink(i, "canonical", ""); }, Fail},
        {"the site's root", [](TAuditInput &i) { addLink(i, "canonical", "https://example.com/"); }, Fail},
        {"root of another site", [](TAuditInput &i) { addLink(i, "canonical", "https://other.example/"); }, Pass},
        {"root for the root",
         [](TAuditInput &i) { i.Answer.FinalUrl = u"https://example.com/"_qs; addLink(i, "canonical", "https://example.com/"); }, Pass},
        {"a language alternate",
         [](TAuditInput &i) { addLink(i, "alternate", "https://example.com/de/item", "de"); addLink(i, "canonical", "https://example.com/de/item"); }, Fail},
        {"itself, listed among the alternates",
         [](TAuditInput &i) { addLink(i, "alternate", kPage.toUtf8(), "en"); addLink(i, "canonical", kPage.toUtf8()); }, Pass},
        {"in the body only", [](TAuditInput &i) { addLink(i, "canonical", "/relative", nullptr, false); }, NotApplicable},
        {"from a Link header", [](TAuditInput &i) { addHeader(i, "link", "</shop/item>; rel=\"canonical\""); }, Fail},
    });
}

// Only alternate links that carry hreflang count. The code must be valid (x-default included) and
// the href absolute. Unlike canonical, links in the body are still checked, and so are those from
// Link headers, where en-UK fails because UK is not a valid region code.
TEST(Audits, Hreflang)
{
    expectVerdicts(Audit_Hreflang, {
        {"none: nothing to check", [](TAuditInput &) {}, NotApplicable},
        {"valid", [](TAuditInput &i) { addLink(i, "alternate", "https://example.com/de", "de-AT"); addLink(i, "alternate", "https://example.com/", "x-default"); }, Pass},
        {"unknown language", [](TAuditInput &i) { addLink(i, "alternate", "https://example.com/xx", "xx"); }, Fail},
        {"relative href", [](TAuditInput &i) { addLink(i, "alternate", "/de", "de"); }, Fail},
        {"invalid, in the body", [](TAuditInput &i) { addLink(i, "alternate", "https://example.com/", "english", false); }, Fail},
        {"alternate without hreflang is no language link", [](TAuditInput &i) { addLink(i, "alternate", "/feed.xml"); }, NotApplicable},
        {"from a Link header", [](TAuditInput &i) { addHeader(i, "link", "<https://example.com/de>; rel=\"alternate\"; hreflang=\"en-UK\""); }, Fail},
    });
    // Codes are matched without regard to case. A script subtag (Hant), a numeric region (419),
    // three-letter languages and the old code iw are accepted. Underscores, empty or one-letter
    // values, unknown languages, stray hyphens, four-digit regions and a lone trailing subtag are
    // refused.
    struct Case { const char *value; bool valid; };
    const Case cases[] = {
        {"en", true}, {"EN-us", true}, {"de", true}, {"x-default", true}, {"X-Default", true}, {"zh-Hant-TW", true},
        {"zh-Hant", true}, {"es-419", true}, {"fil", true}, {"iw", true},
        {"", false}, {"en-UK", false}, {"en_US", false}, {"english", false}, {"e", false}, {"xx", false},
        {"en-US-x", false}, {"en-", false}, {"-US", false}, {"en-1234", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Is_Valid_Hreflang(QString::fromLatin1(c.value)), c.valid) << c.value;
}

// The whole text is compared after its blanks are collapsed and its case folded, so "  Click\n
// here " fails while a longer sentence containing "more" passes. Vague texts in German fail too.
// Links that crawlers skip are exempt: a rel of nofollow in any case, in-page fragments,
// javascript: links and anchors with no href.
TEST(Audits, LinkTextAndCrawlableLinks)
{
    expectVerdicts(Audit_Link_Text, {
        {"no links", [](TAuditInput &) {}, Pass},
        {"descriptive", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("/guide", "Roasting guide"); }, Pass},
        {"click here", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("/guide", "  Click\n here "); }, Fail},
        {"German", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("/anleitung", "Weiterlesen"); }, Fail},
        {"read more, but nofollow",
         [](TAuditInput &i) { TAuditAnchor a = anchor("/x", "read more"); a.Rel = u"NoFollow"_qs; i.Snapshot.Anchors << a; }, Pass},
        {"more, to a place in the page", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("#details", "more"); }, Pass},
        {"here, a script link", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("javascript:go()", "here"); }, Pass},
        {"here, without href", [](TAuditInput &i) { i.Snapshot.Anchors << anchor(nullptr, "here"); }, Pass},
        {"longer text holding a vague word", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("/x", "read more about roasting"); }, Pass},
    });
    // An anchor with neither href nor click handler is a named anchor and passes, and so does
    // mailto. A javascript: href fails even with leading blanks, mixed case and a tab inside the
    // scheme. A click handler with no href fails unless its role declares it a button, and a click
    // handler beside a real href passes.
    expectVerdicts(Audit_Crawlable_Links, {
        {"plain link", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("/guide", "Guide"); }, Pass},
        {"named anchor", [](TAuditInput &i) { i.Snapshot.Anchors << anchor(nullptr, ""); }, Pass},
        {"mailto", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("mailto:a@example.com", "Mail"); }, Pass},
        {"javascript:void(0)", [](TAuditInput &i) { i.Snapshot.Anchors << anchor("javascript:void(0)", "Open"); }, Fail},
        {"JavaScript with blanks", [](TAuditInput &i) { i.Snapshot.Anchors << anchor(" Java\tScript:open()", "Open"); }, Fail},
        {"click handler without href",
         [](TAuditInput &i) { TAuditAnchor a = anchor(nullptr, "Open"); a.HasOnclick = true; i.Snapshot.Anchors << a; }, Fail},
        {"click handler beside a real href",
         [](TAuditInput &i) { TAuditAnchor a = anchor("/x", "Open"); a.HasOnclick = true; i.Snapshot.Anchors << a; }, Pass},
        {"declared a button",
         [](TAuditInput &i) { TAuditAnchor a = anchor(nullptr, "Open"); a.HasOnclick = true; a.Role = u"button"_qs; i.Snapshot.Anchors << a; }, Pass},
    });
}

TEST(Audits, ImagesTitleDescriptionViewport)
{
    // Every image gets the same src, so only the alt, hidden, role and naming fields differ
    // between cases.
    auto image = [](bool alt, bool hidden = false) {
        TAuditImage i;
        i.HasAlt = alt;
        i.Hidden = hidden;
        i.Src = u"a.jpg"_qs;
        return i;
    };
    // Hidden images are left out entirely, so a page whose only image is hidden gets no verdict.
    // One image without alt among others fails, unless it is presentational or has another
    // accessible name.
    expectVerdicts(Audit_Image_Alt, {
        {"no images", [](TAuditInput &) {}, NotApplicable},
        {"with alt", [&](TAuditInput &i) { i.Snapshot.Images << image(true); }, Pass},
        {"without alt", [&](TAuditInput &i) { i.Snapshot.Images << image(true) << image(false); }, Fail},
        {"without alt but hidden", [&](TAuditInput &i) { i.Snapshot.Images << image(false, true); }, NotApplicable},
        {"without alt, presentational",
         [&](TAuditInput &i) { TAuditImage m = image(false); m.Role = u"presentation"_qs; i.Snapshot.Images << m; }, Pass},
        {"without alt, labelled",
         [&](TAuditInput &i) { TAuditImage m = image(false); m.HasOtherName = true; i.Snapshot.Images << m; }, Pass},
    });
    // A missing title fails, and so does one made only of blanks and line breaks.
    expectVerdicts(Audit_Title, {
        {"none", [](TAuditInput &) {}, Fail},
        {"blank", [](TAuditInput &i) { i.Snapshot.HasTitle = true; i.Snapshot.Title = u" \n "_qs; }, Fail},
        {"set", [](TAuditInput &i) { i.Snapshot.HasTitle = true; i.Snapshot.Title = u"Roasting"_qs; }, Pass},
    });
    // The meta name is matched without regard to case, and content made only of blanks counts as
    // missing.
    expectVerdicts(Audit_Meta_Description, {
        {"none", [](TAuditInput &) {}, Fail},
        {"empty", [](TAuditInput &i) { addMeta(i, "Description", "  "); }, Fail},
        {"set", [](TAuditInput &i) { addMeta(i, "DESCRIPTION", "Home roasting"); }, Pass},
    });
    // Passing needs width=device-width, in any case, with blanks around "=" and with commas or
    // semicolons between entries. A fixed width or a scale alone fails.
    expectVerdicts(Audit_Viewport, {
        {"none", [](TAuditInput &) {}, Fail},
        {"device width", [](TAuditInput &i) { addMeta(i, "viewport", "width=device-width, initial-scale=1"); }, Pass},
        {"spaced, upper case, semicolons", [](TAuditInput &i) { addMeta(i, "Viewport", "initial-scale=1; WIDTH = Device-Width"); }, Pass},
        {"fixed width", [](TAuditInput &i) { addMeta(i, "viewport", "width=1024"); }, Fail},
        {"scale only", [](TAuditInput &i) { addMeta(i, "viewport", "initial-scale=1"); }, Fail},
    });
}

TEST(Audits, StructuredData)
{
    // Each block is parsed as strict JSON, so a trailing comma or a block of blanks fails. One
    // broken block among several fails the page, while an empty array parses and is valid.
    expectVerdicts(Audit_Structured_Data, {
        {"no block", [](TAuditInput &) {}, NotApplicable},
        {"valid", [](TAuditInput &i) { i.Snapshot.JsonLd << u"{\"@context\":\"https://schema.org\",\"@type\":\"Product\"}"_qs; }, Pass},
        {"trailing comma", [](TAuditInput &i) { i.Snapshot.JsonLd << u"{\"@type\":\"Product\",}"_qs; }, Fail},
        {"empty block", [](TAuditInput &i) { i.Snapshot.JsonLd << u"  "_qs; }, Fail},
        {"one of two broken", [](TAuditInput &i) { i.Snapshot.JsonLd << u"[]"_qs << u"{"_qs; }, Fail},
    });
    // Types are gathered from @graph members, from @type arrays and from top-level arrays, in
    // order of first appearance. Organization appears twice but is listed once.
    TAuditInput input = webPage();
    input.Snapshot.JsonLd << u"{\"@graph\":[{\"@type\":\"Organization\"},{\"@type\":[\"Product\",\"Thing\"]}]}"_qs
                          << u"[{\"@type\":\"BreadcrumbList\"},{\"@type\":\"Organization\"}]"_qs;
    EXPECT_EQ(Audit_Structured_Data(input).Details,
              QStringList({u"Types: Organization, Product, Thing, BreadcrumbList"_qs}));
}

TEST(Audits, LinkHeadersGiveCanonicalAndAlternates)
{
    // A single header value may hold several comma-separated links, while a comma inside <…>
    // belongs to the URL. Links whose rel is neither canonical nor alternate (preload) are
    // dropped, so four entries give three links. An unquoted rel is accepted.
    const QList<TAuditLink> links = Links_From_Link_Headers(
        {"<https://example.com/a>; rel=\"canonical\", <https://example.com/de>; rel=alternate; hreflang=\"de\"",
         "<https://example.com/style.css>; rel=preload; as=style", "<https://x/, y>; rel=\"canonical\""});
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].Href, u"https://example.com/a"_qs);
    EXPECT_FALSE(links[0].HasHreflang);
    EXPECT_EQ(links[1].Hreflang, u"de"_qs);
    EXPECT_EQ(links[2].Href, u"https://x/, y"_qs);
}

TEST(Audits, EveryPageGetsAllTwelveVerdicts)
{
    TAuditInput input;
    input.PageAddress = u"file:///home/u/page.html"_qs;
    // A file page with an empty snapshot is still measured. Network audits get no verdict, and the
    // audits that read the snapshot judge what is missing, as Title does.
    const TPageAudits audits = Run_Page_Audits(input);
    EXPECT_TRUE(audits.Measured);
    EXPECT_EQ(int(audits[TAuditId::HttpStatus].Verdict), int(NotApplicable));
    EXPECT_EQ(int(audits[TAuditId::RobotsTxt].Verdict), int(NotApplicable));
    EXPECT_EQ(int(audits[TAuditId::Title].Verdict), int(Fail));
    EXPECT_EQ(int(audits[TAuditId::Hreflang].Verdict), int(NotApplicable)); // no alternates
    // Every id's name must parse back to the same id, so the two lookups cannot drift apart.
    for (int i = 0; i < TAuditIdCount; ++i) {
        TAuditId id;
        ASSERT_TRUE(Audit_Id_From_Name(QString::fromLatin1(Audit_Id_Name(TAuditId(i))), id));
        EXPECT_EQ(int(id), i);
    }
}

TEST(AuditSelection, NamesAnyAndUnknownIds)
{
    // Only Title and Readability fail here. Viewport passes, so naming it selects nothing.
    TPageAudits audits;
    audits.Measured = true;
    audits[TAuditId::Title].Verdict = TAuditVerdict::Fail;
    audits[TAuditId::Viewport].Verdict = TAuditVerdict::Pass;
    audits.Readability.Verdict = TAuditVerdict::Fail;
    // Names are comma-separated and matched without regard to case or blanks. "any" picks up every
    // failed audit in the table but not readability, which has to be named itself. Failed lists
    // its names with title before readability. An unknown name, an empty entry after a comma or
    // empty text is refused, and an error message is set.
    struct Case { const char *text; bool valid; QStringList failed; };
    const Case cases[] = {
        {"title", true, {u"title"_qs}},
        {"viewport", true, {}},
        {" Viewport , TITLE ", true, {u"title"_qs}},
        {"any", true, {u"title"_qs}},
        {"any,readability", true, {u"title"_qs, u"readability"_qs}},
        {"titel", false, {}},
        {"title,", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TAuditSelection selection;
        QString error;
        EXPECT_EQ(Audit_Selection_From_Text(QString::fromLatin1(c.text), selection, error), c.valid);
        if (c.valid)
            EXPECT_EQ(selection.Failed(audits), c.failed);
        else
            EXPECT_FALSE(error.isEmpty());
    }
}
