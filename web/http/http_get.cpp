/*
 * Fetches one http or https address synchronously and returns a THttpReply. A profile's time-out,
 * redirect and size limits go into the request built by buildRequest; HttpGet then waits in a
 * local event loop until the reply finishes, keeping the body under the size cap. Outcomes are
 * checked in order (size, time-out, transport error, status), and only a 2xx reply gets a decoded
 * body.
 */
#include "web/http/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

#include "web/http/reply_decoding.h"

const char kPagewrightUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

// Fields a profile leaves alone keep the defaults of THttpRequestOptions; the Popularity cap is 1
// << 20 = 1,048,576 bytes.
THttpRequestOptions HttpProfileOptions(THttpProfile profile)
{
    THttpRequestOptions options;
    switch (profile) {
    case THttpProfile::SearchPage:
        options.ReadTimeoutMs = 5000;
        options.MaxRedirects = 15;
        break;
    case THttpProfile::Popularity:
        options.ReadTimeoutMs = 10000;
        options.MaxRedirects = 0;
        options.MaxReplyBytes = 1 << 20; // a few lines of text are expected
        break;
    case THttpProfile::Notification:
        options.ReadTimeoutMs = 20000;
        options.MaxRedirects = 0;
        break;
    }
    return options;
}

namespace {

QNetworkRequest buildRequest(const QUrl &url, const THttpRequestOptions &options)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Caching is bypassed both ways, so every call reaches the server and nothing it returns is
    // stored.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kPagewrightUserAgent));
    // Without an explicit value the client would ask for gzip and deflate.
    request.setRawHeader("Accept-Encoding", "identity");
    // Qt's transfer time-out restarts with every byte received: a read time-out.
    request.setTransferTimeout(options.ReadTimeoutMs);
    if (options.MaxRedirects > 0) {
        // Every redirect is followed (the reply's redirected() is answered
        // below), up to the profile's limit.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(options.MaxRedirects);
    } else {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }

    // Extra CA certificates are added to the default trust store rather than replacing it.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.ExtraCaCertificates.isEmpty())
        tls.addCaCertificates(options.ExtraCaCertificates);
    request.setSslConfiguration(tls);
    return request;
}

} // namespace

THttpReply HttpGet(const QString &url, const THttpRequestOptions &options)
{
    THttpReply result;
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        result.ErrorText = QStringLiteral("not an http address");
        return result;
    }

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setStrictTransportSecurityEnabled(false);
    // Declared after the manager, the reply is destroyed first when the function returns.
    std::unique_ptr<QNetworkReply> reply(manager.get(buildRequest(target, options)));

    QByteArray body;
    bool tooLarge = false;
    // Once the collected body passes MaxReplyBytes (for example byte 1,048,577 against a cap of
    // 1,048,576), it is dropped, the reply is aborted and later calls are ignored.
    auto takeBytes = [&] {
        if (tooLarge)
            return;
        body += reply->readAll();
        if (body.size() > options.MaxReplyBytes) {
            tooLarge = true;
            body.clear();
            reply->abort();
        }
    };
    // Aborts on headers alone when Content-Length announces more than the cap, before any body is
    // read.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.MaxReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), takeBytes);
    // Answering redirected() is what lets the user-verified policy follow each hop.
    QObject::connect(reply.get(), &QNetworkReply::redirected, reply.get(), [&](const QUrl &) {
        emit reply->redirectAllowed();
    });

    // The finished signal fires once, so exec() is entered only if the reply is still running
    // after the connection is made; user input waits meanwhile.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Picks up bytes that arrived with no later readyRead.
    takeBytes();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested first because abort() also yields OperationCanceledError, which would otherwise read
    // as a time-out.
    if (tooLarge) {
        result.ErrorText = QStringLiteral("reply larger than %1 bytes").arg(options.MaxReplyBytes);
        return result;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        result.ErrorText = QStringLiteral("read time-out after %1 ms").arg(options.ReadTimeoutMs);
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.ErrorText = reply->errorString();
        return result;
    }
    // Unfollowed redirects land here: 301 gives "redirect (HTTP 301) not followed", and 404 gives
    // "HTTP status 404".
    if (result.Status < 200 || result.Status > 299) {
        result.ErrorText = (result.Status >= 300 && result.Status < 400)
                               ? QStringLiteral("redirect (HTTP %1) not followed").arg(result.Status)
                               : QStringLiteral("HTTP status %1").arg(result.Status);
        return result;
    }
    result.Body = DecodeReplyBody(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    result.Ok = true;
    return result;
}
