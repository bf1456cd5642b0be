/*
 * Drives a browser process over a DevTools pipe, and one page in it. It starts or restarts the
 * browser, loads addresses (optionally as a POST), reads the main document's response, runs
 * scripts in an isolated world and captures screenshots. StartBrowser launches the process,
 * AttachToPage takes a page session and SetUpPage configures it. Only SetUpPage's last answer sets
 * FReady and runs the actions that WhenReady queued. Each load is numbered by FLoad and each
 * browser is known by its pipe, so late answers for an older one are ignored. Callbacks go through
 * AnswerLater and check FAlive, which the destructor clears.
 */
#include "platform/browser/browser_control.h"

#include "platform/browser/browser_identity.h"
#include "platform/browser/browser_program.h"
#include "platform/browser/browser_proxy.h"
#include "platform/browser/devtools_pipe.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// The thumbnail size that SaveScreenshot scales the last rendering to, with the aspect ratio
// ignored.
constexpr int kScreenshotWidth = 147;
constexpr int kScreenshotHeight = 109;
// How long FailNavigation and EmptyBody wait for the renderer before they finish anyway.
constexpr int kRendererAnswerMs = 3000;

// The try block keeps the script from throwing when the body cannot be emptied.
const QString kEmptyBodyScript = QStringLiteral(
    "try { if (document.body) document.body.innerHTML = ''; } catch (e) {}");
// Returns the doctype serialized as text, followed by the root element's HTML. The result is empty
// when the document has neither.
const QString kDocumentHtmlScript = QStringLiteral(
    "(function () { var d = document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';"
    " return d + (document.documentElement ? document.documentElement.outerHTML : ''); })()");

// An absolute local path becomes a file address; anything without a scheme
// is read the way a user would type it into an address box.
QUrl AddressToUrl(const QString &address)
{
    // For an absolute path the fragment is split off before fromLocalFile, which would otherwise
    // keep # in the path. /tmp/a.html#top becomes a file address with the fragment top.
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1Char('/'))) {
        const qsizetype hash = trimmed.indexOf(QLatin1Char('#'));
        QUrl url = QUrl::fromLocalFile(hash < 0 ? trimmed : trimmed.left(hash));
        if (hash >= 0)
            url.setFragment(trimmed.mid(hash + 1));
        return url;
    }
    const QUrl url(trimmed, QUrl::TolerantMode);
    // Text without a scheme, such as example.org, is read the way fromUserInput reads it, which
    // turns it into an http address.
    if (url.scheme().isEmpty())
        return QUrl::fromUserInput(trimmed);
    return url;
}

// Only addresses that load a document are tried; scripts ("javascript:"),
// inline documents ("data:") and addresses handed to other programs
// ("mailto:", ...) never start a load.
bool Loadable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // Among about: addresses, only about:blank loads.
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

int DefaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
}

bool SameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    // Scheme and host compare case-insensitively. Ports are compared after the defaults are filled
    // in.
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(DefaultPort(scheme)) == b.port(DefaultPort(scheme));
}

// The sandbox refuses to start for root; there it is turned off, and said so.
bool NeedsNoSandbox()
{
    // Decided once per process, so the notice is printed at most once.
    static const bool root = [] {
        const bool isRoot = ::geteuid() == 0;
        if (isRoot)
            std::fprintf(stderr, "pagewright: running as root, so the browser's sandbox is turned off "
                                 "(--no-sandbox); run as an ordinary user to keep it\n");
        return isRoot;
    }();
    return root;
}

QString LoadErrorText(const QString &errorText)
{
    return QStringLiteral("the page could not be loaded (%1)").arg(errorText);
}

QString TooLargeText(qint64 bytes)
{
    // Sizes are given in MiB: the limit as a whole number and the page's size to one decimal.
    return QStringLiteral("the page is larger than %1 MiB of HTML (%2 MiB), more than is analysed")
        .arg(TBrowserControl::kMaxPageHtmlBytes / (1024 * 1024))
        .arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1));
}

} // namespace

TBrowserControl::TBrowserControl(TBrowserStartOptions options, QObject *parent)
    : QObject(parent)
    , FStartOptions(std::move(options))
    , FAlive(std::make_shared<bool>(true))
{
    // The start limit fires once, and only while setup has not finished. Its timeout fails the
    // start through FailStart.
    FStartLimit.setSingleShot(true);
    connect(&FStartLimit, &QTimer::timeout, this, [this] {
        FailStart(QStringLiteral("the browser %1 was not ready within %2 seconds of its start")
                      .arg(FProgram)
                      .arg(kStartLimitMs / 1000));
    });
    // The browser starts at once. Loads asked for in the meantime wait in WhenReady.
    StartBrowser();
}

TBrowserControl::~TBrowserControl()
{
    // Answers still in flight must not reach a half-destroyed control.
    *FAlive = false;
    // Disconnected first, so signals the pipe emits while it shuts the browser down reach no slot
    // here.
    if (FPipe)
        FPipe->disconnect(this);
    FPipe.reset(); // ends the browser and removes its profile
}

