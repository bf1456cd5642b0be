#include "engine/audits/page_probe.h"

#include <QUrl>

#include "platform/http/http_fetch.h"

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

TPageProbe::TPageProbe(const QString &proxySetting, QObject *parent)
    : QObject(parent)
    , FProxySetting(proxySetting)
{
    FLimit.setSingleShot(true);
    connect(&FLimit, &QTimer::timeout, this, &TPageProbe::OnLimit);
}

TPageProbe::~TPageProbe() = default;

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
    THttpRequestOptions options = HttpProfileOptions(THttpProfile::PageProbe);
    options.ReadTimeoutMs = FLimitMs;
    options.Proxy = FProxySetting;
    FPage = std::make_unique<THttpFetch>(options);
    connect(FPage.get(), &THttpFetch::Finished, this, &TPageProbe::OnPageDone);
    FPage->Start(url, THttpRead::HeadersOnly); // the body is the browser's business
    FLimit.start(FLimitMs);
}

void TPageProbe::OnPageDone()
{
    const THttpAnswer &page = FPage->Answer();
    // A redirect loop, or a redirect to no web address, never reaches a
    // final answer: the browser fails such a page, and so does the check.
    const bool noFinalAnswer =
        page.Stopped == THttpRedirectStop::TooMany || page.Stopped == THttpRedirectStop::NoHttpTarget;
    if (!page.Received || noFinalAnswer) {
        FAnswer.Error = page.Error;
        FPage.reset();
        StartRobots(QUrl::fromUserInput(FAddress));
        return;
    }
    FAnswer.Received = true;
    FAnswer.Status = page.Status;
    FAnswer.FinalUrl = page.FinalUrl.toString();
    for (const auto &header : page.Headers)
        FAnswer.Headers.append({header.first.toLower(), header.second});
    // Past the hop limit the last redirect stands as the answer, as in the
    // browser's address bar; one leaving https for http says why it stands.
    if (page.Stopped == THttpRedirectStop::HttpsToHttp)
        FAnswer.Error = page.Error;
    FPage.reset();
    StartRobots(QUrl(FAnswer.FinalUrl));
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
    THttpRequestOptions options = HttpProfileOptions(THttpProfile::PageProbe);
    options.ReadTimeoutMs = FLimitMs;
    // Crawlers read no further either; one byte more tells a file of exactly
    // the limit from a longer one.
    options.MaxReplyBytes = kMaxRobotsTxtBytes + 1;
    options.Proxy = FProxySetting;
    FRobotsTxt = std::make_unique<THttpFetch>(options);
    connect(FRobotsTxt.get(), &THttpFetch::Finished, this, &TPageProbe::OnRobotsDone);
    FRobotsTxt->Start(robots, THttpRead::BodyUpToCap);
}

void TPageProbe::OnRobotsDone()
{
    const THttpAnswer &robots = FRobotsTxt->Answer();
    if (robots.Stopped == THttpRedirectStop::TooMany) {
        FRobots.Error = u"too many redirects"_qs;
    } else if (robots.Stopped == THttpRedirectStop::HttpsToHttp) {
        FRobots.Error = robots.Error;
    } else {
        FRobots.Received = robots.Received;
        FRobots.Status = robots.Status;
        FRobots.Body = robots.Body;
        if (FRobots.Body.size() > kMaxRobotsTxtBytes) {
            // Cut at the last whole line, so no half line is read as a rule.
            FRobots.Body.truncate(FRobots.Body.lastIndexOf('\n', kMaxRobotsTxtBytes - 1) + 1);
            FRobots.Cut = true;
        }
        if (!robots.Received)
            FRobots.Error = robots.Error;
    }
    FRobotsTxt.reset();
    Finish();
}

void TPageProbe::OnLimit()
{
    if (FFinished)
        return;
    const QString late = QStringLiteral("no answer within %1 seconds").arg(FLimitMs / 1000.0);
    if (FPage) {
        FPage.reset();
        FAnswer.Error = late;
    }
    if (FRobotsTxt) {
        FRobotsTxt.reset();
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
