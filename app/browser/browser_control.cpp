#include "app/browser/browser_control.h"

#include "app/browser/browser_identity.h"
#include "app/browser/browser_page.h"

#include <QAuthenticator>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

constexpr int kScreenshotWidth = 147;
constexpr int kScreenshotHeight = 109;
constexpr int kFrameDeliveryMs = 50;
constexpr int kRendererAnswerMs = 3000;

const QString kEmptyBodyScript = QStringLiteral(
    "try { if (document.body) document.body.innerHTML = ''; } catch (e) {}");
const QString kClearDocumentScript = QStringLiteral(
    "try { document.title = ''; } catch (e) {}"
    "try { if (document.body) document.body.innerHTML = ''; } catch (e) {}");

// An absolute local path becomes a file address; anything without a scheme
// is read the way a user would type it into an address box.
QUrl AddressToUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1Char('/'))) {
        const qsizetype hash = trimmed.indexOf(QLatin1Char('#'));
        QUrl url = QUrl::fromLocalFile(hash < 0 ? trimmed : trimmed.left(hash));
        if (hash >= 0)
            url.setFragment(trimmed.mid(hash + 1));
        return url;
    }
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        return QUrl::fromUserInput(trimmed);
    return url;
}

void ApplyPageSettings(QWebEngineSettings *settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A failed load is reported, not dressed up as a page of the engine's own.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // A local page may show pictures from the web, as it would in any
    // browser; with scripts off it cannot do more than that.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
}

} // namespace

TBrowserControl::TBrowserControl(QObject *parent, bool offScreen)
    : QObject(parent)
    , FProfile(std::make_unique<QWebEngineProfile>()) // no storage name: off the record
    , FAlive(std::make_shared<bool>(true))
{
    FProfile->setHttpUserAgent(BrowserUserAgent());
    FProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(FProfile.get(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    FPage = std::make_unique<TBrowserPage>(FProfile.get(), nullptr);
    ApplyPageSettings(FPage->settings());

    FView = std::make_unique<QWebEngineView>();
    FView->setPage(FPage.get());
    FView->resize(kViewportWidth, kViewportHeight);
    if (offScreen) {
        FView->setAttribute(Qt::WA_DontShowOnScreen);
        FView->show(); // the engine renders only into a shown view
    }

    FPaintWait.setSingleShot(true);
    connect(&FPaintWait, &QTimer::timeout, this, &TBrowserControl::SavePendingScreenshots);
    connect(FPage.get(), &TBrowserPage::FramePainted, this, [this] {
        // The frame still has to travel from the renderer into the view.
        if (!FPendingScreenshots.empty())
            FPaintWait.start(kFrameDeliveryMs);
    });
    connect(FPage.get(), &QWebEnginePage::loadStarted, this, &TBrowserControl::OnLoadStarted);
    connect(FPage.get(), &TBrowserPage::DocumentCreated, this, &TBrowserControl::OnDocumentCreated);
    connect(FPage.get(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            FLastLoadError = info.errorString();
            FFailedUrl = info.url();
        }
    });
    connect(FPage.get(), &QWebEnginePage::loadFinished, this, &TBrowserControl::OnLoadFinished);
    connect(FPage.get(), &TBrowserPage::NewWindowRefused, this, &TBrowserControl::NewWindow);
    // A navigation the document started itself (a refresh) that the page
    // refused: the load events it still causes are not a load of ours.
    connect(FPage.get(), &TBrowserPage::DocumentNavigationRefused, this, [this] { FRefusedNavigation = true; });
    connect(FPage.get(), &QWebEnginePage::authenticationRequired, this,
            &TBrowserControl::OnAuthenticationRequired);
    connect(FPage.get(), &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &url, QAuthenticator *authenticator, const QString &) {
                OnAuthenticationRequired(url, authenticator);
            });
    // A renderer that dies at any moment must neither leave a load open nor
    // a script answer awaited.
    connect(FPage.get(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                OnRendererTerminated(int(status), exitCode);
            });
}

TBrowserControl::~TBrowserControl()
{
    // Renderer answers still in flight must not reach a half-destroyed control.
    *FAlive = false;
}