void TBrowserControl::StartBrowser()
{
    if (FPipe) {
        FPipe->disconnect(this);
        // Possibly inside one of its own signals: it goes from the event loop.
        FPipe.release()->deleteLater();
    }
    // Per-browser state starts over. The new document serial makes any cached script world stale.
    FReady = false;
    FSessionId.clear();
    FFrameId.clear();
    FWorldContext = 0;
    FWorldRequested = false;
    ++FDocumentSerial;

    QString why;
    // An empty program means none was found, and why then holds the reason.
    FProgram = FindBrowserProgram(FStartOptions.Program, &why);
    if (FProgram.isEmpty()) {
        FailStart(why + QStringLiteral(" (install the package \"%1\")").arg(QLatin1String(kBrowserPackage)));
        return;
    }
    // The window size matches the viewport that SetUpPage emulates.
    QStringList arguments = {QStringLiteral("--user-agent=") + BrowserUserAgent(),
                             QStringLiteral("--window-size=%1,%2").arg(kViewportWidth).arg(kViewportHeight)};
    // Proxy arguments come from the options and from this process's environment.
    arguments << BrowserProxyArguments(FStartOptions.Proxy, TProxyEnvironment::OfThisProcess());
    if (NeedsNoSandbox())
        arguments << QStringLiteral("--no-sandbox");
    FPipe = std::make_unique<TDevToolsPipe>();
    // Scripts are off for the whole profile too, so that no document runs
    // any before the page's own switch applies; PDF documents are downloads
    // (which are refused), never shown by a viewer of the browser's own.
    const QByteArray preferences = R"({"profile":{"default_content_setting_values":{"javascript":2,"popups":2}},)"
                                   R"("plugins":{"always_open_pdf_externally":true}})";
    // The pipe's error is read before the pipe is destroyed.
    if (!FPipe->Start(FProgram, arguments, preferences)) {
        const QString error = FPipe->Error();
        FPipe.reset();
        FailStart(error);
        return;
    }
    // The start limit runs only once the process has started. SetUpPage's last answer or FailStart
    // stops it.
    FStartError.clear();
    FStartLimit.start(kStartLimitMs);
    connect(FPipe.get(), &TDevToolsPipe::Event, this, &TBrowserControl::OnBrowserEvent);
    connect(FPipe.get(), &TDevToolsPipe::Closed, this, &TBrowserControl::OnBrowserClosed);

    TDevToolsPipe *pipe = FPipe.get();
    // An error answer or a missing product leaves FBrowserVersion as it was.
    pipe->Send(QStringLiteral("Browser.getVersion"), {}, {}, [this](const QJsonObject &result, const QString &) {
        const QString product = result.value(QStringLiteral("product")).toString();
        if (!product.isEmpty())
            FBrowserVersion = BrowserVersionText(product, FProgram);
    });
    // Downloads are refused for every page of this browser.
    pipe->Send(QStringLiteral("Browser.setDownloadBehavior"), {{QStringLiteral("behavior"), QStringLiteral("deny")}});
    // The page the browser opened at start is ours.
    pipe->Send(QStringLiteral("Target.getTargets"), {}, {}, [this, pipe](const QJsonObject &result, const QString &) {
        // Each callback captures the pipe it was sent on and does nothing once a restart has
        // replaced that pipe.
        if (pipe != FPipe.get())
            return;
        // The first page target is attached. When there is none, an about:blank page is created
        // and attached instead.
        for (const QJsonValue &info : result.value(QStringLiteral("targetInfos")).toArray()) {
            if (info[QStringLiteral("type")].toString() == QLatin1String("page")) {
                AttachToPage(info[QStringLiteral("targetId")].toString());
                return;
            }
        }
        FPipe->Send(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}}, {},
                    [this, pipe](const QJsonObject &created, const QString &) {
                        if (pipe == FPipe.get())
                            AttachToPage(created.value(QStringLiteral("targetId")).toString());
                    });
    });
}

void TBrowserControl::FailStart(const QString &reason)
{
    // Stopped so that the timeout cannot fail the start a second time.
    FStartLimit.stop();
    FStartError = reason;
    if (FPipe) {
        FPipe->disconnect(this);
        // Possibly inside one of its own answers: it goes from the event loop
        // (and ends the browser then).
        FPipe.release()->deleteLater();
    }
    FReady = false;
    FSessionId.clear();
    RunReadyActions(); // the loads waiting for it fail with the reason
    // With no pipe left, a navigation queued in WhenReady has just run and will be answered with
    // the reason through SendToPage. A load already past commit is ended here, as if its renderer
    // had gone.
    if (FLoading && !FNavigationPending)
        OnRendererGone(reason);
    // Emitted from the event loop, after this call has returned.
    AnswerLater([this, reason] { emit StartFailed(reason); });
}

void TBrowserControl::AttachToPage(const QString &targetId)
{
    TDevToolsPipe *pipe = FPipe.get();
    FFrameId = targetId; // a page's main frame carries its target's id
    // flatten makes the page session's messages travel on this same pipe, tagged with its
    // sessionId, which OnBrowserEvent matches against FSessionId.
    pipe->Send(QStringLiteral("Target.attachToTarget"),
               {{QStringLiteral("targetId"), targetId}, {QStringLiteral("flatten"), true}}, {},
               [this, pipe](const QJsonObject &result, const QString &error) {
                   if (pipe != FPipe.get())
                       return;
                   FSessionId = result.value(QStringLiteral("sessionId")).toString();
                   // An error, or an answer without a session id, fails the start.
                   if (!error.isEmpty() || FSessionId.isEmpty()) {
                       FailStart(error.isEmpty() ? QStringLiteral("the browser offered no page") : error);
                       return;
                   }
                   // From now on new windows are held before they load
                   // anything, then closed (our own page is known by now).
                   FPipe->Send(QStringLiteral("Target.setAutoAttach"), {{QStringLiteral("autoAttach"), true},
                                                                        {QStringLiteral("waitForDebuggerOnStart"), true},
                                                                        {QStringLiteral("flatten"), true}});
                   SetUpPage();
               });
}

