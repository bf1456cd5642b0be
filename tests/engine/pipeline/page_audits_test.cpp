// The technical checks of whole runs: small pages served on 127.0.0.1 with
// chosen statuses, headers and robots.txt files, loaded by the pipeline in
// the offscreen browser, one case per verdict of every check.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTemporaryDir>

#include "tests/support/local_http_server.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/pipeline/analysis_run.h"

namespace {

// The audits of every page of one run (up to three pages).
std::vector<TPageAudits> RunPages(const QStringList &pages)
{
    // The folder is removed when RunPages returns, which is after the loop below has ended, so the
    // run never loses its working directory while it is still going.
    QTemporaryDir work;
    TNullAnalyseUi ui;
    TFm_Analyse analysis(ui, ui);
    TAnalysisRequest request;
    // The first address is the page itself and the rest become competitors; each test reads the
    // audits by this position (0, 1, 2). With an empty list, value(0) gives an empty address.
    request.Page = pages.value(0);
    request.Competitors = pages.mid(1);
    // Every test page is about coffee, and the default body of page() contains the word.
    request.Keywords[0].Text = u"coffee"_qs;
    request.Options.WorkingDirectory = work.path();
    request.Options.Validate = false;
    // Both limits put an end to each page's waits, so a page that never gets ready still lets the
    // run finish and loop.exec() return.
    request.Options.DocumentReadyTimeoutMs = 1500;
    request.Options.PageLimitMs = 20000;
    std::vector<TPageAudits> audits;
    // The handler captures audits by reference, so it must have run before the function returns.
    // The loop below only ends on RunFinished, which is what guarantees this. Pages are appended
    // in the order result.Page holds them.
    analysis.SetResultHandler([&](const clAnalyse_Result &result) {
        for (const auto &page : result.Page)
            audits.push_back(page->Audits);
    });
    QEventLoop loop;
    // This stays Failed unless RunFinished reports another kind, so a run that reports something
    // else shows up in the check below.
    TAnalysisOutcome::TKind kind = TAnalysisOutcome::Failed;
    // The loop is the context object, so this connection is dropped together with the loop when
    // the function returns.
    QObject::connect(&analysis, &TFm_Analyse::RunFinished, &loop, [&](const TAnalysisOutcome &outcome) {
        kind = outcome.Kind;
        loop.quit();
    });
    analysis.Begin_Analyse(request);
    loop.exec();
    // EXPECT rather than ASSERT, because a fatal assertion cannot return a value. The audits
    // gathered so far are still returned, so the later checks report what went wrong.
    EXPECT_EQ(kind, TAnalysisOutcome::Finished);
    return audits;
}

// Wraps a head and a body in a minimal English HTML document. The default body mentions the
// keyword.
QByteArray page(const QByteArray &head, const QByteArray &body = "<p>Roasting coffee at home.</p>")
{
    return "<!DOCTYPE html><html lang=\"en\"><head>" + head + "</head><body>" + body + "</body></html>";
}

// Title, description and viewport: the three head checks that page 0 of the first test passes and
// its 404 page fails without them.
const QByteArray kGoodHead = "<title>Home coffee roasting</title>"
                             "<meta name=\"description\" content=\"How to roast coffee at home.\">"
                             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";

// One expected verdict. Page is the position of the address in the list given to RunPages.
struct TExpected {
    int Page;
    TAuditId Id;
    TAuditVerdict Verdict;
};

void expect(const std::vector<TPageAudits> &audits, const std::vector<TExpected> &expected)
{
    for (const TExpected &e : expected) {
        // Names the page and the audit, so a failure inside the loop says which expectation it
        // came from.
        SCOPED_TRACE(QStringLiteral("page %1, %2").arg(e.Page).arg(QLatin1String(Audit_Id_Name(e.Id))).toStdString());
        // A run that returned too few pages stops this call here instead of indexing past the end.
        // The expectations after it in the same call are then skipped.
        ASSERT_LT(size_t(e.Page), audits.size());
        const TAuditResult &result = audits[size_t(e.Page)][e.Id];
        // Every page that is checked must also be marked as measured, not just carry a verdict.
        EXPECT_TRUE(audits[size_t(e.Page)].Measured);
        // Verdicts are compared by name, so a mismatch prints readable words. The audit's details
        // are printed with it.
        EXPECT_STREQ(Audit_Verdict_Name(result.Verdict), Audit_Verdict_Name(e.Verdict))
            << result.Details.join(u" | ").toStdString();
    }
}

constexpr TAuditVerdict Pass = TAuditVerdict::Pass;
constexpr TAuditVerdict Fail = TAuditVerdict::Fail;
constexpr TAuditVerdict NotApplicable = TAuditVerdict::NotApplicable;

} // namespace

