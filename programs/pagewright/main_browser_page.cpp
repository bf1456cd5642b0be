/*
 * Keeps the browser pane to the program's own pages. The "pagewright:" scheme is registered and
 * answered with a failure. A navigation to it becomes a Command signal only when it comes from the
 * main frame of an own page. Web links and new windows are passed out for the user's browser. Own
 * pages are local files whose resolved path lies under the guide, the application data folder or
 * the working folder.
 */
#include "programs/pagewright/main_browser_page.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "base/files/app_paths.h"
#include "base/files/working_directory.h"
#include "ui/web_pages/new_window_catcher.h"

namespace {

bool isWeb(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// A folder path with its links resolved, ending in "/".
QString folderOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The trailing "/" keeps "/data/guide" from matching "/data/guide2/x.html". A folder that does
    // not exist gives an empty root, which Is_Own_Page skips.
    return canonical.isEmpty() ? QString() : canonical + u'/';
}

// Commands are taken from navigation requests; a request that gets this far
// (from a frame, say) loads nothing.
class TCommandSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Every request that reaches the profile fails, so a command address used in a frame or as a
    // resource loads nothing.
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

const QByteArray kCommandScheme = "pagewright";

} // namespace

void Register_Page_Command_Scheme()
{
    QWebEngineUrlScheme scheme(kCommandScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Registered as a local scheme that may reach local content, like the file pages that use it.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void TMainBrowserPage::Install_Command_Scheme_Handler(QWebEngineProfile *profile)
{
    profile->installUrlSchemeHandler(kCommandScheme, new TCommandSchemeHandler(profile));
}

TMainBrowserPage::TMainBrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool TMainBrowserPage::Is_Own_Page(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    // Both the page and the roots are compared in resolved form, so a linked path counts by where
    // it really lies; a file that does not exist resolves to empty and is refused.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString &root : {folderOf(Get_Application_Path() + QStringLiteral("guide")),
                                folderOf(Get_App_Data_Directory()), folderOf(Get_Working_Directory())})
        if (!root.isEmpty() && file.startsWith(root))
            return true;
    return false;
}

bool TMainBrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (url.scheme() == QLatin1String("pagewright")) {
        // Returning false means the command address never loads; the signal fires only for the
        // main frame of a page that is itself own.
        if (isMainFrame && Is_Own_Page(this->url()))
            emit Command(url);
        return false;
    }
    if (isWeb(url)) {
        // A link the user followed opens in the user's browser; nothing from
        // the web loads into the pane.
        if (isMainFrame && type == NavigationTypeLinkClicked)
            emit OpenExternally(url);
        return false;
    }
    // File and other addresses take the engine's usual handling.
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *TMainBrowserPage::createWindow(WebWindowType)
{
    // The engine opens the new window into this catcher page; only a web address it reports is
    // passed on.
    return new TNewWindowCatcher(profile(), this, [this](const QUrl &url) {
        if (isWeb(url))
            emit OpenExternally(url);
    });
}