void TBrowserControl::SetUpPage()
{
    // Page events report commits and the end of loading, and Inspector events report a renderer
    // crash. Together with Network events they drive OnBrowserEvent.
    SendToPage(QStringLiteral("Page.enable"));
    // The main document's answer is read from the network events; bodies are
    // not kept for us.
    SendToPage(QStringLiteral("Network.enable"), {{QStringLiteral("maxTotalBufferSize"), 1024},
                                                  {QStringLiteral("maxResourceBufferSize"), 1024}});
    SendToPage(QStringLiteral("Inspector.enable"));
    SendToPage(QStringLiteral("Emulation.setScriptExecutionDisabled"), {{QStringLiteral("value"), true}});
    // The emulated viewport has the same size as the window argument, at scale factor 1 and not as
    // a mobile device.
    SendToPage(QStringLiteral("Emulation.setDeviceMetricsOverride"),
               {{QStringLiteral("width"), kViewportWidth},
                {QStringLiteral("height"), kViewportHeight},
                {QStringLiteral("deviceScaleFactor"), 1},
                {QStringLiteral("mobile"), false}});
    // Every document request passes us first: ours go on (a POST gets its
    // body there), refreshes of a shown document may be refused, and
    // credentials are answered here.
    const QJsonArray patterns = {QJsonObject{{QStringLiteral("urlPattern"), QStringLiteral("*")},
                                             {QStringLiteral("resourceType"), QStringLiteral("Document")},
                                             {QStringLiteral("requestStage"), QStringLiteral("Request")}},
                                 QJsonObject{{QStringLiteral("urlPattern"), QStringLiteral("*")},
                                             {QStringLiteral("resourceType"), QStringLiteral("Document")},
                                             {QStringLiteral("requestStage"), QStringLiteral("Response")}}};
    // Both stages of every document request are paused. The request stage reaches OnRequestPaused
    // without response fields, and the response stage arrives with responseStatusCode or
    // responseErrorReason.
    SendToPage(QStringLiteral("Fetch.enable"),
               {{QStringLiteral("patterns"), patterns}, {QStringLiteral("handleAuthRequests"), true}});
    // Frames of other sites in processes of their own are held until their
    // scripts are off too.
    SendToPage(QStringLiteral("Target.setAutoAttach"),
               {{QStringLiteral("autoAttach"), true},
                {QStringLiteral("waitForDebuggerOnStart"), true},
                {QStringLiteral("flatten"), true}},
               [this](const QJsonObject &, const QString &error) {
                   // An error fails the start only while the start limit is still running.
                   if (!error.isEmpty() && FStartLimit.isActive()) {
                       FailStart(error);
                       return;
                   }
                   // The answer to this last setup message completes the start: the limit stops
                   // and the queued loads proceed.
                   FStartLimit.stop();
                   FReady = true;
                   RunReadyActions();
               });
}

void TBrowserControl::WhenReady(std::function<void()> action)
{
    // With no pipe the action runs at once, so it meets the start failure through SendToPage
    // instead of waiting.
    if (FReady || !FPipe)
        action();
    else
        FReadyActions.push_back(std::move(action));
}

void TBrowserControl::RunReadyActions()
{
    // The actions are swapped out first, so an action that queues another adds it to a fresh list.
    // Each action runs only while the control is still alive, because an earlier one may destroy
    // it.
    std::vector<std::function<void()>> actions;
    actions.swap(FReadyActions);
    std::weak_ptr<bool> alive = FAlive;
    for (auto &action : actions) {
        const auto token = alive.lock();
        if (!token || !*token)
            return;
        action();
    }
}

void TBrowserControl::SendToPage(const QString &method, const QJsonObject &params,
                                 std::function<void(const QJsonObject &, const QString &)> answer, int answerLimitMs)
{
    // Without a page session the answer comes from the event loop, carrying the start error when
    // there is one.
    if (!FPipe || FSessionId.isEmpty()) {
        const QString reason = FStartError.isEmpty() ? QStringLiteral("the browser is not running") : FStartError;
        AnswerLater([answer = std::move(answer), reason] {
            if (answer)
                answer({}, reason);
        });
        return;
    }
    // A negative limit takes the pipe's default.
    FPipe->Send(method, params, FSessionId, std::move(answer),
                answerLimitMs < 0 ? TDevToolsPipe::kAnswerLimitMs : answerLimitMs);
}

void TBrowserControl::OnBrowserEvent(const QString &method, const QJsonObject &params, const QString &sessionId)
{
    // Browser-level events carry no session, and window attachment is the only one of them
    // handled.
    if (sessionId.isEmpty()) {
        if (method == QLatin1String("Target.attachedToTarget"))
            OnWindowAttached(params);
        return;
    }
    if (sessionId != FSessionId)
        return; // a frame's or window's own session: nothing of theirs concerns us
    if (method == QLatin1String("Fetch.requestPaused"))
        OnRequestPaused(params);
    else if (method == QLatin1String("Fetch.authRequired"))
        OnAuthRequired(params);
    else if (method == QLatin1String("Page.frameNavigated"))
        OnFrameNavigated(params.value(QStringLiteral("frame")).toObject());
    else if (method == QLatin1String("Page.navigatedWithinDocument")) {
        // A fragment change the page makes on its own updates the address. During our own loads,
        // the load sets FUrl.
        if (params.value(QStringLiteral("frameId")).toString() == FFrameId && !FLoading)
            FUrl = QUrl(params.value(QStringLiteral("url")).toString());
    }
    else if (method == QLatin1String("Page.frameStoppedLoading")) {
        // A load we are failing ends when its empty document is shown.
        if (params.value(QStringLiteral("frameId")).toString() == FFrameId && FLoading && !FNavigationPending
            && !FLastLoadFailed)
            FinishLoad(true);
    }
    else if (method == QLatin1String("Network.responseReceived"))
        OnResponseReceived(params);
    else if (method == QLatin1String("Network.dataReceived"))
        OnDataReceived(params);
    else if (method == QLatin1String("Page.windowOpen"))
        emit NewWindow(QUrl(params.value(QStringLiteral("url")).toString()));
    else if (method == QLatin1String("Target.attachedToTarget"))
        OnAutoAttached(params);
    else if (method == QLatin1String("Inspector.targetCrashed"))
        OnRendererGone(QStringLiteral("the page's renderer crashed or was killed (out of memory?)"));
}

