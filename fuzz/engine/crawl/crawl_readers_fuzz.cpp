// Feeds fuzzed bytes to the crawl's readers of outside input: an address to
// normalise and resolve, a sitemap (plain or gzip), robots.txt's crawler
// directives and a page read into its record, and checks their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QHash>

#include "engine/crawl/crawl_address.h"
#include "engine/crawl/page_reader.h"
#include "engine/crawl/robots_directives.h"
#include "engine/crawl/sitemap_reader.h"

namespace {

// Aborting on a broken invariant makes libFuzzer record the input as a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Stands in for the crawl's address book and checks each address it is asked to intern: non-empty,
// within kMaxCrawlAddressLength and already in normal form.
class TFuzzAddressBook : public ICrawlAddressBook {
public:
    TAddressId Intern(const QString &url, TAddressKind) override
    {
        check(!url.isEmpty() && url.size() <= kMaxCrawlAddressLength);
        // The normal form is a fixed point.
        check(Normalize_Crawl_Url(url) == url);
        // Ids follow first sight from 0: a first address gets 0, a second distinct one 1, and the
        // first again gets 0, because the size is read before the insert.
        return Ids.contains(url) ? Ids.value(url) : Ids.insert(url, TAddressId(Ids.size())).value();
    }
    // Only addresses under the page's own host and root count as in scope.
    bool InScope(const QString &url) const override { return url.startsWith(u"http://site.test/"); }

    QHash<QString, TAddressId> Ids;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    // Normalising is checked to be idempotent; an empty result is not checked further.
    const QString normal = Normalize_Crawl_Url(text);
    if (!normal.isEmpty())
        check(Normalize_Crawl_Url(normal) == normal);
    const QString resolved = Resolve_Crawl_Link(QUrl(u"http://site.test/dir/page"_qs), text);
    if (!resolved.isEmpty())
        check(Normalize_Crawl_Url(resolved) == resolved);
    // The result is discarded; this only runs the prefix test on whatever the resolver returned,
    // the empty string included.
    TScopeTest(TCrawlScope::Prefix, u"http://site.test/dir/"_qs).Contains(resolved);

    QByteArray document;
    QString error;
    // With a limit of 1 << 20 bytes, a document that is accepted must read into at most
    // kMaxSitemapEntries entries; when it is not, any document left behind must come with an
    // error.
    if (Sitemap_Document(bytes, 1 << 20, document, error)) {
        const TSitemapDocument sitemap = Read_Sitemap(document);
        check(sitemap.Entries.size() <= kMaxSitemapEntries);
    } else {
        check(document.isEmpty() || !error.isEmpty());
    }

    // The crawl delay must stay between 0 and 60000 milliseconds, and the listed sitemaps within
    // kMaxRobotsSitemaps.
    const TRobotsDirectives robots = Read_Robots_Directives(bytes, u"pagewright"_qs);
    check(robots.CrawlDelayMs >= 0 && robots.CrawlDelayMs <= 60000);
    check(robots.Sitemaps.size() <= kMaxRobotsSitemaps);

    // An HTML answer from a fixed address whose Link header is the first 2000 bytes of the input
    // and whose body is the whole input.
    TFetchedPage fetched{QUrl(u"http://site.test/dir/page"_qs), {{"Content-Type", "text/html"}, {"Link", bytes.left(2000)}},
                         bytes, {}};
    TCrawledPage page;
    TFuzzAddressBook book;
    // Every address the page reader interns passes through the book, so each meets the checks in
    // Intern.
    Read_Crawled_Page(fetched, page, book);
    check(page.Links.size() <= kMaxPageLinks && page.Images.size() <= kMaxPageImages);
    return 0;
}
