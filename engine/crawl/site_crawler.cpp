/*
 * Crawls a site from a start address, recording every address and answer in the shared site record
 * and persisting each change to the store. Start or Resume fills a frontier, which is a map of
 * queued entries plus three queues of ids. Pump keeps up to the configured number of requests in
 * flight through StartNext. StartNext fetches an origin's robots.txt before any of its addresses
 * and respects pacing. Each answer comes back through OnAnswer, which retries or restarts it, or
 * hands it to a handler that records it and enqueues what it names. Store writes open with Begin
 * and are committed by a timer. Finish runs once nothing is in flight.
 */
#include "engine/crawl/site_crawler.h"

#include <QNetworkAccessManager>
#include <QDateTime>

#include <functional>

#include "engine/audits/robots_txt.h"
#include "engine/crawl/robots_directives.h"
#include "engine/crawl/sitemap_reader.h"

namespace {

// Individual cuts kept; beyond this they are only counted.
constexpr int kMaxCuts = 1000;

// Only these statuses are treated as redirects; 300 and 304 are ordinary answers.
bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString mediaType(const QByteArray &contentType)
{
    // For example, "Text/HTML; charset=UTF-8" gives "text/html".
    return QString::fromLatin1(contentType.split(';').value(0).trimmed().toLower());
}

QString originOf(const QString &normalizedUrl)
{
    const qsizetype slash = normalizedUrl.indexOf(u'/', normalizedUrl.indexOf(u"://") + 3);
    return slash < 0 ? normalizedUrl : normalizedUrl.left(slash);
}

QString pathAndQuery(const QString &normalizedUrl)
{
    const qsizetype slash = normalizedUrl.indexOf(u'/', normalizedUrl.indexOf(u"://") + 3);
    // An address without a path gives "/", so robots rules always get a path.
    return slash < 0 ? u"/"_qs : normalizedUrl.mid(slash);
}

// Retry-After: delay seconds or an HTTP date; bounded.
int retryAfterMs(const QByteArray &value, int retry)
{
    // Without a usable header, the wait is 1 s on the first retry, 2 s on the second, and so on.
    // Seconds are clamped to 0..kMaxRetryAfterS. A date already past gives 0.
    const int fallback = 1000 * (retry + 1);
    const QByteArray trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 seconds = trimmed.toLongLong(&ok);
    if (ok)
        return int(qBound<qint64>(0, seconds, qint64(kMaxRetryAfterS)) * 1000);
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(trimmed), Qt::RFC2822Date);
    if (!when.isValid())
        return fallback;
    return int(qBound<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(when), qint64(kMaxRetryAfterS) * 1000));
}

bool isError(const TCrawledPage &page)
{
    // A blocked address and a redirect do not count as errors; a 4xx or 5xx answer does.
    return page.State == TFetchState::Failed || page.State == TFetchState::TimedOut
           || (page.State == TFetchState::Answered && page.Status >= 400);
}

} // namespace

// One request under way. It is owned through FInFlight and deleted once answered or interrupted.
struct TSiteCrawler::TRequest {
    TJob Job = TJob::Page;
    TAddressId Id = NoAddress;
    QString Url;
    TFrontierEntry Entry;
    int Retries = 0;
    // Set after a 405 or 501 answer to a HEAD. It allows only one such restart per request.
    bool HeadRefused = false; // a HEAD was refused: GET for the headers instead
    std::unique_ptr<THttpFetch> Fetch;
    // Fires OnAnswer as a timeout if no answer arrives within TimeoutS. Each attempt restarts it.
    QTimer Deadline;
    // Rebuilds a fresh fetch with the same options. Retries therefore never pass through Launch,
    // so they neither count again nor move the pacing.
    std::function<void()> Restart; // the same request again (a retry, GET after HEAD)
};

TSiteCrawler::TSiteCrawler(TCrawlSite &site, TCrawlStore &store, THttpRequestOptions http, QObject *parent)
    : QObject(parent)
    , FSite(site)
    , FStore(store)
    , FHttp(std::move(http))
    , FClient(THttpFetch::NewSharedClient())
{
    // The pace timer wakes Pump when the next start is allowed. The commit timer commits a batch
    // of store writes.
    FPaceTimer.setSingleShot(true);
    connect(&FPaceTimer, &QTimer::timeout, this, &TSiteCrawler::Pump);
    FCommitTimer.setSingleShot(true);
    connect(&FCommitTimer, &QTimer::timeout, this, &TSiteCrawler::Commit);
}

// The destructor deletes any requests still under way, together with the fetches they own.
TSiteCrawler::~TSiteCrawler()
{
    qDeleteAll(FInFlight);
}