void TBrowserControl::OnWindowAttached(const QJsonObject &params)
{
    const QString child = params.value(QStringLiteral("sessionId")).toString();
    const QJsonObject info = params.value(QStringLiteral("targetInfo")).toObject();
    const QString targetId = info.value(QStringLiteral("targetId")).toString();
    const QString type = info.value(QStringLiteral("type")).toString();
    // Our own page, and targets that are neither pages nor tabs, are resumed if they are held. Any
    // other page is a window that a page opened, and it is closed without being resumed.
    if (targetId == FFrameId || (type != QLatin1String("page") && type != QLatin1String("tab"))) {
        if (params.value(QStringLiteral("waitingForDebugger")).toBool())
            FPipe->Send(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, child);
        return;
    }
    // A window a page opened: it has not loaded anything yet and never will.
    FPipe->Send(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId}});
}

void TBrowserControl::OnAutoAttached(const QJsonObject &params)
{
    const QString child = params.value(QStringLiteral("sessionId")).toString();
    const QJsonObject info = params.value(QStringLiteral("targetInfo")).toObject();
    const QString type = info.value(QStringLiteral("type")).toString();
    // A frame of another site in a process of its own: scripts off there too.
    if (type == QLatin1String("iframe"))
        FPipe->Send(QStringLiteral("Emulation.setScriptExecutionDisabled"), {{QStringLiteral("value"), true}}, child);
    // Each auto-attached target is held at start and resumed here, after an iframe's scripts have
    // been turned off.
    FPipe->Send(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, child);
}

void TBrowserControl::OnBrowserClosed(const QString &reason)
{
    // A start limit that is still active means the browser never got ready.
    if (FStartLimit.isActive()) {
        // Ended before it was ready for a page: it cannot serve at all.
        FailStart(reason);
        return;
    }
    FReady = false;
    FSessionId.clear();
    // Later SendToPage calls answer with this reason.
    FStartError = reason;
    // The current load, if any, fails first. Queued actions then run into the missing session.
    OnRendererGone(reason);
    RunReadyActions();
}

void TBrowserControl::OnRendererGone(const QString &reason)
{
    // While this is set, Evaluate, RunScriptWithin and SaveScreenshotWhenPainted answer at once
    // without asking the renderer. OnFrameNavigated clears it.
    FRendererStopped = true;
    FWorldContext = 0;
    // Bumping the serial makes the cached script world stale.
    ++FDocumentSerial;
    if (FLoading) {
        FLastLoadFailed = true;
        FLastLoadError = reason;
        // A load that never committed reports the address it asked for.
        if (FNavigationPending)
            FUrl = FRequestedUrl;
        FinishLoad(false);
    }
    // FinishLoad's signals may destroy this control. Pending scripts are answered, and
    // RendererStopped is emitted, only while it still lives.
    std::weak_ptr<bool> alive = FAlive;
    AnswerPendingScripts();
    const auto token = alive.lock();
    if (token && *token)
        emit RendererStopped(reason);
}

void TBrowserControl::AnswerPendingScripts()
{
    // Swapped out so that a callback which starts a new script is not answered here. Each callback
    // gets an empty QVariant, and Evaluate's own answer later finds its id gone.
    std::map<quint64, TScriptCallback> scripts;
    scripts.swap(FPendingScripts);
    std::weak_ptr<bool> alive = FAlive;
    for (auto &[id, callback] : scripts) {
        const auto token = alive.lock();
        if (token && *token && callback)
            callback(QVariant());
    }
}

void TBrowserControl::BeginNavigation()
{
    // A new load number makes every callback of the previous load ignore itself. The rest clears
    // what the previous load reported.
    ++FLoad;
    FNavigationPending = true;
    FLoading = true;
    FLastLoadFailed = false;
    FLastLoadError.clear();
    FLastHttpStatus = 0;
    FLastResponseHeaders.clear();
    FLastDocumentBytes.clear();
    FLastDocumentTooLarge = false;
    FAnsweredAuth.clear();
    FRefusal.clear();
    FDocumentRequest.clear();
    FDocumentBytes = 0;
}

void TBrowserControl::Navigate(const QString &address)
{
    const QUrl url = AddressToUrl(address);
    // An unloadable address still runs through a whole load, with BeginNavigation now and
    // FailNavigation from the event loop. Callers therefore see DocumentComplete(false), as for
    // any failed load.
    if (!Loadable(url)) {
        BeginNavigation();
        FPost.reset();
        FOwnNavigationOpen = false;
        FRequestedUrl = url;
        const QString reason = QStringLiteral("the address \"%1\" cannot be loaded").arg(address);
        const quint64 load = FLoad;
        // Skipped when another load has started in the meantime.
        AnswerLater([this, load, reason] {
            if (load == FLoad && FLoading)
                FailNavigation(reason);
        });
        return;
    }
    StartLoad(url, std::nullopt);
}

void TBrowserControl::NavigateWithPost(const QString &address, const QByteArray &postBody, const QString &headers)
{
    TPost post;
    post.Body = postBody;
    // Headers come as lines separated by CR LF, and each line splits at its first colon.
    // Content-Type: text/plain gives the pair (Content-Type, text/plain). Lines without a colon,
    // or starting with one, are dropped.
    const QStringList lines = headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            post.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const QUrl url = AddressToUrl(address);
    // An unloadable address fails as in Navigate, and the body is not used.
    if (!Loadable(url)) {
        Navigate(address);
        return;
    }
    StartLoad(url, std::move(post));
}

void TBrowserControl::StartLoad(const QUrl &url, std::optional<TPost> post)
{
    BeginNavigation();
    FRequestedUrl = url;
    FPost = std::move(post);
    FOwnNavigationOpen = true;
    // When the browser has ended, or never started, a new one is tried.
    if (!FPipe || !FPipe->Running())
        StartBrowser(); // after the browser ended (or never started): try a new one
    emit DownloadBegin();
    const quint64 load = FLoad;
    // Queued until the page is set up, and skipped when another load has begun in the meantime.
    WhenReady([this, load, url] {
        if (load != FLoad || !FLoading)
            return;
        // Answered once the server has; the page's own limits bound that wait.
        SendToPage(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}},
                   [this, load](const QJsonObject &result, const QString &error) {
                       OnNavigateAnswer(load, result, error);
                   },
                   0);
    });
}