TEST(PageAudits, AGoodPageAMissingOneAndARedirect)
{
    TLocalHttpServer site;
    // Only /private is disallowed, so every page of this site may be crawled, and RobotsTxt is
    // expected to pass for all of them.
    site.Serve("/robots.txt", TCannedReply{200, "text/plain", "# ours\nUser-agent: *\nDisallow: /private\n", {}, false});
    // The canonical and both hreflang links point at the page's own full address, which is what
    // lets them pass.
    const QByteArray self = site.Url(u"/ok"_qs).toUtf8();
    // The test expects every audit to pass with this page. That means an empty alt counts as
    // present, a "#top" link to an anchor on the page is accepted, and the alt-less image and the
    // "here" link inside noscript fail neither ImageAlt nor LinkText.
    site.Serve("/ok", page(kGoodHead + "<link rel=\"canonical\" href=\"" + self + "\">"
                               "<link rel=\"alternate\" hreflang=\"en-GB\" href=\"" + self + "\">"
                               "<link rel=\"alternate\" hreflang=\"x-default\" href=\"" + self + "\">"
                               "<script type=\"application/ld+json\">{\"@type\":\"HowTo\"}</script>",
                           "<p>Roasting.</p><a href=\"/guide\">Roasting guide</a><img src=\"a.png\" alt=\"\">"
                           "<a href=\"#top\">more</a><a id=\"top\"></a>"
                           "<noscript><img src=\"pixel.gif\"><a href=\"/x\">here</a></noscript>"));
    // A title of only a space fails Title, just as a missing one would.
    site.Serve("/missing", TCannedReply{404, "text/html", page("<title> </title>"), {}, false});
    // The redirect has no body and a relative Location. Page 2 is expected to be judged on /ok,
    // where it lands.
    site.Serve("/redirect", TCannedReply{301, "text/html", {}, "Location: /ok\r\n", false});

    const std::vector<TPageAudits> audits =
        RunPages({site.Url(u"/ok"_qs), site.Url(u"/missing"_qs), site.Url(u"/redirect"_qs)});
    ASSERT_EQ(audits.size(), 3u);
    // Page 0 must pass every audit, from 0 up to TAuditIdCount - 1.
    for (int i = 0; i < TAuditIdCount; ++i)
        expect(audits, {{0, TAuditId(i), Pass}});
    // The 404 page has no canonical, no images and no JSON-LD, so those checks do not apply to it.
    // It shares the site's robots.txt, so RobotsTxt still passes.
    expect(audits, {{1, TAuditId::HttpStatus, Fail}, {1, TAuditId::Title, Fail}, {1, TAuditId::MetaDescription, Fail},
                    {1, TAuditId::Viewport, Fail}, {1, TAuditId::Canonical, NotApplicable},
                    {1, TAuditId::ImageAlt, NotApplicable}, {1, TAuditId::StructuredData, NotApplicable},
                    {1, TAuditId::RobotsTxt, Pass}, {2, TAuditId::HttpStatus, Pass}, {2, TAuditId::Canonical, Pass}});
}

TEST(PageAudits, IndexingLinksImagesAndStructuredData)
{
    TLocalHttpServer site;
    // The name and the directive are in mixed case, so this fails Indexable only if both are
    // matched without regard to case.
    site.Serve("/meta", page(kGoodHead + "<meta name=\"ROBOTS\" content=\"NoIndex, follow\">"));
    // Here the noindex comes from a response header that is limited to one crawler, not from the
    // markup.
    site.Serve("/header", TCannedReply{200, "text/html", page(kGoodHead), "X-Robots-Tag: googlebot: noindex\r\n", false});
    // Each part breaks one check: a relative canonical (a full address passes elsewhere), a
    // made-up region code, JSON with a trailing comma, the vague "Click here", a javascript: link,
    // an anchor without href, and an image without alt.
    site.Serve("/faults",
               page(kGoodHead + "<link rel=\"canonical\" href=\"/faults\">"
                                "<link rel=\"alternate\" hreflang=\"en-UK\" href=\"https://example.com/uk\">"
                                "<script type=\"application/ld+json\">{\"@type\": \"Product\",}</script>",
                    "<a href=\"/x\">Click here</a><a href=\"javascript:void(0)\">Open</a>"
                    "<a onclick=\"go()\">Go on</a><img src=\"b.png\">"));
    const std::vector<TPageAudits> audits =
        RunPages({site.Url(u"/meta"_qs), site.Url(u"/header"_qs), site.Url(u"/faults"_qs)});
    // Page 2 is still indexable. Page 0 has no JSON-LD, so StructuredData does not apply to it
    // rather than failing.
    expect(audits, {{0, TAuditId::Indexable, Fail}, {1, TAuditId::Indexable, Fail}, {2, TAuditId::Indexable, Pass},
                    {2, TAuditId::Canonical, Fail}, {2, TAuditId::Hreflang, Fail}, {2, TAuditId::LinkText, Fail},
                    {2, TAuditId::CrawlableLinks, Fail}, {2, TAuditId::ImageAlt, Fail},
                    {2, TAuditId::StructuredData, Fail}, {0, TAuditId::StructuredData, NotApplicable}});
}