// Returns false, and starts nothing, when the start address does not normalise. The scope is set
// before interning, so the start is judged in scope. The first commit saves the settings and the
// queued start before any request is made. Pump runs later, from the event loop.
bool TSiteCrawler::Start()
{
    const QString start = Normalize_Crawl_Url(FSite.StartUrl);
    if (start.isEmpty())
        return false;
    FSite.Started = QDateTime::currentDateTimeUtc();
    FSite.ScopeUrl = start;
    FScope = TScopeTest(FSite.Options.Scope, start);
    FClock.start();
    FStore.Begin();
    FStore.SaveSettings(FSite);
    const TAddressId id = Intern(start, TAddressKind::Page);
    Enqueue(id, 0, true, 0);
    Commit();
    QTimer::singleShot(0, this, &TSiteCrawler::Pump);
    return true;
}

// Rebuilds the in-memory state from a stored crawl: the id map, progress counts, pages already
// requested (for --max-pages), whether the scope is settled, the sitemaps seen, and the three
// queues.
void TSiteCrawler::Resume(const QList<TFrontierEntry> &frontier, const QHash<TAddressId, TStoredRedirect> &redirects)
{
    FClock.start();
    FRedirects = redirects;
    FScope = TScopeTest(FSite.Options.Scope, FSite.ScopeUrl);
    for (TAddressId id = 0; id < FSite.Pages.size(); ++id) {
        const TCrawledPage &page = FSite.Pages[id];
        FIds.insert(page.Url, id);
        if (page.State != TFetchState::NotRequested)
            CountFinished(page);
        // Blocked pages are not counted, matching Launch, which counts only pages actually
        // requested.
        if (page.Kind == TAddressKind::Page && page.State != TFetchState::NotRequested
            && page.State != TFetchState::Blocked)
            ++FPagesRequested;
    }
    // The start's redirects decided the scope once its chain ended.
    TAddressId end = FSite.Pages.isEmpty() ? NoAddress : 0;
    // Follows the stored chain from address 0 for at most kMaxRedirectHops + 1 steps, which also
    // stops a cycle. If address 0 redirects to 3 and 3 was never requested, the scope stays open,
    // so 3's own redirect can still move it.
    for (int hops = 0; end != NoAddress && FRedirects.contains(end) && hops <= kMaxRedirectHops; ++hops)
        end = FRedirects[end].Target;
    FScopeFixed = end == NoAddress || FSite.Pages[end].State != TFetchState::NotRequested;
    for (const TSitemapFile &sitemap : FSite.Sitemaps)
        FSitemapsSeen.insert(sitemap.Url);
    // The stored setting covers a crawl whose sitemap requests yielded no stored file.
    FSitemapsRequested = !FSite.Sitemaps.isEmpty() || FStore.Setting(u"sitemaps"_qs) == u"requested";
    for (const TFrontierEntry &entry : frontier) {
        FQueued.insert(entry.Id, entry);
        if (entry.Follow)
            FFollowQueue.push_back(entry.Id);
        else if (FSite.Pages[entry.Id].Kind == TAddressKind::Page)
            FCheckQueue.push_back(entry.Id);
        else
            FResourceQueue.push_back(entry.Id);
    }
    QTimer::singleShot(0, this, &TSiteCrawler::Pump);
}

// Also called by Commit when the store fails. Finish then marks the crawl interrupted instead of
// finished.
void TSiteCrawler::Interrupt()
{
    if (FFinished)
        return;
    FInterrupted = true;
    qDeleteAll(FInFlight); // their addresses stay in the frontier
    FInFlight.clear();
    Finish();
}

// Follows the start's redirects, with one extra hop as a bound against cycles. It is true only
// when the chain ends in an answer below 400 that is not a redirect.
bool TSiteCrawler::StartReached() const
{
    if (FSite.Pages.isEmpty())
        return false;
    TAddressId at = 0;
    for (int hops = 0; FRedirects.contains(at) && hops <= kMaxRedirectHops + 1; ++hops)
        at = FRedirects[at].Target;
    const TCrawledPage &end = FSite.Pages[at];
    return end.State == TFetchState::Answered && !isRedirectStatus(end.Status) && end.Status < 400;
}

// Returns the id of a known address, or appends a record whose id is its index. Callers holding a
// reference to a record must fetch it again afterwards. An out-of-scope address is External
// whatever kind is asked for.
TAddressId TSiteCrawler::Intern(const QString &normalizedUrl, TAddressKind kind)
{
    const auto found = FIds.constFind(normalizedUrl);
    if (found != FIds.constEnd()) {
        TCrawledPage &page = FSite.Pages[*found];
        // An image that is also linked is a page.
        if (kind == TAddressKind::Page && page.Kind == TAddressKind::Resource && page.InScope
            && page.State == TFetchState::NotRequested && !FQueued.contains(*found)) {
            // The promotion is only made while the address is neither requested nor queued, so it
            // never sits in the resource queue as a page.
            page.Kind = TAddressKind::Page;
            FStore.SaveAddress(*found, page);
        }
        return *found;
    }
    TCrawledPage page;
    page.Url = normalizedUrl;
    page.InScope = InScope(normalizedUrl);
    page.Kind = page.InScope ? kind : TAddressKind::External;
    const TAddressId id = TAddressId(FSite.Pages.size());
    FSite.Pages.append(std::move(page));
    FIds.insert(normalizedUrl, id);
    FStore.SaveAddress(id, FSite.Pages.last());
    return id;
}