void TBrowserControl::OnNavigateAnswer(quint64 load, const QJsonObject &result, const QString &error)
{
    // Only the answer for the current load, while it is still uncommitted, counts.
    if (load != FLoad || !FLoading || !FNavigationPending)
        return;
    if (!error.isEmpty()) {
        FailNavigation(error);
        return;
    }
    if (result.value(QStringLiteral("isDownload")).toBool()) {
        FailNavigation(QStringLiteral("the address is a file download, and downloads are refused"));
        return;
    }
    const QString errorText = result.value(QStringLiteral("errorText")).toString();
    if (!errorText.isEmpty()) {
        // When OnRequestPaused aborted the request itself, its own refusal is reported instead of
        // the browser's error text.
        FailNavigation(FRefusal.isEmpty() ? LoadErrorText(errorText) : FRefusal);
        return;
    }
    if (result.value(QStringLiteral("loaderId")).toString().isEmpty()) {
        // Within the shown document (another fragment): nothing new loads.
        FNavigationPending = false;
        FOwnNavigationOpen = false;
        FUrl = FRequestedUrl;
        emit NavigateComplete(FUrl);
        FinishLoad(true);
    }
    // Otherwise the document commits (Page.frameNavigated) and loads
    // (Page.frameStoppedLoading).
}

void TBrowserControl::OnFrameNavigated(const QJsonObject &frame)
{
    if (frame.value(QStringLiteral("id")).toString() != FFrameId)
        return; // a sub-frame
    // A new document (with a live renderer): our script world has to be
    // made anew in it.
    ++FDocumentSerial;
    FWorldContext = 0;
    FRendererStopped = false;
    const QString url = frame.value(QStringLiteral("url")).toString();
    if (url.startsWith(QLatin1String("chrome-error:")))
        return; // the browser's own page for a failed load; the failure is reported
    if (!FLoading || !FNavigationPending)
        return; // the empty document shown after a failure
    FNavigationPending = false;
    FOwnNavigationOpen = false;
    // The frame's url comes without its fragment. The fragment is reported separately and added
    // back here.
    QUrl shown(url + frame.value(QStringLiteral("urlFragment")).toString());
    // The browser reports addresses without their credentials.
    if (!FRequestedUrl.userInfo().isEmpty() && shown.adjusted(QUrl::RemoveUserInfo) == FRequestedUrl.adjusted(QUrl::RemoveUserInfo))
        shown = FRequestedUrl;
    FUrl = shown;
    emit NavigateComplete(FUrl);
}

void TBrowserControl::OnResponseReceived(const QJsonObject &params)
{
    // Only the main frame's document response during a load counts.
    if (!FLoading || params.value(QStringLiteral("type")).toString() != QLatin1String("Document")
        || params.value(QStringLiteral("frameId")).toString() != FFrameId)
        return;
    // The request id lets OnDataReceived count the bytes of this response only. A later document
    // response starts the count over.
    FDocumentRequest = params.value(QStringLiteral("requestId")).toString();
    FDocumentBytes = 0;
    const QJsonObject response = params.value(QStringLiteral("response")).toObject();
    FLastHttpStatus = response.value(QStringLiteral("status")).toInt();
    FLastResponseHeaders.clear();
    const QJsonObject headers = response.value(QStringLiteral("headers")).toObject();
    // The browser joins repeated headers with line breaks. They are split back into one pair per
    // value, so two Set-Cookie lines give two entries.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        for (const QString &value : it.value().toString().split(QLatin1Char('\n')))
            FLastResponseHeaders.append({it.key(), value});
}

void TBrowserControl::OnDataReceived(const QJsonObject &params)
{
    if (!FLoading || FLastLoadFailed || FDocumentRequest.isEmpty()
        || params.value(QStringLiteral("requestId")).toString() != FDocumentRequest)
        return;
    // dataLength arrives as a JSON number and is read as a double.
    FDocumentBytes += qint64(params.value(QStringLiteral("dataLength")).toDouble());
    if (FDocumentBytes <= kMaxPageHtmlBytes)
        return;
    // Past the bound: the rest is not read, and the page fails (what was
    // parsed so far would be measured as if it were the whole page).
    SendToPage(QStringLiteral("Page.stopLoading"));
    FailNavigation(TooLargeText(FDocumentBytes));
}

