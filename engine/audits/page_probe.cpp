#include "engine/audits/page_probe.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr int kMaxRedirects = 20;
const char kProbeUserAgent[] = "Pagewright (https://pagewright.app)";

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Stops a reply we no longer listen to. Not from inside its own signal: the
// network library then reports the stop twice.
void dropReply(QNetworkReply *reply)
{
    reply->disconnect();
    QMetaObject::invokeMethod(reply, [reply] {
        reply->abort();
        reply->deleteLater();
    }, Qt::QueuedConnection);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

TPageProbe::TPageProbe(QObject *parent)
    : QObject(parent)
{
    FLimit.setSingleShot(true);
    connect(&FLimit, &QTimer::timeout, this, &TPageProbe::OnLimit);
}

TPageProbe::~TPageProbe()
{
    // Replies die with their manager; none of their signals reaches us then.
    if (FPageReply)
        FPageReply->disconnect(this);
    if (FRobotsReply)
        FRobotsReply->disconnect(this);
}

void TPageProbe::Start(const QString &address, int limitMs)
{
    FAddress = address;
    FLimitMs = limitMs;
    const QUrl url = QUrl::fromUserInput(address);
    if (!isWebAddress(url)) {
        FAnswer.Error = u"not a web address"_qs;
        QMetaObject::invokeMethod(this, &TPageProbe::Finish, Qt::QueuedConnection);
        return;
    }
    FAnswer.Requested = true;
    FManager = std::make_unique<QNetworkAccessManager>();
    FManager->setProxy(QNetworkProxy::NoProxy);
    FPageReply = Get(url);
    connect(FPageReply, &QNetworkReply::metaDataChanged, this, &TPageProbe::OnPageHeaders);
    connect(FPageReply, &QNetworkReply::finished, this, &TPageProbe::OnPageDone);
    FLimit.start(FLimitMs);
}

QNetworkReply *TPageProbe::Get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kProbeUserAgent));
    // Redirects are followed here, hop by hop, like the browser does: to any
    // web address, https to http included.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FLimitMs);
    return FManager->get(request);
}

// The address a redirect answer sends to; empty when it is no redirect.
QUrl TPageProbe::RedirectTarget(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isRedirect(status) || !reply->hasRawHeader("Location"))
        return QUrl();
    const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location").trimmed()));
    return isWebAddress(target) ? target : QUrl();
}

void TPageProbe::OnPageHeaders()
{
    if (!FPageReply || FAnswer.Received)
        return;
    const QVariant status = FPageReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200)
        return;
    const QUrl next = RedirectTarget(FPageReply);
    if (!next.isEmpty() && FHops < kMaxRedirects) {
        ++FHops;
        dropReply(FPageReply);
        FPageReply = Get(next);
        connect(FPageReply, &QNetworkReply::metaDataChanged, this, &TPageProbe::OnPageHeaders);
        connect(FPageReply, &QNetworkReply::finished, this, &TPageProbe::OnPageDone);
        return;
    }
    FAnswer.Received = true;
    FAnswer.Status = status.toInt();
    FAnswer.FinalUrl = FPageReply->url().toString();
    for (const auto &header : FPageReply->rawHeaderPairs())
        FAnswer.Headers.append({header.first.toLower(), header.second});
    dropReply(FPageReply); // the body is the browser's business
    FPageReply.clear();
    StartRobots(QUrl(FAnswer.FinalUrl));
}

void TPageProbe::OnPageDone()
{
    if (!FPageReply)
        return;
    OnPageHeaders();
    if (!FPageReply)
        return; // answered
    FAnswer.Error = FPageReply->errorString();
    FPageReply->deleteLater();
    FPageReply.clear();
    StartRobots(QUrl::fromUserInput(FAddress));
}

void TPageProbe::StartRobots(const QUrl &site)
{
    if (!isWebAddress(site)) {
        Finish();
        return;
    }
    QUrl robots = site.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    robots.setPath(u"/robots.txt"_qs);
    FRobots.Requested = true;
    FHops = 0;
    StartRobotsAt(robots);
}

void TPageProbe::StartRobotsAt(const QUrl &address)
{
    FRobotsReply = Get(address);
    connect(FRobotsReply, &QNetworkReply::metaDataChanged, this, &TPageProbe::OnRobotsData);
    connect(FRobotsReply, &QNetworkReply::readyRead, this, &TPageProbe::OnRobotsData);
    connect(FRobotsReply, &QNetworkReply::finished, this, &TPageProbe::OnRobotsDone);
}

void TPageProbe::OnRobotsGivenUp(const QString &why)
{
    FRobots.Received = false;
    FRobots.Error = why;
    Finish();
}

void TPageProbe::OnRobotsData()
{
    if (!FRobotsReply)
        return;
    const QUrl next = RedirectTarget(FRobotsReply);
    if (!next.isEmpty()) {
        dropReply(FRobotsReply);
        FRobotsReply.clear();
        if (FHops++ < kMaxRedirects)
            StartRobotsAt(next);
        else
            OnRobotsGivenUp(u"too many redirects"_qs);
        return;
    }
    const qint64 room = kMaxRobotsTxtBytes - FRobots.Body.size();
    FRobots.Body += FRobotsReply->read(qMax<qint64>(room, 0));
    if (FRobots.Body.size() >= kMaxRobotsTxtBytes) {
        // Crawlers read no further either; what came is what counts.
        const QVariant status = FRobotsReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        FRobots.Received = status.isValid();
        FRobots.Status = status.toInt();
        dropReply(FRobotsReply);
        FRobotsReply.clear();
        Finish();
    }
}

void TPageProbe::OnRobotsDone()
{
    if (!FRobotsReply)
        return;
    OnRobotsData();
    if (!FRobotsReply)
        return;
    const QVariant status = FRobotsReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    FRobots.Received = status.isValid();
    FRobots.Status = status.toInt();
    if (!FRobots.Received)
        FRobots.Error = FRobotsReply->errorString();
    FRobotsReply->deleteLater();
    FRobotsReply.clear();
    Finish();
}

void TPageProbe::OnLimit()
{
    if (FFinished)
        return;
    const QString late = QStringLiteral("no answer within %1 seconds").arg(FLimitMs / 1000.0);
    if (FPageReply) {
        dropReply(FPageReply);
        FPageReply.clear();
        FAnswer.Error = late;
    }
    if (FRobotsReply) {
        dropReply(FRobotsReply);
        FRobotsReply.clear();
        FRobots.Error = late;
    }
    Finish();
}

void TPageProbe::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    FLimit.stop();
    emit Finished();
}
