#include "app/browser/browser_page.h"

#include <QRandomGenerator>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString kWatcherName = QStringLiteral("pagewright-document-watcher");

QString RandomMarker(const char *purpose)
{
    return QStringLiteral("pagewright-%1-%2")
        .arg(QLatin1String(purpose))
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

TBrowserPage::TBrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
    , FDocumentMarker(RandomMarker("document-created"))
    , FPaintMarker(RandomMarker("frame-painted"))
{
    InstallDocumentWatcher();
    // Requests from links with a target (the page's scripts are off, so
    // these are the only ones) are refused by not opening them.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { emit NewWindowRefused(request.requestedUrl()); });
}

// The watcher runs in our own script world, which works while the page's
// scripts are off, and reports through the console, whose messages reach us
// on the user-interface thread in order with the load signals.
void TBrowserPage::InstallDocumentWatcher()
{
    QWebEngineScript watcher;
    watcher.setName(kWatcherName);
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watcher.setWorldId(QWebEngineScript::ApplicationWorld);
    watcher.setRunsOnSubFrames(false);
    watcher.setSourceCode(QStringLiteral("console.log(%1);").arg(QLatin1Char('"') + FDocumentMarker + QLatin1Char('"')));
    scripts().insert(watcher);
}

// Two animation frames: the first callback runs before the next frame is
// drawn, the second once that frame is out.
void TBrowserPage::RequestFramePainted()
{
    runJavaScript(QStringLiteral("requestAnimationFrame(function () { requestAnimationFrame(function () {"
                                 " console.log(\"%1\"); }); });")
                      .arg(FPaintMarker),
                  QWebEngineScript::ApplicationWorld);
}

QWebEnginePage *TBrowserPage::createWindow(WebWindowType)
{
    return nullptr;
}

bool TBrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (FFollowDocumentNavigations || !isMainFrame)
        return true;
    if (type == NavigationTypeTyped) {
        FOwnNavigationOpen = true; // load(): ours
        return true;
    }
    if (type == NavigationTypeRedirect && FOwnNavigationOpen)
        return true; // the server sent our navigation elsewhere
    emit DocumentNavigationRefused(url);
    return false;
}

void TBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                            const QString &sourceID)
{
    if (message == FDocumentMarker && sourceID == QLatin1String("userscript:") + kWatcherName) {
        FOwnNavigationOpen = false;
        emit DocumentCreated(url());
    }
    else if (message == FPaintMarker)
        emit FramePainted();
}