bool TSiteCrawler::InScope(const QString &normalizedUrl) const
{
    return FScope.Contains(normalizedUrl);
}

// Depth -1 means unknown. A followed discovery lowers a known depth or sets an unknown one: a page
// at depth 3 found again at depth 2 becomes depth 2. Requested addresses only take the new depth.
// A queued check entry found through a followed link moves to the follow queue, and its old id
// becomes stale.
void TSiteCrawler::Enqueue(TAddressId id, qint32 depth, bool follow, qint32 redirectHops)
{
    TCrawledPage &page = FSite.Pages[id];
    const bool deeper = page.Depth >= 0 && depth >= page.Depth;
    if (follow && !deeper && depth >= 0) {
        page.Depth = depth;
        FStore.SaveAddress(id, page);
    }
    if (page.State != TFetchState::NotRequested)
        return;
    const auto queued = FQueued.find(id);
    if (queued != FQueued.end()) {
        if (follow && !queued->Follow) {
            // Found again through a followed link: its links are followed too.
            queued->Follow = true;
            queued->Depth = depth;
            FFollowQueue.push_back(id);
            FStore.Queue(*queued);
        }
        return;
    }
    // The depth limit is checked only here, for new entries. Finish counts what it kept out.
    if (follow && FSite.Options.MaxDepth >= 0 && depth > FSite.Options.MaxDepth)
        return; // left for the cut of --max-depth (it keeps its depth)
    // Unfollowed entries carry depth -1 in the frontier.
    const TFrontierEntry entry{id, follow ? depth : -1, follow, redirectHops};
    FQueued.insert(id, entry);
    FStore.Queue(entry);
    (follow ? FFollowQueue : FCheckQueue).push_back(id);
}

// Resources are never followed and start with no redirect hops. An address already requested or
// queued is ignored.
void TSiteCrawler::EnqueueResource(TAddressId id)
{
    if (FSite.Pages[id].State != TFetchState::NotRequested || FQueued.contains(id))
        return;
    const TFrontierEntry entry{id, -1, false, 0};
    FQueued.insert(id, entry);
    FStore.Queue(entry);
    FResourceQueue.push_back(id);
}

int TSiteCrawler::PaceMs() const
{
    // Only the scope origin's crawl-delay counts. With a delay of 500 ms and a crawl-delay of 2000
    // ms, the pace is 2000 ms.
    const auto robots = FRobots.constFind(originOf(FSite.ScopeUrl));
    return qMax(FSite.Options.DelayMs, robots == FRobots.constEnd() ? 0 : robots->DelayMs);
}

void TSiteCrawler::Pump()
{
    if (FInterrupted || FFinished)
        return;
    // Concurrency below 1 is treated as 1.
    while (FInFlight.size() < qMax(1, FSite.Options.Concurrency) && StartNext()) {
    }
    // A pending paced start keeps the crawl alive even when nothing is in flight.
    if (FInFlight.isEmpty() && !FPaceTimer.isActive())
        Finish();
}

TSiteCrawler::TOriginRobots &TSiteCrawler::RobotsFor(const QString &normalizedUrl)
{
    // This creates an empty, unloaded entry for an origin seen for the first time.
    return FRobots[originOf(normalizedUrl)];
}

