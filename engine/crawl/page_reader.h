#pragma once
// Turns one fetched HTML page into its crawl record: the parts the site-wide
// checks compare, its links, images and forms, and the technical checks and
// readability of analyses over the same parsed document. The page is parsed
// once and its text is not kept.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include "engine/audits/audit_input.h"
#include "engine/crawl/crawl_site.h"

// A page of more links, images or forms than this keeps the first ones; the
// record says what was cut.
inline constexpr int kMaxPageLinks = 20000;
inline constexpr int kMaxPageImages = 5000;
inline constexpr int kMaxPageForms = 1000;

// Where the reader turns the addresses a page names into records: the crawl
// owns the address list and knows its scope.
class ICrawlAddressBook {
public:
    virtual ~ICrawlAddressBook() = default;
    // The record of a normalised address, made with `kind` when it is new.
    virtual TAddressId Intern(const QString &normalizedUrl, TAddressKind kind) = 0;
    virtual bool InScope(const QString &normalizedUrl) const = 0;
};

struct TFetchedPage {
    QUrl Url;          // the address that gave this answer
    QList<QPair<QByteArray, QByteArray>> Headers; // as sent
    QByteArray Body;
    TRobotsTxtAnswer Robots; // the site's robots.txt, for the robots-txt check
};

// Fills the page parts of `page` (titles to audits) from an HTML answer.
// Returns what was cut, if anything ("12,000 links: the first 20,000 kept").
QStringList Read_Crawled_Page(const TFetchedPage &fetched, TCrawledPage &page, ICrawlAddressBook &addresses);

// The robots directives of a page for our crawler: the robots meta values
// ("robots" and "pagewright") or the X-Robots-Tag values (for all, or
// prefixed "pagewright:"). Sets `noindex` and `nofollow`.
void Read_Robots_Directive(const QString &value, bool forAll, bool &noindex, bool &nofollow);
