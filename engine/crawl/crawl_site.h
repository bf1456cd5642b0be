#pragma once
// What a site crawl found, as plain values: one record per address the crawl
// knows (pages, resources, external links, addresses robots.txt keeps out),
// each page's parts that the site-wide checks compare, and what the crawl
// cut. Records live in one vector indexed by their id; links, images, forms,
// canonicals and alternates name their target by that id, so a site of
// 100,000 pages holds each address once and no page text at all.
#include "engine/model/page_audits.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

using TAddressId = qint32;
inline constexpr TAddressId NoAddress = -1;

// Which part of the site an address is, from how the crawl came to know it.
enum class TAddressKind : quint8 {
    Page,     // linked with <a>/<area>, the start, a sitemap entry, a canonical or hreflang target
    Resource, // an image, script, style or other resource the page uses
    External, // out of scope
};

// What became of the request for an address.
enum class TFetchState : quint8 {
    NotRequested, // known but never requested (external without --check-external, beyond the limits)
    Answered,     // an answer came (any status); Truncated says whether all of it was read
    Failed,       // no answer: connection, TLS, DNS, a redirect to another scheme...; Error says why
    TimedOut,     // no complete answer within the timeout
    Blocked,      // robots.txt disallows it: never requested
};

// One redirect answered on the way from an address to its final address.
struct TRedirectHop {
    QString Url;   // the address that answered the redirect
    int Status = 0; // 301, 302, 303, 307, 308
};

// One <a href> or <area href> of a page.
struct TCrawlLink {
    TAddressId Target = NoAddress; // resolved and normalised
    QString Anchor;   // the link's text (alt of an image link), blanks collapsed
    QString Rel;      // as written
    QString Frame;    // the target attribute, as written
    bool Internal = false; // the target is in scope
    bool Nofollow = false; // rel names nofollow
};

struct TCrawlImage {
    TAddressId Target = NoAddress;
    bool AltPresent = false; // an alt attribute, even an empty one
};

struct TCrawlForm {
    TAddressId Target = NoAddress; // the resolved action (the page itself without one)
    QString Method;                // lower case, "get" without one
};

// A canonical from <link rel=canonical> or the Link header.
struct TCrawlCanonical {
    QString Written;          // as written
    bool Relative = false;    // not an absolute address
    bool FromHeader = false;  // from the Link header, else from the HTML
    TAddressId Target = NoAddress; // resolved; NoAddress when it cannot be resolved
};

// A <link rel=alternate hreflang> (or the same in the Link header).
struct TCrawlAlternate {
    QString Hreflang;         // as written ("de-AT", "x-default")
    QString Written;
    TAddressId Target = NoAddress;
};

// One technical check of analyses on this page, the same ids as there.
// (TPageAudits keeps them as the analysis does; Audits.Measured is false for
// records that are no 200 HTML page.)

struct TCrawledPage {
    // The address and its answer.
    QString Url;                 // normalised, as requested
    TAddressKind Kind = TAddressKind::Page;
    bool InScope = false;
    TFetchState State = TFetchState::NotRequested;
    QString Error;               // why there is no (complete) answer
    int Status = 0;              // the final answer's status after the redirects; 0 without one
    QList<TRedirectHop> Hops;    // the redirects in order, the address itself first; empty: none
    bool RedirectLoop = false;   // the chain came back to an address it passed
    QString FinalUrl;            // where the redirects ended (the address itself without any)
    TAddressId Final = NoAddress; // the final address's own record (it holds the page's parts)
    QString ContentType;         // media type only, lower case ("text/html")
    qint64 Bytes = 0;            // the body's size as read
    bool Truncated = false;      // cut at --max-page-bytes: the rest was not read
    qint32 TimeToFirstByteMs = -1; // -1: not measured
    qint32 Depth = -1;           // click depth; -1: not reached through followed links
    bool InSitemap = false;