TEST(PageAudits, RobotsTxtFilesOfThreeSites)
{
    TLocalHttpServer broken;
    TLocalHttpServer failing;
    TLocalHttpServer blocking;
    // Each server serves its own root with a canonical pointing at itself, so only robots.txt
    // differs between the three sites.
    for (TLocalHttpServer *site : {&broken, &failing, &blocking})
        site->Serve("/", page(kGoodHead + "<link rel=\"canonical\" href=\"" + site->Url(u"/"_qs).toUtf8() + "\">"));
    broken.Serve("/robots.txt", TCannedReply{200, "text/plain", "User-agent: *\nDisalow: /x\n", {}, false});
    // A server error for robots.txt fails the check.
    failing.Serve("/robots.txt", TCannedReply{503, "text/plain", "later", {}, false});
    // A file that blocks the whole site is valid, so the check passes. The details must still say
    // that the page is disallowed.
    blocking.Serve("/robots.txt", TCannedReply{200, "text/plain", "User-agent: *\nDisallow: /\n", {}, false});
    const std::vector<TPageAudits> audits = RunPages({broken.Url(u"/"_qs), failing.Url(u"/"_qs), blocking.Url(u"/"_qs)});
    expect(audits, {{0, TAuditId::RobotsTxt, Fail}, {1, TAuditId::RobotsTxt, Fail}, {2, TAuditId::RobotsTxt, Pass},
                    {2, TAuditId::Canonical, Pass}});
    // The checks below index audits directly, without the bound check inside expect().
    ASSERT_EQ(audits.size(), 3u);
    EXPECT_TRUE(audits[0][TAuditId::RobotsTxt].Details.join(u'\n').contains(u"Line 2"_qs));
    EXPECT_TRUE(audits[2][TAuditId::RobotsTxt].Details.join(u'\n').contains(u"disallows this page"_qs));
}

TEST(PageAudits, CanonicalToTheRootAndARedirectToAMissingPage)
{
    TLocalHttpServer site;
    // A deep page whose canonical points at the site root is expected to fail Canonical, although
    // it passes HttpStatus.
    site.Serve("/deep/page", page(kGoodHead + "<link rel=\"canonical\" href=\"" + site.Url(u"/"_qs).toUtf8() + "\">"));
    // /nowhere is never served, so the redirect ends at a missing page and HttpStatus fails.
    site.Serve("/gone", TCannedReply{308, "text/html", {}, "Location: /nowhere\r\n", false});
    const std::vector<TPageAudits> audits = RunPages({site.Url(u"/deep/page"_qs), site.Url(u"/gone"_qs)});
    expect(audits, {{0, TAuditId::Canonical, Fail}, {0, TAuditId::HttpStatus, Pass}, {1, TAuditId::HttpStatus, Fail}});
}

// The page as a crawler's browser sees it: a style sheet inside <noscript>
// (which hides the page from visitors without scripts) hides nothing from
// the checks, so the images and their missing alt texts count. A page whose
// redirects never end fails http-status.
TEST(PageAudits, NoscriptStylesHideNothingAndARedirectLoopFails)
{
    TLocalHttpServer site;
    // The noscript style would hide every element of the page, including the image without alt.
    site.Serve("/hidden", page(kGoodHead + "<noscript><style>table,div,span,p,img{display:none}</style></noscript>",
                               "<div><p>Roasting coffee.</p><img src=\"c.png\"></div>"));
    // /loop and /loop2 redirect to each other, so no request ever gets a final answer.
    site.Serve("/loop", TCannedReply{302, "text/html", {}, "Location: /loop2\r\n", false});
    site.Serve("/loop2", TCannedReply{302, "text/html", {}, "Location: /loop\r\n", false});
    const std::vector<TPageAudits> audits = RunPages({site.Url(u"/hidden"_qs), site.Url(u"/loop"_qs)});
    expect(audits, {{0, TAuditId::ImageAlt, Fail}, {1, TAuditId::HttpStatus, Fail}});
}