void TBrowserControl::OnRequestPaused(const QJsonObject &params)
{
    const QString requestId = params.value(QStringLiteral("requestId")).toString();
    const QJsonObject request = params.value(QStringLiteral("request")).toObject();
    // answered tells the response stage of a paused request apart from its request stage.
    const bool mainFrame = params.value(QStringLiteral("frameId")).toString() == FFrameId;
    const bool answered = params.contains(QStringLiteral("responseStatusCode"))
        || params.contains(QStringLiteral("responseErrorReason"));
    // These checks apply to the response of our own uncommitted main-frame document, before any of
    // its body is read.
    if (mainFrame && answered && FLoading && FNavigationPending) {
        // A PDF document is a file to download for us, and downloads are
        // refused; a document that announces more HTML than is analysed is
        // refused before any of it arrives.
        for (const QJsonValue &header : params.value(QStringLiteral("responseHeaders")).toArray()) {
            if (header[QStringLiteral("name")].toString().compare(QLatin1String("content-length"), Qt::CaseInsensitive) == 0
                && header[QStringLiteral("value")].toString().trimmed().toLongLong() > kMaxPageHtmlBytes) {
                // FRefusal becomes the error that OnNavigateAnswer reports once the aborted
                // navigation answers.
                FRefusal = TooLargeText(header[QStringLiteral("value")].toString().trimmed().toLongLong());
                SendToPage(QStringLiteral("Fetch.failRequest"), {{QStringLiteral("requestId"), requestId},
                                                                 {QStringLiteral("errorReason"), QStringLiteral("Aborted")}});
                return;
            }
            if (header[QStringLiteral("name")].toString().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0
                && header[QStringLiteral("value")].toString().trimmed().startsWith(QLatin1String("application/pdf"),
                                                                                  Qt::CaseInsensitive)) {
                FRefusal = QStringLiteral("the address is a PDF document, a file download, and downloads are refused");
                SendToPage(QStringLiteral("Fetch.failRequest"), {{QStringLiteral("requestId"), requestId},
                                                                 {QStringLiteral("errorReason"), QStringLiteral("Aborted")}});
                return;
            }
        }
        const int status = params.value(QStringLiteral("responseStatusCode")).toInt();
        // When bytes are to be kept, a 2xx response is read by KeepDocumentBytes, which continues
        // the request itself.
        if (FKeepDocumentBytes > 0 && status >= 200 && status < 300) {
            KeepDocumentBytes(requestId, params);
            return;
        }
    }
    // Sub-frame requests, and every response not taken above, go on unchanged.
    if (!mainFrame || answered) {
        SendToPage(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), requestId}});
        return;
    }
    // The request of a navigation we started goes on, as a POST when one is waiting.
    if (FLoading && FOwnNavigationOpen) {
        QJsonObject next{{QStringLiteral("requestId"), requestId}};
        const bool redirect = params.contains(QStringLiteral("redirectedRequestId"));
        // A redirect is followed the way the browser makes it and is not posted again.
        if (FPost && !redirect) {
            // Our navigation becomes the POST it stands for.
            QJsonArray headers;
            const QJsonObject sent = request.value(QStringLiteral("headers")).toObject();
            // The browser's headers are kept except those the POST names, compared
            // case-insensitively. The POST's own headers follow them.
            for (auto it = sent.begin(); it != sent.end(); ++it) {
                const bool replaced = std::any_of(FPost->Headers.begin(), FPost->Headers.end(), [&](const auto &h) {
                    return h.first.compare(it.key(), Qt::CaseInsensitive) == 0;
                });
                if (!replaced)
                    headers.append(QJsonObject{{QStringLiteral("name"), it.key()}, {QStringLiteral("value"), it.value()}});
            }
            for (const auto &header : FPost->Headers)
                headers.append(QJsonObject{{QStringLiteral("name"), header.first}, {QStringLiteral("value"), header.second}});
            next.insert(QStringLiteral("method"), QStringLiteral("POST"));
            // postData travels base64-encoded.
            next.insert(QStringLiteral("postData"), QString::fromLatin1(FPost->Body.toBase64()));
            next.insert(QStringLiteral("headers"), headers);
            // Reset so that the POST is sent only once.
            FPost.reset();
        }
        SendToPage(QStringLiteral("Fetch.continueRequest"), next);
        return;
    }
    // Otherwise the main document itself is starting a navigation.
    if (!FFollowDocumentNavigations) {
        // The shown document wants to go elsewhere on its own (a refresh):
        // refused quietly, so the document stays as it is.
        SendToPage(QStringLiteral("Fetch.failRequest"),
                   {{QStringLiteral("requestId"), requestId}, {QStringLiteral("errorReason"), QStringLiteral("Aborted")}});
        return;
    }
    // Followed: a load of its own.
    BeginNavigation();
    // It gets a new load number and DownloadBegin, like a load we started, but with no POST.
    FPost.reset();
    FRequestedUrl = QUrl(request.value(QStringLiteral("url")).toString());
    FOwnNavigationOpen = true;
    emit DownloadBegin();
    SendToPage(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), requestId}});
}

void TBrowserControl::KeepDocumentBytes(const QString &requestId, const QJsonObject &params)
{
    // Every path ends by continuing the request, so it does not stay paused.
    auto goOn = [this, requestId] {
        SendToPage(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), requestId}});
    };
    // A length announced over the limit is not read at all.
    for (const QJsonValue &header : params.value(QStringLiteral("responseHeaders")).toArray()) {
        // A length announced above FKeepDocumentBytes only marks the document as too large.
        if (header[QStringLiteral("name")].toString().compare(QLatin1String("content-length"), Qt::CaseInsensitive) == 0
            && header[QStringLiteral("value")].toString().trimmed().toLongLong() > FKeepDocumentBytes) {
            FLastDocumentTooLarge = true;
            goOn();
            return;
        }
    }
    const quint64 load = FLoad;
    SendToPage(QStringLiteral("Fetch.getResponseBody"), {{QStringLiteral("requestId"), requestId}},
               [this, load, goOn](const QJsonObject &result, const QString &error) {
                   // A failed read or a stale load keeps nothing. Otherwise the body is decoded
                   // from base64 when flagged, or taken as UTF-8, and kept only if it fits.
                   if (load == FLoad && error.isEmpty()) {
                       const QString body = result.value(QStringLiteral("body")).toString();
                       QByteArray bytes = result.value(QStringLiteral("base64Encoded")).toBool()
                           ? QByteArray::fromBase64(body.toLatin1())
                           : body.toUtf8();
                       if (bytes.size() > FKeepDocumentBytes)
                           FLastDocumentTooLarge = true;
                       else
                           FLastDocumentBytes = std::move(bytes);
                   }
                   goOn();
               });
}