// Returns true when it launched a request, and false when nothing can start now.
bool TSiteCrawler::StartNext()
{
    const int pace = PaceMs();
    // Launch sets FNextStartMs. With a pace of 1000 ms, a last launch at 4200 ms and a current
    // time of 4700 ms, the timer waits 500 ms.
    if (pace > 0 && FClock.elapsed() < FNextStartMs) {
        if (!FPaceTimer.isActive())
            FPaceTimer.start(int(FNextStartMs - FClock.elapsed()));
        return false;
    }
    // Queued sitemaps go before any address, with no robots test. RequestSitemaps already tested
    // the guessed one.
    if (!FSitemapQueue.empty()) {
        const QString url = FSitemapQueue.front();
        FSitemapQueue.pop_front();
        Launch(TJob::Sitemap, NoAddress, url, 0);
        return true;
    }
    // Pages by depth first; pages only checked once no followed page is
    // under way (one may still reach them by a link); then resources.
    std::deque<TAddressId> *queue = nullptr;
    for (;;) {
        if (!FFollowQueue.empty())
            queue = &FFollowQueue;
        else if (!FCheckQueue.empty() && FFollowInFlight == 0)
            queue = &FCheckQueue;
        else if (!FResourceQueue.empty())
            queue = &FResourceQueue;
        else
            return false;
        const TAddressId id = queue->front();
        const auto entry = FQueued.constFind(id);
        // Entries upgraded by Enqueue stay in the check queue as stale ids and are dropped here.
        if (entry == FQueued.constEnd() || (queue == &FCheckQueue && entry->Follow)) {
            queue->pop_front(); // done already, or moved to the followed pages
            continue;
        }
        TCrawledPage &page = FSite.Pages[id];
        const bool isPage = page.Kind == TAddressKind::Page;
        // Every page popped past the limit adds one to the count reported by Finish.
        if (isPage && FPagesRequested >= FSite.Options.MaxPages) {
            queue->pop_front();
            FQueued.remove(id);
            ++FNotRequestedForLimit; // stays in the frontier: a resumed crawl with a larger limit goes on
            continue;
        }
        TOriginRobots &robots = RobotsFor(page.Url);
        // While an origin's robots.txt is pending, the address stays at the front, and every queue
        // waits, including addresses of other origins.
        if (!robots.Loaded) {
            if (robots.Requested)
                return false; // waits for robots.txt of its site
            robots.Requested = true;
            Launch(TJob::Robots, NoAddress, originOf(page.Url) + u"/robots.txt"_qs, 0);
            return true;
        }
        queue->pop_front();
        // When robots.txt is unreachable, Blocked carries its reason; otherwise that reason is
        // empty.
        if (!Robots_Txt_Allows(robots.Rules, QLatin1String(kCrawlerToken), pathAndQuery(page.Url))) {
            if (!FSite.Options.IgnoreRobots) {
                FStore.Begin();
                page.State = TFetchState::Blocked;
                page.Error = robots.Unreachable;
                FQueued.remove(id);
                FStore.Unqueue(id);
                FStore.SaveAddress(id, page);
                CountFinished(page);
                ScheduleCommit();
                continue;
            }
            Cut(page.Url, u"robots.txt disallows this address; requested because of --ignore-robots"_qs);
        }
        // Unchecked external addresses leave the frontier and stay NotRequested.
        if (page.Kind == TAddressKind::External && !FSite.Options.CheckExternal) {
            FQueued.remove(id);
            FStore.Unqueue(id);
            continue;
        }
        // Only the hop count is passed; Launch reads the entry itself.
        const TFrontierEntry frontier = *entry;
        Launch(isPage ? TJob::Page : page.Kind == TAddressKind::External ? TJob::External : TJob::Resource, id,
               page.Url, frontier.RedirectHops);
        return true;
    }
}

void TSiteCrawler::Launch(TJob job, TAddressId id, const QString &url, qint32 redirectHops)
{
    auto *request = new TRequest;
    request->Job = job;
    request->Id = id;
    request->Url = url;
    // Robots and sitemap jobs have no address and keep a default entry. In every case the hop
    // count comes from the caller.
    if (id != NoAddress)
        request->Entry = FQueued.value(id, TFrontierEntry{id, -1, false, redirectHops});
    request->Entry.RedirectHops = redirectHops;
    if (job == TJob::Page) {
        ++FPagesRequested;
        if (request->Entry.Follow)
            ++FFollowInFlight;
    }
    FInFlight.append(request);
    // Pacing is measured from each launch.
    if (PaceMs() > 0)
        FNextStartMs = FClock.elapsed() + PaceMs();

    request->Deadline.setSingleShot(true);
    connect(&request->Deadline, &QTimer::timeout, this, [this, request] { OnAnswer(request, true); });

    const auto fetch = [this, request] {
        THttpRequestOptions options = FHttp;
        // The read timeout matches the deadline. A TimeoutS below 1 counts as 1 s.
        options.ReadTimeoutMs = qMax(1, FSite.Options.TimeoutS) * 1000;
        // The fetch follows no redirects, so each hop gets its own record through Redirect.
        // robots.txt is the exception.
        options.MaxRedirects = 0;
        THttpRead read = THttpRead::BodyUpToCap;
        switch (request->Job) {
        case TJob::Robots:
            options.MaxRedirects = 5; // robots.txt's own redirects are followed (as crawlers do)
            options.MaxReplyBytes = kMaxRobotsTxtBytes;
            break;
        case TJob::Sitemap:
            options.MaxReplyBytes = kMaxSitemapBytes;
            break;
        case TJob::Page:
            options.MaxReplyBytes = qMax<qint64>(1, FSite.Options.MaxPageBytes);
            break;
        case TJob::Resource:
        case TJob::External:
            // Resources and external addresses are checked with a HEAD. After a refusal they use a
            // GET that reads the headers only.
            read = request->HeadRefused ? THttpRead::HeadersOnly : THttpRead::Head;
            break;
        }
        request->Fetch = std::make_unique<THttpFetch>(options, FClient.get());
        connect(request->Fetch.get(), &THttpFetch::Finished, this, [this, request] { OnAnswer(request, false); });
        request->Deadline.start(qMax(1, FSite.Options.TimeoutS) * 1000);
        request->Fetch->Start(QUrl(request->Url), read);
    };
    request->Restart = fetch;
    fetch();
}

