#include "platform/http/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

#include "platform/http/reply_decoding.h"

const char kPagewrightUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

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
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kPagewrightUserAgent));
    // Without an explicit value the client would ask for gzip and deflate.
    request.setRawHeader("Accept-Encoding", "identity");
    // Qt's transfer time-out restarts with every byte received: a read time-out.
    request.setTransferTimeout(options.ReadTimeoutMs);
    // Redirects are followed (or refused) by HttpGet itself, one hop at a time.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.ExtraCaCertificates.isEmpty())
        tls.addCaCertificates(options.ExtraCaCertificates);
    request.setSslConfiguration(tls);
    return request;
}

bool isHttpAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// One request and its reply, read up to the size cap.
struct TExchange {
    int Status = 0;
    QByteArray Body;
    QByteArray ContentType;
    QUrl Location;  // resolved redirect target, when the reply carries one
    QString ErrorText;
};

TExchange exchange(QNetworkAccessManager &manager, const QUrl &target, const THttpRequestOptions &options)
{
    TExchange result;
    std::unique_ptr<QNetworkReply> reply(manager.get(buildRequest(target, options)));
    bool tooLarge = false;
    auto takeBytes = [&] {
        if (tooLarge || !reply->isOpen()) // nothing to read after an abort
            return;
        result.Body += reply->readAll();
        if (result.Body.size() > options.MaxReplyBytes) {
            tooLarge = true;
            result.Body.clear();
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > options.MaxReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), takeBytes);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    takeBytes();

    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge)
        result.ErrorText = QStringLiteral("reply larger than %1 bytes").arg(options.MaxReplyBytes);
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        result.ErrorText = QStringLiteral("read time-out after %1 ms").arg(options.ReadTimeoutMs);
    else if (reply->error() != QNetworkReply::NoError && !(result.Status >= 300 && result.Status < 400))
        result.ErrorText = reply->errorString();
    if (!result.ErrorText.isEmpty()) {
        result.Body.clear();
        return result;
    }
    result.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray location = reply->rawHeader("Location");
    if (!location.isEmpty())
        result.Location = target.resolved(QUrl::fromEncoded(location.trimmed()));
    return result;
}

} // namespace

THttpReply HttpGet(const QString &url, const THttpRequestOptions &options)
{
    THttpReply result;
    QUrl target(url);
    if (!isHttpAddress(target)) {
        result.ErrorText = QStringLiteral("not an http address");
        return result;
    }

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setStrictTransportSecurityEnabled(false);
    for (int redirects = 0;; ++redirects) {
        TExchange reply = exchange(manager, target, options);
        result.Status = reply.Status;
        if (!reply.ErrorText.isEmpty()) {
            result.ErrorText = reply.ErrorText;
            return result;
        }
        const bool isRedirect = reply.Status >= 300 && reply.Status < 400;
        if (isRedirect && options.MaxRedirects > 0) {
            if (redirects >= options.MaxRedirects) {
                result.ErrorText = QStringLiteral("more than %1 redirects").arg(options.MaxRedirects);
                return result;
            }
            if (!isHttpAddress(reply.Location)) {
                result.ErrorText = QStringLiteral("redirect (HTTP %1) to no http address").arg(reply.Status);
                return result;
            }
            target = reply.Location;
            continue;
        }
        if (reply.Status < 200 || reply.Status > 299) {
            result.ErrorText = isRedirect ? QStringLiteral("redirect (HTTP %1) not followed").arg(reply.Status)
                                          : QStringLiteral("HTTP status %1").arg(reply.Status);
            return result;
        }
        result.Body = DecodeReplyBody(reply.Body, reply.ContentType);
        result.Ok = true;
        return result;
    }
}