void TBrowserControl::OnRendererTerminated(int status, int exitCode)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    FRendererStopped = true;
    QString reason;
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        reason = QStringLiteral("the page's renderer crashed");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        reason = QStringLiteral("the page's renderer was killed (out of memory?)");
        break;
    default:
        reason = QStringLiteral("the page's renderer stopped (exit code %1)").arg(exitCode);
        break;
    }
    if (FLoading || FNavigationPending) {
        FLoading = false;
        FLastLoadFailed = true;
        FLastLoadError = reason;
        if (FFailedUrl.isEmpty())
            FFailedUrl = FPage->url();
        FinishLoad(false);
    }
    // Whoever waits for the renderer hears now that it will not answer.
    std::map<quint64, TScriptCallback> scripts;
    scripts.swap(FPendingScripts);
    std::map<quint64, TTextCallback> texts;
    texts.swap(FPendingTexts);
    std::weak_ptr<bool> alive = FAlive;
    for (auto &[id, callback] : scripts) {
        const auto token = alive.lock();
        if (token && *token && callback)
            callback(QVariant());
    }
    for (auto &[id, callback] : texts) {
        const auto token = alive.lock();
        if (token && *token && callback)
            callback(QString());
    }
    const auto token = alive.lock();
    if (token && *token)
        emit RendererStopped(reason);
}

void TBrowserControl::BeginNavigation()
{
    FNavigationPending = true;
    FLoading = true;
    FLastLoadFailed = false;
    FLastLoadError.clear();
    FFailedUrl.clear();
}

namespace {

// Addresses the engine would hand elsewhere or run instead of loading
// ("javascript:", "mailto:", ...) never start a load, so they are not tried.
bool Loadable(const QUrl &url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                        QStringLiteral("about"), QStringLiteral("data")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace

void TBrowserControl::Navigate(const QString &address)
{
    const QUrl url = AddressToUrl(address);
    BeginNavigation();
    if (!Loadable(url)) {
        FFailedUrl = url;
        const QString reason = QStringLiteral("the address \"%1\" cannot be loaded").arg(address);
        QMetaObject::invokeMethod(this, [this, reason] { FailNavigation(reason); }, Qt::QueuedConnection);
        return;
    }
    FPage->load(url);
}

void TBrowserControl::NavigateWithPost(const QString &address, const QByteArray &postBody, const QString &headers)
{
    QWebEngineHttpRequest request(AddressToUrl(address), QWebEngineHttpRequest::Post);
    request.setPostData(postBody);
    const QStringList lines = headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        request.setHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toUtf8());
    }
    BeginNavigation();
    FPage->load(request);
}

void TBrowserControl::Stop()
{
    FPage->triggerAction(QWebEnginePage::Stop);
}

QString TBrowserControl::LocationURL() const
{
    // After a failed load the engine falls back to the previous address; the
    // failed one is what the (emptied) page stands for.
    const QUrl url = FLastLoadFailed && !FFailedUrl.isEmpty() ? FFailedUrl : FPage->url();
    return url.isEmpty() ? QStringLiteral("about:blank") : url.toString(QUrl::FullyEncoded);
}

void TBrowserControl::OnLoadStarted()
{
    if (FRefusedNavigation)
        return; // the document stays; nothing new is loading
    FRendererStopped = false;
    BeginNavigation(); // also for loads the document starts itself (refresh, links)
    emit DownloadBegin();
}

void TBrowserControl::OnDocumentCreated(const QUrl &url)
{
    // A new document has a live renderer, also after the previous one died
    // (the engine then starts the next load without telling loadStarted).
    FRendererStopped = false;
    FNavigationPending = false;
    emit NavigateComplete(url);
}

void TBrowserControl::OnLoadFinished(bool ok)
{
    if (FRefusedNavigation) {
        FRefusedNavigation = false;
        // Starting the refused navigation stopped what was still loading of
        // the document: it ends as far as it got, and it is the page.
        if (FLoading && !FNavigationPending)
            FinishLoad(true);
        return;
    }
    if (ok || !FNavigationPending) {
        // A load stopped after its document appeared keeps that document.
        FinishLoad(ok);
        return;
    }
    FailNavigation(FLastLoadError.isEmpty() ? QStringLiteral("the page could not be loaded") : FLastLoadError);
}

void TBrowserControl::FailNavigation(const QString &reason)
{
    // Failed before a document of its own was shown: what is shown now is the
    // previous document, so empty it and report the load as failed.
    FLastLoadFailed = true;
    FLastLoadError = reason;
    RunScriptWithin(kClearDocumentScript, kRendererAnswerMs, [this] { FinishLoad(false); });
}

void TBrowserControl::RunScriptWithin(const QString &source, int withinMs, std::function<void()> done)
{
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished, done = std::move(done)] {
        if (*finished)
            return;
        *finished = true;
        if (done)
            done();
    };
    if (FRendererStopped || FPage->url().isEmpty()) {
        // Nothing to run it on: no renderer would answer.
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
        return;
    }
    RunScript(source, [finish](const QVariant &) { finish(); });
    QTimer::singleShot(withinMs, this, finish);
}

