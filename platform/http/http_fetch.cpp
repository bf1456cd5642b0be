/*
 * Runs one GET and its redirect chain as a chain of steps driven by the reply's signals. Start
 * checks the address. Request picks a proxy route and a client for each hop and sends. OnHeaders
 * either follows a redirect through Redirected or records the answer once a status of 200 or more
 * is in. OnData gathers the body under the size cap, and OnDone settles whatever is left. Every
 * path ends in Finish. Whenever a reply is dropped, FReply is cleared at once, so the handlers
 * ignore anything that reply still signals.
 */
#include "platform/http/http_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

bool isHttpAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest buildRequest(const QUrl &url, const THttpRequestOptions &options)
{
    QNetworkRequest request(url);
    // HTTP/2 is off, so every request is HTTP/1.1. The cache is neither read nor written, so each
    // fetch asks the server afresh.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.UserAgent);
    // Without an explicit value the client would ask for gzip and deflate.
    request.setRawHeader("Accept-Encoding", "identity");
    // Qt's transfer time-out restarts with every byte received: a read time-out.
    request.setTransferTimeout(options.ReadTimeoutMs);
    // Redirects are followed (or refused) here, one hop at a time.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Starts from the process's default TLS settings so the system roots stay trusted; the extra
    // roots are added to them, not put in their place.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.ExtraCaCertificates.isEmpty())
        tls.addCaCertificates(options.ExtraCaCertificates);
    request.setSslConfiguration(tls);
    return request;
}

QNetworkProxy networkProxy(const std::optional<TProxyAddress> &proxy)
{
    // No proxy in the route means an explicit NoProxy, so no application-wide proxy is picked up
    // either.
    if (!proxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, proxy->Host, proxy->Port, proxy->User, proxy->Password);
}

// Stops a reply we no longer listen to. Not from inside its own signal: the
// network library then reports the stop twice. A reply still waiting dies
// with its network client.
void dropReply(QNetworkReply *reply)
{
    // The reply is disconnected before the queued abort, so the finished signal that abort raises
    // reaches no slot of a fetch that may be gone by then.
    reply->disconnect();
    QMetaObject::invokeMethod(reply, [reply] {
        reply->abort();
        reply->deleteLater();
    }, Qt::QueuedConnection);
}

// A cookie jar that keeps nothing: a client shared by many fetches sends no
// cookie one answer set.
class TNoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