void TSiteCrawler::OnAnswer(TRequest *request, bool timedOut)
{
    // Ignores a request that is no longer in flight, for example a late signal after an answer. A
    // timeout gives an answer that holds only the error.
    if (!FInFlight.contains(request))
        return;
    request->Deadline.stop();
    THttpAnswer answer;
    if (timedOut)
        answer.Error = QStringLiteral("no complete answer within %1 s").arg(FSite.Options.TimeoutS);
    else if (request->Fetch)
        answer = request->Fetch->Answer();
    // The fetch is gone once its signal has returned.
    if (request->Fetch)
        request->Fetch.release()->deleteLater();

    const bool resource = request->Job == TJob::Resource || request->Job == TJob::External;
    // A 429 or 503 answer is retried up to kMaxRetries times, but not for robots.txt, where it
    // blocks the site. While it waits, the request stays in FInFlight, so it takes a slot and
    // keeps Pump from finishing.
    if (!timedOut && answer.Received && (answer.Status == 429 || answer.Status == 503)
        && request->Job != TJob::Robots && request->Retries < kMaxRetries) {
        const int waitMs = retryAfterMs(answer.Header("Retry-After"), request->Retries);
        ++request->Retries;
        QTimer::singleShot(waitMs, this, [this, request] {
            if (FInFlight.contains(request))
                request->Restart();
        });
        return;
    }
    // This restart does not use up a retry.
    if (resource && !request->HeadRefused && answer.Received && (answer.Status == 405 || answer.Status == 501)) {
        request->HeadRefused = true;
        request->Restart();
        return;
    }

    // The request is removed before the handler runs. Lowering FFollowInFlight lets the check
    // queue move once no followed page is under way.
    FInFlight.removeOne(request);
    if (request->Job == TJob::Page && request->Entry.Follow)
        --FFollowInFlight;
    // The handler's writes join one store batch, committed within kCommitEveryMs.
    FStore.Begin();
    switch (request->Job) {
    case TJob::Robots:
        RobotsAnswered(*request, answer);
        break;
    case TJob::Sitemap:
        SitemapAnswered(*request, answer, timedOut);
        break;
    case TJob::Page:
        PageAnswered(*request, answer, timedOut);
        break;
    case TJob::Resource:
    case TJob::External:
        ResourceAnswered(*request, answer, timedOut);
        break;
    }
    ScheduleCommit();
    delete request;
    // A handler's Cut or commit can finish the crawl; no progress is emitted after that.
    if (!FFinished)
        emit ProgressChanged();
    Pump();
}

// The answer's own parts, shared by pages and resources.
static void recordAnswer(TCrawledPage &page, const THttpAnswer &answer, bool timedOut)
{
    // A timeout or failure keeps the previous status and type. Time to first byte is clamped to
    // the int32 range.
    if (timedOut) {
        page.State = TFetchState::TimedOut;
        page.Error = answer.Error;
        return;
    }
    if (!answer.Received) {
        page.State = TFetchState::Failed;
        page.Error = answer.Error;
        return;
    }
    page.State = TFetchState::Answered;
    page.Status = answer.Status;
    page.ContentType = mediaType(answer.Header("Content-Type"));
    page.Bytes = answer.Body.size();
    page.TimeToFirstByteMs = qint32(qMin<qint64>(answer.FirstByteMs, INT32_MAX));
}

// Records a page's answer. A redirect is followed; a 200 HTML page is read, its links are
// followed, and the addresses it names are queued.
void TSiteCrawler::PageAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut)
{
    const TAddressId id = request.Id;
    FQueued.remove(id);
    FStore.Unqueue(id);
    TCrawledPage &page = FSite.Pages[id];
    recordAnswer(page, answer, timedOut);
    // The answer belongs to the current scope address while the scope is still open: the start, or
    // a redirect target that became the scope.
    const bool startChain = !FScopeFixed && page.Url == FSite.ScopeUrl;
    if (page.State == TFetchState::Answered && isRedirectStatus(page.Status)
        && !answer.Header("Location").trimmed().isEmpty()) {
        Redirect(id, answer, request.Entry.RedirectHops);
        // A redirect that was not followed, because of a bad Location or too many hops, ends the
        // chain here.
        if (startChain && !FRedirects.contains(id))
            FScopeFixed = true;
    } else {
        // Any answer that is not a redirect settles the scope, even a failure. Sitemaps are then
        // requested, or later by RobotsAnswered if robots.txt is not in yet.
        if (startChain) {
            FScopeFixed = true;
            RequestSitemaps();
        }
        if (page.State == TFetchState::Answered && page.Status == 200 && page.IsHtml()) {
            // A body that reaches the cap counts as truncated. With a cap of 1 000 000, a body of
            // exactly 1 000 000 bytes is marked.
            page.Truncated = answer.Body.size() >= FSite.Options.MaxPageBytes;
            if (page.Truncated)
                Cut(page.Url, QStringLiteral("larger than %1 bytes: the rest was not read").arg(FSite.Options.MaxPageBytes));
            TFetchedPage fetched{answer.FinalUrl.isValid() ? answer.FinalUrl : QUrl(page.Url), answer.Headers,
                                 answer.Body, RobotsFor(page.Url).Answer};
            // Read into a copy: reading adds records, which moves them all.
            TCrawledPage read = page;
            const QStringList cuts = Read_Crawled_Page(fetched, read, *this);
            FSite.Pages[id] = std::move(read);
            // The record is fetched again after the move.
            const TCrawledPage &page = FSite.Pages[id];
            for (const QString &cut : cuts)
                Cut(page.Url, cut);
            FStore.SavePageParts(id, page);
            // Links are followed only for a followed entry, and only when the page does not set
            // nofollow.
            if (request.Entry.Follow && !page.Nofollow())
                FollowLinks(id);
            // The canonical and hreflang targets: requested once for their status.
            QList<TAddressId> named;
            for (const TCrawlCanonical &canonical : page.Canonicals)
                named.append(canonical.Target);
            for (const TCrawlAlternate &alternate : page.Alternates)
                named.append(alternate.Target);
            // Canonical and hreflang targets are checked unfollowed, at depth -1, and only when in
            // scope.
            for (TAddressId target : named)
                if (target != NoAddress && FSite.Pages[target].InScope)
                    Enqueue(target, -1, false, 0);
            // Images out of scope are not checked, even with CheckExternal.
            for (const TCrawlImage &image : page.Images)
                if (image.Target != NoAddress && FSite.Pages[image.Target].InScope)
                    EnqueueResource(image.Target);
        }
    }
    // The record is indexed again because Redirect and reading may have moved it.
    FStore.SaveAddress(id, FSite.Pages[id]);
    CountFinished(FSite.Pages[id]);
}

