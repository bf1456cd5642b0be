#pragma once
// The analysis browser: one page of a headless Chromium-based browser that
// runs as our child and is driven over the DevTools protocol on a pipe (see
// TDevToolsPipe). Its viewport is 1024 x 768; page scripts are off, images
// load, new windows are refused, downloads are denied, the user agent names
// the product. Our own scripts run in an isolated script world and see the
// live document, which the page's own code cannot tamper with. Every round
// trip to the browser is asynchronous: results come back through callbacks
// on the user-interface thread, never re-entrantly.
//
// Events follow the classic browser-control model: DownloadBegin when a load
// starts, NavigateComplete when the new document exists, DocumentComplete
// when the load has ended (also when it failed; see LastLoadFailed),
// DownloadComplete right after.
//
// A page whose renderer dies, or a browser that ends, ends the load under way
// as failed (RendererStopped tells why); the next navigation goes on, in a
// newly started browser if need be.
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDevToolsPipe;

// How the browser is started.
struct TBrowserStartOptions {
    // A path or a name on PATH; empty: the usual browser found on PATH (see
    // FindBrowserProgram).
    QString Program;
    // The stored setting "proxy" as it reads: the browser goes through the
    // same proxy as the program's own requests.
    QString Proxy;
};

class TBrowserControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kViewportWidth = 1024;
    static constexpr int kViewportHeight = 768;
    // How long a started browser may take to be ready for its first page.
    static constexpr int kStartLimitMs = 30000;
    // The most HTML a page's document may have: a larger one fails to load
    // (one renderer would take gigabytes for it).
    static constexpr qint64 kMaxPageHtmlBytes = qint64(64) * 1024 * 1024;

    using TScriptCallback = std::function<void(const QVariant &result)>;
    using TTextCallback = std::function<void(const QString &text)>;
    using THeaders = QList<QPair<QString, QString>>;

    // Starts the browser the options name in the background; navigations
    // wait for it. A restart starts the same one.
    explicit TBrowserControl(TBrowserStartOptions options = {}, QObject *parent = nullptr);
    ~TBrowserControl() override;

    // Navigates to a web address, a "file://" address or an absolute local
    // path, each optionally followed by a "#" fragment. The address is used as
    // given (nothing is escaped beyond what an address cannot carry). Only
    // http, https, file and about addresses load; others ("javascript:",
    // "data:", "mailto:", ...) end at once as failed loads.
    void Navigate(const QString &address);
    // Posts `postBody` to `address`. `headers` holds extra request header
    // lines ("Name: value", separated by CR LF).
    void NavigateWithPost(const QString &address, const QByteArray &postBody, const QString &headers);
    void Stop();

    // Address of the document shown now (after a failed load: the address
    // that failed); "about:blank" when there is none.
    QString LocationURL() const;
    // True when the last load ended in a failure (host not found, connection
    // refused, TLS failure, a download, a dead renderer, ...) before any
    // document of it was shown. The shown document is then an empty one (no
    // title, empty body), so it measures as an empty page.
    bool LastLoadFailed() const { return FLastLoadFailed; }
    // True while the load under way has not yet shown a document of its own
    // (the server has not answered, or its redirects go on).
    bool NavigationPending() const { return FNavigationPending; }
    QString LastLoadError() const { return FLastLoadError; }
    // The main document's HTTP answer of the last load: its status (0 when
    // there was none, as for files) and its header lines as the server sent them.
    int LastHttpStatus() const { return FLastHttpStatus; }
    const THeaders &LastResponseHeaders() const { return FLastResponseHeaders; }
    // Keeps the bytes of the main document of each web page loaded (as the
    // server sent them, before any decoding of characters), up to `maxBytes`;
    // 0, the default, keeps none. A larger document is not kept and is marked
    // as too large.
    void SetKeepDocumentBytes(qint64 maxBytes) { FKeepDocumentBytes = maxBytes; }
    const QByteArray &LastDocumentBytes() const { return FLastDocumentBytes; }
    bool LastDocumentTooLarge() const { return FLastDocumentTooLarge; }

    // "Chromium 156.0.8078.149" once the browser has answered; empty before.
    QString BrowserVersion() const { return FBrowserVersion; }
    // The browser's process id, also the id of the process group of every
    // process it started; 0 while none runs.
    qint64 BrowserProcessId() const;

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

    // The last rendering taken (by SaveScreenshotWhenPainted) at the
    // viewport's size; a null image when none was taken.
    QImage Render() const { return FRendering; }
    // Render() scaled smoothly to 147 x 109 and saved as JPEG at `path`;
    // false when there is no rendering or the file cannot be written.
    bool SaveScreenshot(const QString &path) const;
    // Render() scaled smoothly to `size` (never larger than the rendering)
    // and saved as a JPEG of the given quality; false as above.
    bool SaveRendering(const QString &path, QSize size, int quality) const;
    // Renders the document as it stands now (the browser waits for its next
    // frame), then does SaveScreenshot; `done` gets its outcome. Gives up
    // after kPaintWaitMs.
    static constexpr int kPaintWaitMs = 5000;
    void SaveScreenshotWhenPainted(const QString &path, std::function<void(bool saved)> done = {});

    // A user's left click at `point` of the viewport (what a person does to
    // follow a link or ask for a window).
    void ClickAt(const QPointF &point);

    // Off: refreshes and other navigations a shown document starts on its own
    // (a "refresh" META, a link followed by itself) are refused, so the
    // document at the address asked for stays shown; HTTP redirects of a
    // navigation we started are still followed. On by default.
    void SetFollowDocumentNavigations(bool follow) { FFollowDocumentNavigations = follow; }