// A linear search in which the first match wins. For example, "content-type" finds a header sent
// as "Content-Type".
QByteArray THttpAnswer::Header(const QByteArray &name) const
{
    for (const auto &header : Headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return {};
}

// The proxy plan is worked out once from the setting and this process's environment; each hop
// resolves its own route from it.
THttpFetch::THttpFetch(THttpRequestOptions options, QObject *parent)
    : QObject(parent)
    , FOptions(std::move(options))
    , FProxies(ProxyPlan(FOptions.Proxy, TProxyEnvironment::OfThisProcess()))
{
}

THttpFetch::THttpFetch(THttpRequestOptions options, QNetworkAccessManager *client, QObject *parent)
    : THttpFetch(std::move(options), parent)
{
    // A QPointer: if the caller deletes the client, FSharedClient turns null and Client falls back
    // to a client of the fetch's own.
    FSharedClient = client;
}

THttpFetch::~THttpFetch()
{
    if (!FReply)
        return;
    if (FUsesShared)
        dropReply(FReply); // the shared client lives on: the request must not
    else
        FReply->disconnect(this); // dies with our own client
}

std::unique_ptr<QNetworkAccessManager> THttpFetch::NewSharedClient()
{
    auto client = std::make_unique<QNetworkAccessManager>();
    client->setStrictTransportSecurityEnabled(false);
    client->setCookieJar(new TNoCookies); // the client owns it
    client->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return client;
}

QNetworkAccessManager *THttpFetch::Client(const TProxyChoice &route)
{
    const QNetworkProxy proxy = networkProxy(route.Proxy);
    // The shared client is used only when its proxy equals the route's. FUsesShared is kept for
    // the destructor. The own client is made once and gets its proxy reset on every hop, so a
    // redirect to a host with another route can switch between the two clients.
    FUsesShared = FSharedClient && FSharedClient->proxy() == proxy;
    if (FUsesShared)
        return FSharedClient;
    if (!FOwnClient) {
        FOwnClient = std::make_unique<QNetworkAccessManager>();
        FOwnClient->setStrictTransportSecurityEnabled(false);
    }
    FOwnClient->setProxy(proxy);
    return FOwnClient.get();
}

void THttpFetch::Start(const QUrl &url, THttpRead read)
{
    FRead = read;
    // An unusable address ends the fetch without any request; Finished still comes later from the
    // event loop.
    if (!isHttpAddress(url)) {
        FAnswer.Error = QStringLiteral("not an http address");
        Finish();
        return;
    }
    Request(url);
}

void THttpFetch::Request(const QUrl &url)
{
    // The route is resolved per hop, so a redirect's target may take another proxy or be refused
    // by the plan.
    const TProxyChoice route = ResolveProxy(url, FProxies);
    if (!route.Error.isEmpty()) {
        FAnswer.Error = route.Error;
        Finish();
        return;
    }
    FProxyShown = route.Proxy ? route.Proxy->Shown() : QString();
    QNetworkAccessManager *client = Client(route);
    // Restarted on every hop, so FirstByteMs measures only the last request.
    FSince.start();
    FReply = FRead == THttpRead::Head ? client->head(buildRequest(url, FOptions))
                                      : client->get(buildRequest(url, FOptions));
    connect(FReply, &QNetworkReply::metaDataChanged, this, &THttpFetch::OnHeaders);
    if (FRead != THttpRead::HeadersOnly && FRead != THttpRead::Head)
        connect(FReply, &QNetworkReply::readyRead, this, &THttpFetch::OnData);
    connect(FReply, &QNetworkReply::finished, this, &THttpFetch::OnDone);
}

bool THttpFetch::Redirected(int status)
{
    const QByteArray location = FReply->rawHeader("Location").trimmed();
    if (!isRedirectStatus(status) || location.isEmpty())
        return false;
    const QUrl from = FReply->url();
    const QUrl target = from.resolved(QUrl::fromEncoded(location));
    if (FOptions.MaxRedirects <= 0) {
        FAnswer.Stopped = THttpRedirectStop::NotFollowed;
        FAnswer.Error = QStringLiteral("redirect (HTTP %1) not followed").arg(status);
    } else if (!isHttpAddress(target)) {
        FAnswer.Stopped = THttpRedirectStop::NoHttpTarget;
        FAnswer.Error = QStringLiteral("redirect (HTTP %1) to no http address").arg(status);
    } else if (from.scheme().toLower() == u"https" && target.scheme().toLower() == u"http") {
        FAnswer.Stopped = THttpRedirectStop::HttpsToHttp;
        FAnswer.Error = QStringLiteral("redirect (HTTP %1) from https to plain http not followed").arg(status);
    } else if (FAnswer.Redirects.size() >= FOptions.MaxRedirects) {
        FAnswer.Stopped = THttpRedirectStop::TooMany;
        FAnswer.Error = QStringLiteral("more than %1 redirects").arg(FOptions.MaxRedirects);
    } else {
        // FReply is cleared before the next request and FHeadersIn stays false, so the new hop's
        // headers are read afresh.
        FAnswer.Redirects.append({from, status});
        dropReply(FReply);
        FReply.clear();
        Request(target);
        return true;
    }
    // OnHeaders then records this 3xx as the answer, with Stopped and Error already set.
    return false; // the redirect is the answer
}

void THttpFetch::OnHeaders()
{
    // metaDataChanged may fire more than once, and OnData and OnDone call this as well; FHeadersIn
    // makes it run once. A missing status, or one below 200, waits for later metadata.
    if (!FReply || FHeadersIn)
        return;
    const QVariant status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200 || Redirected(status.toInt()))
        return;
    FHeadersIn = true;
    FAnswer.Received = true;
    FAnswer.FirstByteMs = FSince.elapsed();
    FAnswer.Status = status.toInt();
    FAnswer.FinalUrl = FReply->url();
    FAnswer.Headers = FReply->rawHeaderPairs();
    if (FRead == THttpRead::HeadersOnly || FRead == THttpRead::Head) {
        dropReply(FReply); // the body is none of our business
        FReply.clear();
        Finish();
        return;
    }
    // Only for Body: a declared length over the cap fails before any body is read. A reply that
    // declares no length is checked in OnData as it arrives.
    const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
    if (FRead == THttpRead::Body && length.isValid() && length.toLongLong() > FOptions.MaxReplyBytes)
        Fail(QStringLiteral("reply larger than %1 bytes").arg(FOptions.MaxReplyBytes));
}