// Records a resource or external answer. It reads no body but follows redirects like a page.
void TSiteCrawler::ResourceAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut)
{
    const TAddressId id = request.Id;
    FQueued.remove(id);
    FStore.Unqueue(id);
    TCrawledPage &page = FSite.Pages[id];
    recordAnswer(page, answer, timedOut);
    if (page.State == TFetchState::Answered && isRedirectStatus(page.Status)
        && !answer.Header("Location").trimmed().isEmpty())
        Redirect(id, answer, request.Entry.RedirectHops); // adds records: `page` is gone
    FStore.SaveAddress(id, FSite.Pages[id]);
    CountFinished(FSite.Pages[id]);
}

// Records one redirect hop and queues its target. An unusable Location or too many hops leaves an
// error and a cut, with no entry in FRedirects.
void TSiteCrawler::Redirect(TAddressId id, const THttpAnswer &answer, qint32 redirectHops)
{
    TCrawledPage &page = FSite.Pages[id];
    const QByteArray location = answer.Header("Location").trimmed();
    const QUrl from = answer.FinalUrl.isValid() ? answer.FinalUrl : QUrl(page.Url);
    const QString target = Resolve_Crawl_Link(from, QString::fromUtf8(location));
    if (target.isEmpty()) {
        page.Error = QStringLiteral("redirect to \"%1\" not followed: no http(s) address")
                         .arg(QString::fromUtf8(location.left(200)));
        Cut(page.Url, page.Error);
        return;
    }
    // redirectHops counts the hops before this answer. With a limit of 5, the request reached
    // after 4 hops still follows its redirect; the one after 5 does not.
    if (redirectHops + 1 > kMaxRedirectHops) {
        page.Error = QStringLiteral("more than %1 redirects: not followed further").arg(kMaxRedirectHops);
        Cut(page.Url, page.Error);
        return;
    }
    const bool startChain = !FScopeFixed && page.Url == FSite.ScopeUrl;
    // The scope moves before interning, so the target is judged in the new scope. Addresses
    // interned earlier keep their InScope.
    if (startChain) {
        // The scope is the start address's after its redirects.
        FSite.ScopeUrl = target;
        FScope = TScopeTest(FSite.Options.Scope, target);
        FStore.SaveFinished(FSite); // keeps the scope for a resumed crawl
    }
    const int status = page.Status;
    const qint32 depth = page.Depth;
    // Interning adds a record, which moves them all: `page` is gone below.
    const TAddressId next = Intern(target, page.Kind);
    const TStoredRedirect redirect{next, status};
    FRedirects.insert(id, redirect);
    FStore.SaveRedirect(id, redirect);
    TCrawledPage &targetPage = FSite.Pages[next];
    const auto entry = FQueued.constFind(id);
    // Both callers remove id from FQueued before calling, so here follow usually comes from depth
    // >= 0.
    const bool follow = entry != FQueued.constEnd() ? entry->Follow : depth >= 0;
    // A start-chain target is always followed. Other targets that are not pages are checked as
    // resources, and out-of-scope targets only with CheckExternal.
    if (targetPage.InScope && targetPage.Kind == TAddressKind::Page)
        Enqueue(next, depth, follow || startChain, redirectHops + 1);
    else if (targetPage.InScope || FSite.Options.CheckExternal)
        EnqueueResource(next);
}