signals:
    void DownloadBegin();
    void NavigateComplete(const QUrl &url);
    void DocumentComplete(const QUrl &url, bool ok);
    void DownloadComplete();
    // The page tried to open a new window; it has been refused.
    void NewWindow(const QUrl &url);
    // A server asked for credentials for `url`. They are given only from the
    // address navigated to ("http://user:password@host/...") and only to
    // that address's own origin; otherwise the request is cancelled.
    void CredentialsRequested(const QUrl &url, const QString &realm);
    // The page's renderer or the whole browser ended abnormally. A load under
    // way has been finished as failed and every script answer still awaited
    // has been given as an invalid value.
    void RendererStopped(const QString &reason);
    // The browser could not be started, ended before it was ready for a page,
    // or was not ready within kStartLimitMs: nothing can be loaded with it.
    // Told from the event loop, after the failed load it ends.
    void StartFailed(const QString &reason);

private:
    struct TPost {
        QByteArray Body;
        THeaders Headers;
    };

    void StartBrowser();
    // The browser cannot serve: it is dropped, the loads waiting for it fail.
    void FailStart(const QString &reason);
    void OnBrowserEvent(const QString &method, const QJsonObject &params, const QString &sessionId);
    void OnBrowserClosed(const QString &reason);
    void AttachToPage(const QString &targetId);
    void SetUpPage();
    // Runs `action` once the page is ready for commands (at once if it is).
    void WhenReady(std::function<void()> action);
    void RunReadyActions();
    // `answerLimitMs` as for TDevToolsPipe::Send (-1: its usual limit).
    void SendToPage(const QString &method, const QJsonObject &params = {},
                    std::function<void(const QJsonObject &, const QString &)> answer = {}, int answerLimitMs = -1);

    void StartLoad(const QUrl &url, std::optional<TPost> post);
    void OnNavigateAnswer(quint64 load, const QJsonObject &result, const QString &error);
    void OnRequestPaused(const QJsonObject &params);
    // Reads the paused main document's body into FLastDocumentBytes, then lets it go on.
    void KeepDocumentBytes(const QString &requestId, const QJsonObject &params);
    void OnAuthRequired(const QJsonObject &params);
    void OnFrameNavigated(const QJsonObject &frame);
    void OnResponseReceived(const QJsonObject &params);
    void OnDataReceived(const QJsonObject &params);
    void OnAutoAttached(const QJsonObject &params);
    void OnWindowAttached(const QJsonObject &params);
    void BeginNavigation();
    void FinishLoad(bool ok);
    // Ends the navigation under way as failed: an empty document is shown
    // (or given up on after kRendererAnswerMs), then DocumentComplete(false).
    void FailNavigation(const QString &reason);
    void OnRendererGone(const QString &reason);
    // Answers every script still awaited with an invalid value.
    void AnswerPendingScripts();
    // Runs `done` once: when the renderer answers `source`, or after
    // `withinMs` if it has not by then.
    void RunScriptWithin(const QString &source, int withinMs, std::function<void()> done);
    // The execution context of our script world in the current document.
    void WithScriptWorld(std::function<void(qint64 contextId)> use);
    void Evaluate(const QString &source, TScriptCallback callback);
    // Calls `answer` from the event loop, unless this control is gone by then.
    void AnswerLater(std::function<void()> answer);

    const TBrowserStartOptions FStartOptions;
    std::unique_ptr<TDevToolsPipe> FPipe;
    QString FProgram;       // the program started
    QString FStartError;
    QString FBrowserVersion;
    QString FSessionId;
    QString FFrameId;
    bool FReady = false;
    QTimer FStartLimit; // runs from the browser's start until it is ready
    std::vector<std::function<void()>> FReadyActions;

    // Cleared first thing on destruction; late answers check it.
    std::shared_ptr<bool> FAlive;
    quint64 FLoad = 0;                // counts loads; answers of older ones are ignored
    bool FNavigationPending = false;  // a load has begun and shown no document yet
    bool FLoading = false;            // between the start of a load and its end
    bool FOwnNavigationOpen = false;  // our navigation has not committed yet: its redirects are followed
    bool FFollowDocumentNavigations = true;
    bool FRendererStopped = false;    // since the renderer ended, until a new document exists
    std::optional<TPost> FPost;       // the body of the navigation under way
    QUrl FUrl;                        // the document shown, or the address that failed
    QUrl FRequestedUrl;               // the address of the navigation under way
    bool FLastLoadFailed = false;
    QString FLastLoadError;
    int FLastHttpStatus = 0;
    THeaders FLastResponseHeaders;
    qint64 FKeepDocumentBytes = 0;
    QByteArray FLastDocumentBytes;
    bool FLastDocumentTooLarge = false;
    QString FCurrentLoader;           // the main document's loader id
    std::vector<QString> FAnsweredAuth; // requests already given credentials once
    QString FRefusal;                 // why the load under way was refused by us
    QString FDocumentRequest;         // the network request of the main document
    qint64 FDocumentBytes = 0;        // of its HTML received so far

    // Our script world in the current document: its context, or the callers
    // waiting for it to be made.
    qint64 FWorldContext = 0;
    quint64 FWorldDocument = 0;
    quint64 FDocumentSerial = 0;
    std::vector<std::function<void(qint64)>> FWorldWaiters;
    bool FWorldRequested = false;

    quint64 FNextScript = 0;
    std::map<quint64, TScriptCallback> FPendingScripts;

    QImage FRendering;
};

// `image` scaled smoothly to `size` (never larger than the image) and saved as
// a JPEG of the given quality at `path`; false for a null image or a file that
// cannot be written. Safe on any thread (it touches nothing but its arguments).
bool Save_Scaled_Jpeg(const QImage &image, const QString &path, QSize size, int quality);
