#pragma once
// The crawl of one site: requests addresses with the program's HTTP client,
// a few at a time, in the order of their click depth, obeying robots.txt,
// the limits and the site's pace; reads each page into its record and
// commits the finished addresses to the crawl database in small batches as
// they come. Runs on the thread's event loop and never blocks it.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <deque>
#include <memory>

#include "engine/audits/robots_txt.h"
#include "engine/crawl/crawl_address.h"
#include "engine/crawl/crawl_site.h"
#include "engine/crawl/crawl_store.h"
#include "engine/crawl/page_reader.h"
#include "platform/http/http_fetch.h"

// The crawler's name in robots.txt, lower case.
inline constexpr char kCrawlerToken[] = "pagewright";
inline constexpr int kMaxRedirectHops = 10;
inline constexpr int kMaxRetries = 2;          // after a 429 or 503
inline constexpr int kMaxRetryAfterS = 60;     // a longer Retry-After is waited this long
inline constexpr int kMaxSitemapFiles = 1000;  // sitemaps read in one crawl, indexes included
// Finished addresses are committed once the answers that arrived together
// are handled, before the crawl waits for anything again: a killed crawl
// loses only what was under way, and answers that come at once share one
// transaction.
inline constexpr int kCommitEveryMs = 0;

struct TCrawlProgress {
    int Done = 0;     // addresses finished
    int Queued = 0;   // waiting
    int Errors = 0;   // no answer, or 4xx/5xx
    double PagesPerSecond = 0;
    qint64 ElapsedMs = 0;
};

class TSiteCrawler : public QObject, private ICrawlAddressBook {
    Q_OBJECT
public:
    // `site` holds the start address and the options (and, resuming, what
    // the store held); both outlive the crawler. `http` are the request
    // options (user agent, proxy, trusted roots); the crawl sets the rest.
    TSiteCrawler(TCrawlSite &site, TCrawlStore &store, THttpRequestOptions http, QObject *parent = nullptr);
    ~TSiteCrawler() override;

    // A new crawl from site.StartUrl. False when it is no http(s) address.
    bool Start();
    // Goes on with the stored crawl: the frontier and redirects as loaded.
    void Resume(const QList<TFrontierEntry> &frontier, const QHash<TAddressId, TStoredRedirect> &redirects);
    // Stops: requests under way are dropped (they stay in the frontier).
    void Interrupt();

    const TCrawlProgress &Progress() const { return FProgress; }
    // False when the start address could not be crawled (no answer, or a
    // redirect chain leading nowhere).
    bool StartReached() const;
    // The redirects seen, for Resolve_Redirect_Chains.
    const QHash<TAddressId, TStoredRedirect> &Redirects() const { return FRedirects; }
    QString StoreError() const { return FStoreError; }

signals:
    void ProgressChanged();
    // The crawl ended (finished, interrupted, or the store failed).
    void Finished();

private:
    enum class TJob : quint8 { Robots, Sitemap, Page, Resource, External };
    struct TRequest;
    struct TOriginRobots {
        bool Loaded = false;
        bool Requested = false;
        TRobotsTxt Rules;
        TRobotsTxtAnswer Answer;
        int DelayMs = 0;
        QString Unreachable; // why everything is kept off the site; empty when robots.txt was read
    };
    struct TWaiting {
        TAddressId Id = NoAddress;
        qint32 RedirectHops = 0;
    };

    // ICrawlAddressBook
    TAddressId Intern(const QString &normalizedUrl, TAddressKind kind) override;
    bool InScope(const QString &normalizedUrl) const override;

    void Enqueue(TAddressId id, qint32 depth, bool follow, qint32 redirectHops);
    void EnqueueResource(TAddressId id);
    void Pump();
    bool StartNext();
    void Launch(TJob job, TAddressId id, const QString &url, qint32 redirectHops);
    void OnAnswer(TRequest *request, bool timedOut);
    void PageAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut);
    void ResourceAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut);
    void RobotsAnswered(TRequest &request, const THttpAnswer &answer);
    void SitemapAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut);
    void Redirect(TAddressId id, const THttpAnswer &answer, qint32 redirectHops);
    void FollowLinks(TAddressId id);
    TOriginRobots &RobotsFor(const QString &normalizedUrl);
    void RequestSitemaps();
    void Cut(const QString &url, const QString &reason);
    void ScheduleCommit();
    void Commit();
    void Finish();
    void CountFinished(const TCrawledPage &page);
    int PaceMs() const;

    TCrawlSite &FSite;
    TCrawlStore &FStore;
    THttpRequestOptions FHttp;
    // One network client for the whole crawl: kept-alive connections are
    // reused and the client's thread starts once. It keeps no cookies.
    std::unique_ptr<QNetworkAccessManager> FClient;
    TScopeTest FScope;
    bool FScopeFixed = false; // false while the start address's redirects are followed
    QHash<QString, TAddressId> FIds;
    QHash<TAddressId, TStoredRedirect> FRedirects;
    QHash<TAddressId, TFrontierEntry> FQueued; // in the frontier, by id
    std::deque<TAddressId> FFollowQueue;  // pages whose links are followed, by depth
    std::deque<TAddressId> FCheckQueue;   // pages requested for their status and parts only
    std::deque<TAddressId> FResourceQueue; // resources and external links
    std::deque<QString> FSitemapQueue;
    QSet<QString> FSitemapsSeen;
    bool FSitemapsRequested = false;
    QHash<QString, TOriginRobots> FRobots; // by origin
    QList<TRequest *> FInFlight;
    int FPagesRequested = 0;
    int FFollowInFlight = 0;
    int FNotRequestedForLimit = 0; // beyond --max-pages
    QElapsedTimer FClock;
    qint64 FNextStartMs = 0;
    QTimer FPaceTimer;
    QTimer FCommitTimer;
    bool FInterrupted = false;
    bool FFinished = false;
    QString FStoreError;
    TCrawlProgress FProgress;
};