// Internal links go one level deeper. External links are only checked, and only with
// CheckExternal. Nofollow links are skipped.
void TSiteCrawler::FollowLinks(TAddressId id)
{
    const qint32 depth = FSite.Pages[id].Depth;
    const QList<TCrawlLink> links = FSite.Pages[id].Links;
    for (const TCrawlLink &link : links) {
        if (link.Target == NoAddress || link.Nofollow)
            continue;
        if (link.Internal)
            Enqueue(link.Target, depth + 1, true, 0);
        else if (FSite.Options.CheckExternal)
            EnqueueResource(link.Target);
    }
}

// A 2xx answer is parsed. No answer, a 5xx or a 429 blocks the whole origin. Any other status
// parses no rules.
void TSiteCrawler::RobotsAnswered(TRequest &request, const THttpAnswer &answer)
{
    const QString origin = originOf(request.Url);
    TOriginRobots &robots = FRobots[origin];
    robots.Loaded = true;
    robots.Answer.Requested = true;
    robots.Answer.Received = answer.Received;
    robots.Answer.Status = answer.Status;
    robots.Answer.Error = answer.Error;
    if (answer.Received && answer.Status >= 200 && answer.Status < 300) {
        robots.Answer.Body = answer.Body.left(kMaxRobotsTxtBytes);
        robots.Rules = Parse_Robots_Txt(robots.Answer.Body);
        // Only the scope origin's delay is used, by PaceMs.
        robots.DelayMs = Read_Robots_Directives(robots.Answer.Body, QLatin1String(kCrawlerToken)).CrawlDelayMs;
        if (answer.Body.size() >= kMaxRobotsTxtBytes)
            Cut(request.Url, QStringLiteral("robots.txt larger than %1 bytes: the rest was not read").arg(kMaxRobotsTxtBytes));
    } else if (!answer.Received || answer.Status >= 500 || answer.Status == 429) {
        // An unreachable robots.txt forbids everything until it answers
        // (a server in trouble must not be crawled).
        robots.Rules.Groups.append(TRobotsTxtGroup{{u"*"_qs}, {TRobotsTxtRule{false, u"/"_qs}}});
        robots.Unreachable = answer.Received ? QStringLiteral("robots.txt answered %1").arg(answer.Status)
                                             : QStringLiteral("robots.txt could not be read (%1)").arg(answer.Error);
        Cut(request.Url, robots.Unreachable + u": nothing of this site was requested"_qs);
    }
    // Sitemaps need both this file and a settled scope. Whichever comes last triggers them.
    if (origin == originOf(FSite.ScopeUrl))
        RequestSitemaps();
}

// Runs once per crawl. Sitemaps named in robots.txt are queued whatever its rules say. The guessed
// /sitemap.xml is queued only when allowed or with --ignore-robots. FSitemapsSeen drops repeats.
void TSiteCrawler::RequestSitemaps()
{
    if (FSitemapsRequested || !FScopeFixed)
        return;
    const QString origin = originOf(FSite.ScopeUrl);
    const auto robots = FRobots.constFind(origin);
    if (robots == FRobots.constEnd() || !robots->Loaded)
        return;
    FSitemapsRequested = true;
    FStore.SaveSetting(u"sitemaps"_qs, u"requested"_qs);
    QStringList sitemaps;
    for (const QString &named : Read_Robots_Directives(robots->Answer.Body, QLatin1String(kCrawlerToken)).Sitemaps)
        sitemaps.append(Normalize_Crawl_Url(named));
    const QString fallback = origin + u"/sitemap.xml"_qs;
    if (Robots_Txt_Allows(robots->Rules, QLatin1String(kCrawlerToken), u"/sitemap.xml"_qs)
        || FSite.Options.IgnoreRobots)
        sitemaps.append(fallback);
    for (const QString &sitemap : sitemaps)
        if (!sitemap.isEmpty() && !FSitemapsSeen.contains(sitemap)) {
            FSitemapsSeen.insert(sitemap);
            FSitemapQueue.push_back(sitemap);
        }
}

