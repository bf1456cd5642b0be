#pragma once
// The embedded browser: a page in a private (off-the-record) profile, shown in
// a 1024 x 768 view kept off screen. Page scripts are off, images load, new
// windows are refused, file downloads are cancelled, the user agent names the
// product. Our own scripts run in a separate script world and see the live
// document. Every round trip to the renderer is asynchronous: results come
// back through callbacks on the user-interface thread, never re-entrantly.
//
// Events follow the classic browser-control model: DownloadBegin when a load
// starts, NavigateComplete when the new document exists, DocumentComplete
// when the load has ended (also when it failed; see LastLoadFailed),
// DownloadComplete right after.
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAuthenticator;
class QByteArray;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;
class TBrowserPage;

class TBrowserControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kViewportWidth = 1024;
    static constexpr int kViewportHeight = 768;

    using TScriptCallback = std::function<void(const QVariant &result)>;
    using TTextCallback = std::function<void(const QString &text)>;

    // `offScreen` keeps the view rendering without ever appearing on a
    // screen (the analysis browser); pass false to embed View() in a window.
    explicit TBrowserControl(QObject *parent = nullptr, bool offScreen = true);
    ~TBrowserControl() override;

    // Navigates to a web address, a "file://" address or an absolute local
    // path, each optionally followed by a "#" fragment. The address is used as
    // given (nothing is escaped beyond what an address cannot carry).
    void Navigate(const QString &address);
    // Posts `postBody` to `address`. `headers` holds extra request header
    // lines ("Name: value", separated by CR LF).
    void NavigateWithPost(const QString &address, const QByteArray &postBody, const QString &headers);
    void Stop();

    // Address of the document shown now (after a failed load: the address
    // that failed); "about:blank" when there is none.
    QString LocationURL() const;
    // True when the last load ended in a transport failure (host not found,
    // connection refused, TLS failure, ...) before any document of it was
    // shown. The shown document has then been emptied (no title, empty body),
    // so it measures as an empty page.
    bool LastLoadFailed() const { return FLastLoadFailed; }
    QString LastLoadError() const { return FLastLoadError; }

    // Runs `source` in our own script world on the current document and
    // hands its value to `callback` (an invalid QVariant when the script
    // failed). The callback is dropped if the control is gone by then.
    void RunScript(const QString &source, TScriptCallback callback);
    // "loading", "interactive" or "complete". While a navigation has not yet
    // produced its document this is "loading", never the old document's state.
    void ReadyState(TTextCallback callback);
    // The document as the browser holds it now, serialised as markup.
    void DocumentHtml(TTextCallback callback);
    // Empties the current document's body (used before a new navigation);
    // failures are ignored. `done` runs afterwards if given.
    void EmptyBody(std::function<void()> done = {});
    // Sets the title to empty and empties the body.
    void ClearDocument(std::function<void()> done = {});

    // The current rendering at the view's size (null image when none).
    QImage Render() const;
    // Render() scaled smoothly to 147 x 109 and saved as JPEG at `path`;
    // false when there is no rendering or the file cannot be written.
    bool SaveScreenshot(const QString &path) const;

    // Waits until the renderer has drawn the document as it stands now (at
    // most kPaintWaitMs), then does SaveScreenshot; `done` gets its outcome.
    // A screenshot taken right at DocumentComplete would often show a frame
    // from before the page was painted.
    static constexpr int kPaintWaitMs = 1500;
    void SaveScreenshotWhenPainted(const QString &path, std::function<void(bool saved)> done = {});

    // Headless runs cancel every credentials request; otherwise a handler of
    // CredentialsRequested may fill in the authenticator.
    void SetInteractiveCredentials(bool interactive) { FInteractiveCredentials = interactive; }
    void SetContextMenusEnabled(bool enabled);
    void SetZoomPercent(int percent);
    // Off: refreshes and other navigations a shown document starts on its own
    // (a "refresh" META, a link followed by itself) are refused, so the
    // document at the address asked for stays shown; HTTP redirects of a
    // navigation we started are still followed. On by default.
    void SetFollowDocumentNavigations(bool follow);

    QWebEngineView *View() const { return FView.get(); }

signals:
    void DownloadBegin();
    void NavigateComplete(const QUrl &url);
    void DocumentComplete(const QUrl &url, bool ok);
    void DownloadComplete();
    // The page tried to open a new window; it has been refused.
    void NewWindow(const QUrl &url);
    // Connect directly: the authenticator is only valid during the call.
    void CredentialsRequested(const QUrl &url, QAuthenticator *authenticator);
    // The page's renderer ended abnormally (crashed, killed, out of memory).
    // A load under way has been finished as failed and every script answer
    // still awaited has been given as an invalid value; the next navigation
    // starts a new renderer.
    void RendererStopped(const QString &reason);

private:
    void OnLoadStarted();
    void OnDocumentCreated(const QUrl &url);
    void OnLoadFinished(bool ok);
    void OnAuthenticationRequired(const QUrl &url, QAuthenticator *authenticator);
    void BeginNavigation();
    void SavePendingScreenshots();
    void FinishLoad(bool ok);
    // Ends the navigation under way as failed: the previous document shown
    // is emptied (or given up on after kRendererAnswerMs), then
    // DocumentComplete(false).
    void FailNavigation(const QString &reason);
    void OnRendererTerminated(int status, int exitCode);
    // Runs `done` once: when the renderer answers `source`, or after
    // `withinMs` if it has not by then.
    void RunScriptWithin(const QString &source, int withinMs, std::function<void()> done);
    // Calls `answer` from the event loop, unless this control is gone by then:
    // an answer given without asking the renderer still arrives later, as a
    // real one would.
    void AnswerLater(std::function<void()> answer);

    // Declared in this order so that the view goes first, then the page,
    // then the profile the page lives in.
    std::unique_ptr<QWebEngineProfile> FProfile;
    std::unique_ptr<TBrowserPage> FPage;
    std::unique_ptr<QWebEngineView> FView;

    // Cleared first thing on destruction; renderer answers check it.
    std::shared_ptr<bool> FAlive;
    bool FNavigationPending = false;  // a load has begun and shown no document yet
    bool FLoading = false;            // between the start of a load and its end
    bool FRefusedNavigation = false; // the page refused a navigation of the document's own
    bool FRendererStopped = false;    // since the renderer ended, until the next load starts
    // Script answers awaited from the renderer, answered as invalid values
    // should the renderer end before it answers.
    quint64 FNextScript = 0;
    std::map<quint64, TScriptCallback> FPendingScripts;
    std::map<quint64, TTextCallback> FPendingTexts;
    bool FLastLoadFailed = false;
    QString FLastLoadError;
    QUrl FFailedUrl;
    bool FInteractiveCredentials = false;

    struct TPendingScreenshot {
        QString Path;
        std::function<void(bool)> Done;
    };
    std::vector<TPendingScreenshot> FPendingScreenshots;
    QTimer FPaintWait;
};
