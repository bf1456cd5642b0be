#pragma once
// Addresses as the crawl compares them: one spelling per resource, so that
// no address is requested twice, and the scope test that decides which
// addresses belong to the crawled site.
#include <QString>
#include <QUrl>

#include "engine/crawl/crawl_site.h"

// Addresses longer than this are not crawled (a hostile page can make them
// grow without end); the crawl reports them as cut.
inline constexpr int kMaxCrawlAddressLength = 8192;

// The normal form of an http(s) address: fragment dropped, scheme and host
// in lower case, the default port dropped, dot segments removed, percent
// escapes of unreserved characters decoded and the others in upper case,
// an empty path made "/". Empty for anything that is not an http(s) address
// with a host, or that is longer than kMaxCrawlAddressLength.
QString Normalize_Crawl_Url(const QUrl &url);
QString Normalize_Crawl_Url(const QString &address);

// `href` (as written in a page) resolved against the page's address and
// normalised; empty when it names no http(s) address.
QString Resolve_Crawl_Link(const QUrl &base, const QString &href);


// Parses "host", "domain" or "prefix"; false for anything else.
bool Crawl_Scope_From_Name(const QString &name, TCrawlScope &kind);

// Which addresses the crawl follows, anchored at the start address after
// its redirects.
class TScopeTest {
public:
    TScopeTest() = default;
    TScopeTest(TCrawlScope kind, const QString &normalizedStart);

    // Host: the same scheme, host and port. Domain: the start's host without
    // a leading "www." and every host below it, over http or https. Prefix:
    // the same scheme, host and port, and a path that begins with the start
    // address's folder.
    bool Contains(const QString &normalizedUrl) const;

private:
    TCrawlScope FKind = TCrawlScope::Host;
    QString FOrigin; // "scheme://host[:port]"
    QString FDomain; // Domain: the host the others must end with
    QString FPrefix; // Prefix: origin and folder, ending in "/"
};
