#pragma once
// One GET and the redirects it leads to, followed hop by hop without
// blocking: the core every request of the program goes through (HttpGet
// waits for one in a local event loop; the page probe runs them beside the
// browser). The request set-up, TLS with the extra trusted roots, the read
// time-out, the size cap, the one redirect policy and the proxy are all here.
//
// Each fetch has a network client of its own, so nothing (not even cookies)
// carries over between requests. It lives on the thread that starts it.
//
// A caller that makes many requests in a row (the site crawl) may instead
// hand in a client of its own from NewSharedClient: it keeps no cookies and
// no redirect memory, and reuses kept-alive connections, so requests to the
// same server skip the connection set-up and the client's thread is started
// once. The caller owns it and keeps it alive while fetches use it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

#include "platform/http/http_options.h"
#include "platform/http/proxy_resolution.h"

class QNetworkAccessManager;
class QNetworkReply;

// How much of the final answer is read.
enum class THttpRead {
    HeadersOnly, // status and headers; the body is not fetched
    Body,        // the whole body; one larger than MaxReplyBytes is an error
    BodyUpToCap, // the body's first MaxReplyBytes; the rest is not fetched
    Head,        // a HEAD request: status and headers only
};

// Why a redirect answer ended the chain instead of being followed. A redirect
// from https to plain http is never followed: it would hand what the page
// asked for over unencrypted.
enum class THttpRedirectStop {
    None,
    NotFollowed,   // the options follow no redirects
    TooMany,       // more than MaxRedirects
    NoHttpTarget,  // its Location is no http or https address
    HttpsToHttp,
};

struct THttpHop {
    QUrl Url;       // the address that answered with a redirect
    int Status = 0; // 301, 302, 303, 307 or 308
};

struct THttpAnswer {
    bool Received = false; // an HTTP answer came (of any status)
    int Status = 0;
    QUrl FinalUrl;         // the address that gave the answer
    QList<QPair<QByteArray, QByteArray>> Headers; // as sent (repeated ones joined by ", ")
    QByteArray Body;
    QList<THttpHop> Redirects; // each redirect followed, in order
    THttpRedirectStop Stopped = THttpRedirectStop::None; // the answer is a redirect not followed
    QString Error;         // why the answer is missing, incomplete or a redirect not followed; names no secret
    qint64 FirstByteMs = -1; // from the last request's start to its answer's headers; -1 when none came

    // The first value of header `name` (any letter case); empty when none.
    QByteArray Header(const QByteArray &name) const;
};

class THttpFetch : public QObject {
    Q_OBJECT
public:
    explicit THttpFetch(THttpRequestOptions options, QObject *parent = nullptr);
    // Uses `client` (from NewSharedClient) while the request's proxy is the
    // one the client is set to; for a request through another proxy the fetch
    // makes a client of its own, so fetches under way never change each
    // other's route.
    THttpFetch(THttpRequestOptions options, QNetworkAccessManager *client, QObject *parent = nullptr);
    // Stops a fetch under way; Finished does not follow then.
    ~THttpFetch() override;

    void Start(const QUrl &url, THttpRead read = THttpRead::Body);
    bool IsFinished() const { return FFinished; }

    // A network client for many fetches on this thread: no cookie jar that
    // keeps anything, no strict transport security memory, direct connections
    // until a fetch through a proxy sets one.
    static std::unique_ptr<QNetworkAccessManager> NewSharedClient();
    const THttpAnswer &Answer() const { return FAnswer; }

signals:
    // Always from the event loop, never from inside Start: a handler may
    // delete the fetch.
    void Finished();

private:
    void Request(const QUrl &url);
    void OnHeaders();
    void OnData();
    void OnDone();
    // The redirect policy for the answer whose headers are in: true when the
    // request went on to the redirect's target.
    bool Redirected(int status);
    void Fail(const QString &error);
    void Finish();

    const THttpRequestOptions FOptions;
    const TProxyPlan FProxies;
    THttpRead FRead = THttpRead::Body;
    // The client requests go through: FOwnClient, or the caller's.
    QNetworkAccessManager *Client(const TProxyChoice &route);
    std::unique_ptr<QNetworkAccessManager> FOwnClient;
    QPointer<QNetworkAccessManager> FSharedClient;
    bool FUsesShared = false;
    QPointer<QNetworkReply> FReply;
    QElapsedTimer FSince; // the request under way's start
    QString FProxyShown; // the proxy of the request under way, to name in errors
    bool FHeadersIn = false;
    bool FFinished = false;
    THttpAnswer FAnswer;
};