void TBrowserControl::FinishLoad(bool ok)
{
    FNavigationPending = false;
    FLoading = false;
    emit DocumentComplete(FLastLoadFailed && !FFailedUrl.isEmpty() ? FFailedUrl : FPage->url(), ok);
    emit DownloadComplete();
}

void TBrowserControl::OnAuthenticationRequired(const QUrl &url, QAuthenticator *authenticator)
{
    emit CredentialsRequested(url, authenticator);
    if (!FInteractiveCredentials)
        *authenticator = QAuthenticator(); // a null authenticator cancels the request
}

void TBrowserControl::RunScript(const QString &source, TScriptCallback callback)
{
    if (FRendererStopped) {
        AnswerLater([callback = std::move(callback)] {
            if (callback)
                callback(QVariant());
        });
        return;
    }
    std::weak_ptr<bool> alive = FAlive;
    const quint64 id = ++FNextScript;
    FPendingScripts.emplace(id, std::move(callback));
    FPage->runJavaScript(source, QWebEngineScript::ApplicationWorld, [this, alive, id](const QVariant &result) {
        const auto token = alive.lock();
        if (!token || !*token)
            return;
        const auto found = FPendingScripts.find(id);
        if (found == FPendingScripts.end())
            return; // already answered when the renderer ended
        TScriptCallback callback = std::move(found->second);
        FPendingScripts.erase(found);
        if (callback)
            callback(result);
    });
}

void TBrowserControl::ReadyState(TTextCallback callback)
{
    if (FNavigationPending) {
        AnswerLater([callback = std::move(callback)] {
            if (callback)
                callback(QStringLiteral("loading"));
        });
        return;
    }
    RunScript(QStringLiteral("document.readyState"),
              [callback = std::move(callback)](const QVariant &result) {
                  if (callback)
                      callback(result.toString());
              });
}

void TBrowserControl::DocumentHtml(TTextCallback callback)
{
    if (FRendererStopped) {
        AnswerLater([callback = std::move(callback)] {
            if (callback)
                callback(QString());
        });
        return;
    }
    std::weak_ptr<bool> alive = FAlive;
    const quint64 id = ++FNextScript;
    FPendingTexts.emplace(id, std::move(callback));
    FPage->toHtml([this, alive, id](const QString &html) {
        const auto token = alive.lock();
        if (!token || !*token)
            return;
        const auto found = FPendingTexts.find(id);
        if (found == FPendingTexts.end())
            return;
        TTextCallback callback = std::move(found->second);
        FPendingTexts.erase(found);
        if (callback)
            callback(html);
    });
}

void TBrowserControl::AnswerLater(std::function<void()> answer)
{
    std::weak_ptr<bool> alive = FAlive;
    QMetaObject::invokeMethod(
        this,
        [alive, answer = std::move(answer)] {
            const auto token = alive.lock();
            if (token && *token)
                answer();
        },
        Qt::QueuedConnection);
}

// Both answer within kRendererAnswerMs even when the renderer does not.
void TBrowserControl::EmptyBody(std::function<void()> done)
{
    RunScriptWithin(kEmptyBodyScript, kRendererAnswerMs, std::move(done));
}

void TBrowserControl::ClearDocument(std::function<void()> done)
{
    RunScriptWithin(kClearDocumentScript, kRendererAnswerMs, std::move(done));
}

QImage TBrowserControl::Render() const
{
    if (FPage->url().isEmpty())
        return {};
    return FView->grab().toImage();
}

bool TBrowserControl::SaveScreenshot(const QString &path) const
{
    const QImage shot = Render();
    if (shot.isNull())
        return false;
    return shot.scaled(kScreenshotWidth, kScreenshotHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(path, "JPG");
}

void TBrowserControl::SaveScreenshotWhenPainted(const QString &path, std::function<void(bool saved)> done)
{
    FPendingScreenshots.push_back({path, std::move(done)});
    if (FPendingScreenshots.size() > 1)
        return; // the frame already asked for serves this one too
    FPage->RequestFramePainted();
    FPaintWait.start(kPaintWaitMs);
}

void TBrowserControl::SavePendingScreenshots()
{
    FPaintWait.stop();
    std::vector<TPendingScreenshot> pending;
    pending.swap(FPendingScreenshots);
    for (TPendingScreenshot &shot : pending) {
        const bool saved = SaveScreenshot(shot.Path);
        if (shot.Done)
            shot.Done(saved);
    }
}

void TBrowserControl::SetContextMenusEnabled(bool enabled)
{
    FView->setContextMenuPolicy(enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void TBrowserControl::SetFollowDocumentNavigations(bool follow)
{
    FPage->SetFollowDocumentNavigations(follow);
}

void TBrowserControl::SetZoomPercent(int percent)
{
    FView->setZoomFactor(percent / 100.0);
}