void TSiteCrawler::SitemapAnswered(TRequest &request, const THttpAnswer &answer, bool timedOut)
{
    TSitemapFile file;
    file.Url = request.Url;
    file.Status = answer.Status;
    file.Error = answer.Error;
    const bool isDefault = request.Url == originOf(FSite.ScopeUrl) + u"/sitemap.xml"_qs;
    // A guessed /sitemap.xml that times out, gets no answer, or answers 404 or 410 is not
    // recorded. A named sitemap answering 404 is recorded.
    if (timedOut || !answer.Received || answer.Status != 200) {
        // The guessed /sitemap.xml may well not exist; only a named one is missed.
        if (!isDefault || (answer.Received && answer.Status != 404 && answer.Status != 410)) {
            FSite.Sitemaps.append(file);
            FStore.SaveSitemap(file);
        }
        return;
    }
    QByteArray document;
    QString error;
    if (!Sitemap_Document(answer.Body, kMaxSitemapBytes, document, error)) {
        file.Error = error;
        FSite.Sitemaps.append(file);
        FStore.SaveSitemap(file);
        Cut(request.Url, u"sitemap "_qs + error);
        return;
    }
    // These limits are noted, but the entries read so far still count.
    if (answer.Body.size() >= kMaxSitemapBytes)
        file.Error = QStringLiteral("larger than %1 bytes: the rest was not read").arg(kMaxSitemapBytes);
    const TSitemapDocument sitemap = Read_Sitemap(document);
    if (sitemap.Cut)
        file.Error = QStringLiteral("more than %1 entries: the rest was not read").arg(kMaxSitemapEntries);
    file.Entries = qint32(sitemap.Entries.size());
    for (const QString &entry : sitemap.Entries) {
        const QString url = Normalize_Crawl_Url(entry);
        if (url.isEmpty())
            continue;
        if (sitemap.Index) {
            if (FSitemapsSeen.contains(url))
                continue; // an index naming itself, or a sitemap read already
            // All sitemaps seen count toward kMaxSitemapFiles. Reaching it drops the rest of this
            // index.
            if (FSitemapsSeen.size() >= kMaxSitemapFiles) {
                Cut(url, QStringLiteral("more than %1 sitemaps: not read").arg(kMaxSitemapFiles));
                break;
            }
            FSitemapsSeen.insert(url);
            FSitemapQueue.push_back(url);
            continue;
        }
        // Out-of-scope entries are recorded as External and not requested. Each listing adds its
        // own entry record, so an address listed in two files has two.
        const TAddressId id = Intern(url, TAddressKind::Page);
        TCrawledPage &page = FSite.Pages[id];
        if (!page.InSitemap) {
            page.InSitemap = true;
            FStore.SaveAddress(id, page);
        }
        const TSitemapEntry record{id, request.Url};
        FSite.SitemapEntries.append(record);
        FStore.SaveSitemapEntry(record);
        if (page.InScope)
            Enqueue(id, -1, false, 0);
    }
    // At most one cut is made per file. The entry limit's message replaces the size message.
    if (!file.Error.isEmpty())
        Cut(request.Url, u"sitemap "_qs + file.Error);
    FSite.Sitemaps.append(file);
    FStore.SaveSitemap(file);
}

void TSiteCrawler::Cut(const QString &url, const QString &reason)
{
    // Only the first kMaxCuts are kept. An empty address marks a cut for the whole crawl.
    if (FSite.Cuts.size() >= kMaxCuts)
        return;
    const TCrawlCut cut{url.left(2000), reason};
    FSite.Cuts.append(cut);
    FStore.SaveCut(cut);
}

void TSiteCrawler::CountFinished(const TCrawledPage &page)
{
    // Every finished address counts, resources included. For example, 50 done in 10 000 ms gives
    // 5.0 per second.
    ++FProgress.Done;
    if (isError(page))
        ++FProgress.Errors;
    FProgress.Queued = int(FQueued.size());
    FProgress.ElapsedMs = FClock.isValid() ? FClock.elapsed() : 0;
    FProgress.PagesPerSecond = FProgress.ElapsedMs > 0 ? FProgress.Done * 1000.0 / FProgress.ElapsedMs : 0;
}

void TSiteCrawler::ScheduleCommit()
{
    // The timer is not restarted, so the first change after a commit starts the wait.
    if (!FCommitTimer.isActive())
        FCommitTimer.start(kCommitEveryMs);
}

void TSiteCrawler::Commit()
{
    FCommitTimer.stop();
    // Only the first store error is kept, and it stops the crawl.
    if (!FStore.Commit() && FStoreError.isEmpty()) {
        FStoreError = FStore.LastError();
        Interrupt();
    }
}

// Runs once. An interrupted crawl is marked as such and gets no finish time or limit summaries.
// The final commit's error is kept only if none came before. Finished is emitted from the event
// loop.
void TSiteCrawler::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    FPaceTimer.stop();
    FCommitTimer.stop();
    FStore.Begin();
    if (FInterrupted) {
        FSite.Interrupted = true;
    } else {
        if (FNotRequestedForLimit > 0)
            Cut(QString(), QStringLiteral("--max-pages %1 reached: %2 addresses not requested")
                               .arg(FSite.Options.MaxPages).arg(FNotRequestedForLimit));
        int tooDeep = 0;
        // Counts the addresses Enqueue kept out for being too deep, since they were never
        // requested.
        if (FSite.Options.MaxDepth >= 0)
            for (const TCrawledPage &page : FSite.Pages)
                if (page.State == TFetchState::NotRequested && page.Depth > FSite.Options.MaxDepth)
                    ++tooDeep;
        if (tooDeep > 0)
            Cut(QString(), QStringLiteral("--max-depth %1 reached: %2 addresses not requested")
                               .arg(FSite.Options.MaxDepth).arg(tooDeep));
        FSite.Finished = QDateTime::currentDateTimeUtc();
        FStore.SaveFinished(FSite);
    }
    if (!FStore.Commit() && FStoreError.isEmpty())
        FStoreError = FStore.LastError();
    FProgress.Queued = int(FQueued.size());
    QTimer::singleShot(0, this, &TSiteCrawler::Finished);
}