void THttpFetch::OnData()
{
    OnHeaders();
    if (!FReply || !FHeadersIn)
        return;
    if (FRead == THttpRead::BodyUpToCap) {
        // Reads at most the room left. For example, with a cap of 1,048,576 and 1,000,000 bytes in
        // hand, it reads at most 48,576. Once full, the reply is dropped and the answer is kept
        // without an error.
        FAnswer.Body += FReply->read(qMax<qint64>(FOptions.MaxReplyBytes - FAnswer.Body.size(), 0));
        if (FAnswer.Body.size() >= FOptions.MaxReplyBytes) {
            dropReply(FReply); // what came is what counts
            FReply.clear();
            Finish();
        }
        return;
    }
    // The cap can be passed by at most one chunk before Fail clears the body.
    FAnswer.Body += FReply->readAll();
    if (FAnswer.Body.size() > FOptions.MaxReplyBytes)
        Fail(QStringLiteral("reply larger than %1 bytes").arg(FOptions.MaxReplyBytes));
}

void THttpFetch::OnDone()
{
    // OnHeaders or OnData may drop or replace FReply; comparing FReply with this copy afterwards
    // shows whether the reply is still ours.
    QNetworkReply *reply = FReply;
    if (!reply)
        return;
    if (FRead == THttpRead::HeadersOnly || FRead == THttpRead::Head)
        OnHeaders();
    else
        OnData();
    if (FReply != reply || FFinished)
        return; // answered, cut, failed or gone on to a redirect's target
    // A redirect recorded as the answer keeps the Error that Redirected gave it, and no reply
    // error is put over it.
    const bool redirectAnswer = FHeadersIn && FAnswer.Status >= 300 && FAnswer.Status < 400;
    if (reply->error() != QNetworkReply::NoError && !redirectAnswer) {
        // The transfer time-out aborts the reply with OperationCanceledError. Dropped replies are
        // disconnected first, so they never get here.
        FAnswer.Error = reply->error() == QNetworkReply::OperationCanceledError
                            ? QStringLiteral("read time-out after %1 ms").arg(FOptions.ReadTimeoutMs)
                            : reply->errorString();
        if (!FProxyShown.isEmpty())
            FAnswer.Error += QStringLiteral(" (through the proxy %1)").arg(FProxyShown);
    } else if (!FHeadersIn && FAnswer.Error.isEmpty()) {
        FAnswer.Error = QStringLiteral("no HTTP answer");
    }
    FReply.clear();
    // deleteLater, since this runs inside the reply's own finished signal.
    reply->deleteLater();
    Finish();
}

void THttpFetch::Fail(const QString &error)
{
    FAnswer.Error = error;
    // The body is cleared so that a partial body never passes for the answer; the status and
    // headers are kept.
    FAnswer.Body.clear();
    if (FReply) {
        dropReply(FReply);
        FReply.clear();
    }
    Finish();
}

void THttpFetch::Finish()
{
    // Repeated calls do nothing, so Finished is emitted at most once.
    if (FFinished)
        return;
    FFinished = true;
    // A single-shot timer touches nothing of ours once the signal is out, so
    // a handler may delete this fetch.
    QTimer::singleShot(0, this, &THttpFetch::Finished);
}