    // The page's parts (only for an HTML answer that was read).
    QStringList Titles;          // every <title>, trimmed
    QStringList Descriptions;    // every meta description's content, trimmed
    QStringList H1s;             // the text of every <h1>, trimmed
    QList<quint8> HeadingLevels; // every heading's level (1..6) in document order
    QList<TCrawlCanonical> Canonicals;
    bool MetaNoindex = false, MetaNofollow = false;     // robots meta for all or our token
    bool HeaderNoindex = false, HeaderNofollow = false; // X-Robots-Tag
    QList<TCrawlAlternate> Alternates;
    QString HtmlLang;            // <html lang>, trimmed; empty without one
    qint32 WordCount = 0;        // words of visible text
    quint64 ContentFingerprint = 0; // Visible_Text_Print; 0: no text
    QByteArray NearDuplicateSignature; // Visible_Text_Print; empty: too little text
    QList<TCrawlLink> Links;
    QList<TCrawlImage> Images;
    QList<TCrawlForm> Forms;
    TPageAudits Audits;          // the twelve checks and readability of analyses

    bool IsHtml() const;
    bool Noindex() const { return MetaNoindex || HeaderNoindex; }
    bool Nofollow() const { return MetaNofollow || HeaderNofollow; }
    bool Redirected() const { return !Hops.isEmpty(); }
    // A 200 HTML page in scope that was read without redirects: the records
    // the page checks look at.
    bool IsCrawledPage() const;
};

// One <loc> of a sitemap.
struct TSitemapEntry {
    TAddressId Target = NoAddress; // its record (its status is that record's)
    QString Sitemap;               // the sitemap file that lists it
};

// A sitemap file the crawl read (or tried to).
struct TSitemapFile {
    QString Url;
    int Status = 0;
    QString Error;        // why it was not read (entirely)
    qint32 Entries = 0;
};

// Something the crawl did not do completely, and why ("max-pages: 3,214
// addresses not requested", "/a/a/a/...: address longer than ...").
struct TCrawlCut {
    QString Url;     // the address concerned; empty for the crawl as a whole
    QString Reason;
};

enum class TCrawlScope : quint8 { Host, Domain, Prefix };

// The options a crawl ran with (the command's defaults).
struct TCrawlOptions {
    qint32 MaxPages = 10000;
    qint32 MaxDepth = -1; // -1: none
    TCrawlScope Scope = TCrawlScope::Host;
    qint32 Concurrency = 4;
    qint32 DelayMs = 0;
    qint32 TimeoutS = 20;
    qint64 MaxPageBytes = 16 * 1024 * 1024;
    bool IgnoreRobots = false;
    bool CheckExternal = false;
};

struct TCrawlSite {
    QString StartUrl;        // as given
    QString ScopeUrl;        // the start after its redirects: what "in scope" is measured from
    TCrawlOptions Options;
    QDateTime Started, Finished;
    QList<TCrawledPage> Pages; // indexed by TAddressId; Pages[0] is the start
    QList<TSitemapEntry> SitemapEntries;
    QList<TSitemapFile> Sitemaps;
    QList<TCrawlCut> Cuts;
    bool Interrupted = false;

    const TCrawledPage &Page(TAddressId id) const { return Pages[id]; }
    bool Valid(TAddressId id) const { return id >= 0 && id < Pages.size(); }
};

enum class TSiteIssueSeverity : quint8 { Error, Warning, Notice };

// One finding of the site-wide checks.
struct TSiteIssue {
    QString Id;                  // "broken-link", "audit:link-text", ...
    TSiteIssueSeverity Severity = TSiteIssueSeverity::Notice;
    QString Url;                 // the page it is on
    QStringList Related;         // the other addresses concerned
    QStringList Details;         // plain text
};

// The names the outputs use: "error", "warning", "notice"; "page",
// "resource", "external"; "not-requested", "answered", "failed",
// "timed-out", "blocked"; "host", "domain", "prefix".
const char *Site_Issue_Severity_Name(TSiteIssueSeverity severity);
const char *Address_Kind_Name(TAddressKind kind);
const char *Fetch_State_Name(TFetchState state);
const char *Crawl_Scope_Name(TCrawlScope scope);