void TBrowserControl::OnAuthRequired(const QJsonObject &params)
{
    const QString requestId = params.value(QStringLiteral("requestId")).toString();
    const QUrl url(params.value(QStringLiteral("request")).toObject().value(QStringLiteral("url")).toString());
    const QJsonObject challenge = params.value(QStringLiteral("authChallenge")).toObject();
    // The request is announced on every challenge, whether or not credentials are given.
    emit CredentialsRequested(url, challenge.value(QStringLiteral("realm")).toString());
    // Credentials come only from the address asked for, go only to its own
    // server, and are offered once per request (a refusal is final).
    const QUrl origin(challenge.value(QStringLiteral("origin")).toString());
    // A proxy challenge, or a second challenge for the same request, gets CancelAuth.
    // FAnsweredAuth starts empty with each load.
    const bool give = FLoading && !FRequestedUrl.userName().isEmpty()
        && challenge.value(QStringLiteral("source")).toString() == QLatin1String("Server")
        && SameOrigin(origin, FRequestedUrl) && SameOrigin(url, FRequestedUrl)
        && std::find(FAnsweredAuth.begin(), FAnsweredAuth.end(), requestId) == FAnsweredAuth.end();
    QJsonObject response{{QStringLiteral("response"), give ? QStringLiteral("ProvideCredentials")
                                                           : QStringLiteral("CancelAuth")}};
    if (give) {
        FAnsweredAuth.push_back(requestId);
        // User name and password are sent decoded, as they appear in the requested address.
        response.insert(QStringLiteral("username"), FRequestedUrl.userName(QUrl::FullyDecoded));
        response.insert(QStringLiteral("password"), FRequestedUrl.password(QUrl::FullyDecoded));
    }
    SendToPage(QStringLiteral("Fetch.continueWithAuth"),
               {{QStringLiteral("requestId"), requestId}, {QStringLiteral("authChallengeResponse"), response}});
}

void TBrowserControl::Stop()
{
    // Before setup there is nothing to stop. This call does not finish the load itself.
    if (FReady)
        SendToPage(QStringLiteral("Page.stopLoading"));
}

qint64 TBrowserControl::BrowserProcessId() const
{
    // 0 when no browser process is running.
    return FPipe && FPipe->Running() ? FPipe->ProcessId() : 0;
}

QString TBrowserControl::LocationURL() const
{
    // Before any load the address reads as about:blank.
    return FUrl.isEmpty() ? QStringLiteral("about:blank") : FUrl.toString(QUrl::FullyEncoded);
}

void TBrowserControl::FailNavigation(const QString &reason)
{
    // Failed before a document of its own was shown: an empty document takes
    // the place of whatever is shown now, and the load is reported failed.
    FLastLoadFailed = true;
    FLastLoadError = reason;
    // The reported address is the one asked for, although an empty document is what gets shown.
    FUrl = FRequestedUrl;
    const quint64 load = FLoad;
    // finish runs once, from whichever comes first: the answer to the about:blank navigation or
    // the kRendererAnswerMs timer. It does nothing if a new load has begun.
    auto finished = std::make_shared<bool>(false);
    auto finish = [this, load, finished] {
        if (*finished || load != FLoad)
            return;
        *finished = true;
        FinishLoad(false);
    };
    // Without a ready page, the load finishes from the event loop.
    if (!FReady) {
        AnswerLater(finish);
        return;
    }
    SendToPage(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}},
               [finish](const QJsonObject &, const QString &) { finish(); });
    QTimer::singleShot(kRendererAnswerMs, this, finish);
}

void TBrowserControl::FinishLoad(bool ok)
{
    // Returns at once when no load is running, so a second call has no effect.
    if (!FLoading)
        return;
    FNavigationPending = false;
    FLoading = false;
    FOwnNavigationOpen = false;
    FPost.reset();
    // A DocumentComplete slot may destroy this control, so DownloadComplete follows only if it
    // still lives.
    std::weak_ptr<bool> alive = FAlive;
    emit DocumentComplete(FUrl, ok);
    const auto token = alive.lock();
    if (token && *token)
        emit DownloadComplete();
}

void TBrowserControl::WithScriptWorld(std::function<void(qint64 contextId)> use)
{
    // Waits for setup, and a page that is still not ready gets context 0.
    WhenReady([this, use = std::move(use)]() mutable {
        if (!FReady) {
            use(0);
            return;
        }
        // A world is reused only for the document it was made in.
        if (FWorldContext != 0 && FWorldDocument == FDocumentSerial) {
            use(FWorldContext);
            return;
        }
        FWorldWaiters.push_back(std::move(use));
        // Callers that arrive while a world is being made wait for that same answer.
        if (FWorldRequested)
            return;
        FWorldRequested = true;
        const quint64 document = FDocumentSerial;
        SendToPage(QStringLiteral("Page.createIsolatedWorld"),
                   {{QStringLiteral("frameId"), FFrameId},
                    {QStringLiteral("worldName"), QStringLiteral("pagewright")},
                    {QStringLiteral("grantUniveralAccess"), false}},
                   [this, document](const QJsonObject &result, const QString &) {
                       FWorldRequested = false;
                       // A context of 0, from an error, is handed to the waiters as it is. A world
                       // made for a document that was replaced in the meantime is not cached.
                       const qint64 context = qint64(result.value(QStringLiteral("executionContextId")).toDouble());
                       if (context != 0 && document == FDocumentSerial) {
                           FWorldContext = context;
                           FWorldDocument = document;
                       }
                       // The waiters are swapped out, and each is called only while the control
                       // still lives.
                       std::vector<std::function<void(qint64)>> waiters;
                       waiters.swap(FWorldWaiters);
                       std::weak_ptr<bool> alive = FAlive;
                       for (auto &waiter : waiters) {
                           const auto token = alive.lock();
                           if (!token || !*token)
                               return;
                           waiter(context);
                       }
                   });
    });
}

void TBrowserControl::Evaluate(const QString &source, TScriptCallback callback)
{
    const quint64 id = ++FNextScript;
    // Kept by id so that AnswerPendingScripts can answer it if the renderer goes. answer removes
    // the entry, so the callback runs once.
    FPendingScripts.emplace(id, std::move(callback));
    auto answer = [this, id](const QVariant &value) {
        const auto found = FPendingScripts.find(id);
        if (found == FPendingScripts.end())
            return; // already answered when the renderer ended
        TScriptCallback callback = std::move(found->second);
        FPendingScripts.erase(found);
        if (callback)
            callback(value);
    };
    // With no renderer, the answer is an empty QVariant from the event loop.
    if (FRendererStopped) {
        AnswerLater([answer] { answer(QVariant()); }); // no renderer would answer
        return;
    }
    WithScriptWorld([this, source, answer](qint64 context) {
        // Context 0 means no world could be made.
        if (context == 0) {
            AnswerLater([answer] { answer(QVariant()); });
            return;
        }
        // returnByValue returns the result as JSON, which is converted to a QVariant. An exception
        // or an error gives an empty QVariant.
        SendToPage(QStringLiteral("Runtime.evaluate"),
                   {{QStringLiteral("expression"), source},
                    {QStringLiteral("contextId"), context},
                    {QStringLiteral("returnByValue"), true},
                    {QStringLiteral("awaitPromise"), false}},
                   [answer](const QJsonObject &result, const QString &error) {
                       if (!error.isEmpty() || result.contains(QStringLiteral("exceptionDetails"))) {
                           answer(QVariant());
                           return;
                       }
                       answer(result.value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toVariant());
                   });
    });
}

void TBrowserControl::RunScript(const QString &source, TScriptCallback callback)
{
    Evaluate(source, std::move(callback));
}

void TBrowserControl::ReadyState(TTextCallback callback)
{
    // While a navigation is uncommitted, the answer is loading, without asking the renderer.
    if (FNavigationPending) {
        AnswerLater([callback = std::move(callback)] {
            if (callback)
                callback(QStringLiteral("loading"));
        });
        return;
    }
    Evaluate(QStringLiteral("document.readyState"), [callback = std::move(callback)](const QVariant &result) {
        if (callback)
            callback(result.toString());
    });
}

void TBrowserControl::DocumentHtml(TTextCallback callback)
{
    // An empty QVariant, as on failure, becomes an empty string.
    Evaluate(kDocumentHtmlScript, [callback = std::move(callback)](const QVariant &result) {
        if (callback)
            callback(result.toString());
    });
}

void TBrowserControl::AnswerLater(std::function<void()> answer)
{
    std::weak_ptr<bool> alive = FAlive;
    // Queued to this object's event loop, and dropped when the control has been destroyed in the
    // meantime.
    QMetaObject::invokeMethod(
        this,
        [alive, answer = std::move(answer)] {
            const auto token = alive.lock();
            if (token && *token)
                answer();
        },
        Qt::QueuedConnection);
}

void TBrowserControl::RunScriptWithin(const QString &source, int withinMs, std::function<void()> done)
{
    // done runs once, from the script's answer or the withinMs timer, whichever comes first.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished, done = std::move(done)] {
        if (*finished)
            return;
        *finished = true;
        if (done)
            done();
    };
    // Without a ready page or a renderer, it finishes from the event loop.
    if (!FReady || FRendererStopped) {
        // Nothing to run it on: no renderer would answer.
        AnswerLater(finish);
        return;
    }
    RunScript(source, [finish](const QVariant &) { finish(); });
    QTimer::singleShot(withinMs, this, finish);
}

// It answers within kRendererAnswerMs even when the renderer does not.
void TBrowserControl::EmptyBody(std::function<void()> done)
{
    RunScriptWithin(kEmptyBodyScript, kRendererAnswerMs, std::move(done));
}

bool TBrowserControl::SaveScreenshot(const QString &path) const
{
    // Works on the last captured rendering and returns false when there is none.
    if (FRendering.isNull())
        return false;
    return FRendering.scaled(kScreenshotWidth, kScreenshotHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(path, "JPG");
}

bool Save_Scaled_Jpeg(const QImage &image, const QString &path, QSize size, int quality)
{
    if (image.isNull())
        return false;
    // boundedTo never enlarges. An 800x600 image asked for at 1024x200 becomes 800x200, with the
    // aspect ratio ignored.
    const QSize target = size.boundedTo(image.size());
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path, "JPG", quality);
}

// The last capture is saved at the caller's size and quality.
bool TBrowserControl::SaveRendering(const QString &path, QSize size, int quality) const
{
    return Save_Scaled_Jpeg(FRendering, path, size, quality);
}

void TBrowserControl::SaveScreenshotWhenPainted(const QString &path, std::function<void(bool saved)> done)
{
    auto finished = std::make_shared<bool>(false);
    // finish runs once, and it saves only after a capture has succeeded.
    auto finish = [this, finished, path, done = std::move(done)](bool captured) {
        if (*finished)
            return;
        *finished = true;
        const bool saved = captured && SaveScreenshot(path);
        if (done)
            done(saved);
    };
    if (!FReady || FRendererStopped) {
        AnswerLater([finish] { finish(false); });
        return;
    }
    // JPEG travels and decodes faster than PNG; the picture is scaled down
    // to a thumbnail anyway.
    SendToPage(QStringLiteral("Page.captureScreenshot"),
               {{QStringLiteral("format"), QStringLiteral("jpeg")}, {QStringLiteral("quality"), 95}},
               [this, finish](const QJsonObject &result, const QString &error) {
                   if (!error.isEmpty()) {
                       finish(false);
                       return;
                   }
                   const QByteArray jpeg =
                       QByteArray::fromBase64(result.value(QStringLiteral("data")).toString().toLatin1());
                   QImage image;
                   if (!image.loadFromData(jpeg, "JPG")) {
                       finish(false);
                       return;
                   }
                   // A capture that arrives after the timer still replaces FRendering, though
                   // nothing more is saved.
                   FRendering = image;
                   finish(true);
               });
    // Gives up after kPaintWaitMs when no capture has arrived.
    QTimer::singleShot(kPaintWaitMs, this, [finish] { finish(false); });
}

void TBrowserControl::ClickAt(const QPointF &point)
{
    // A press and a release at the same point make one left click. Neither answer is waited for.
    for (const char *type : {"mousePressed", "mouseReleased"})
        SendToPage(QStringLiteral("Input.dispatchMouseEvent"),
                   {{QStringLiteral("type"), QLatin1String(type)},
                    {QStringLiteral("x"), point.x()},
                    {QStringLiteral("y"), point.y()},
                    {QStringLiteral("button"), QStringLiteral("left")},
                    {QStringLiteral("clickCount"), 1}});
}
