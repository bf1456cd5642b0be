#include "programs/cli/analyze_serve.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <deque>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "base/lang/language.h"
#include "base/settings/stored_settings.h"
#include "engine/model/result_model.h"
#include "engine/pipeline/analysis.h"
#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/progress_lines.h"
#include "platform/browser/browser_program.h"
#include "programs/cli/cli_output.h"

namespace {

constexpr int kCliCancelled = 130;
// Requests waiting behind the run under way (the window sends one at a time).
constexpr size_t kMaxWaitingRequests = 4;

std::atomic<bool> gStopAsked{false};

extern "C" void onStopSignal(int)
{
    gStopAsked = true;
}

// Runs the requests of standard input one after the other in one TAnalysis,
// whose browser stays up between them.
class TAnalyzeServer {
public:
    TAnalyzeServer(const TCliStreams &streams)
        : FStreams(streams), FLines(streams.out), FAnalysis(FLines, FLines)
    {
        QObject::connect(&FAnalysis, &TAnalysis::FolderReady, [this](const QString &target, const QString &staging) {
            FLines.Folder(target, staging);
        });
        QObject::connect(&FAnalysis, &TAnalysis::ResultReady,
                         [this](const clAnalyse_Result &result, const QString &, const QString &) {
                             for (const auto &page : result.Page)
                                 if (!page->Load_Error().isEmpty())
                                     CliWrite(FStreams.err,
                                              QStringLiteral("pagewright-analyze: warning: %1 could not be loaded: %2\n")
                                                  .arg(page->URL(), page->Load_Error()));
                         });
        QObject::connect(&FAnalysis, &TAnalysis::Finished, [this](const TAnalysisOutcome &outcome) {
            RunEnded(outcome);
        });
        // The browser starts now, so the first request finds it warm.
        FAnalysis.Warm_Up(StoredBrowserProgram());
    }

    // Reads what standard input has; false at its end.
    bool ReadInput()
    {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0) {
                FInput.append(buffer, got);
                TakeLines();
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    bool Running() const { return FRunning; }
    void Cancel() { FAnalysis.Cancel(); }
    void Alive() { FLines.Alive(); }

    // The program's input has ended: true when it may end now.
    bool InputEnded()
    {
        FInputEnded = true;
        return !FRunning && FWaiting.empty();
    }

private:
    void TakeLines()
    {
        qsizetype end = 0;
        while ((end = FInput.indexOf('\n')) >= 0) {
            const QByteArray line = FInput.left(end).trimmed();
            FInput.remove(0, end + 1);
            if (std::exchange(FSkipToLineEnd, false) || line.isEmpty())
                continue;
            if (FWaiting.size() >= kMaxWaitingRequests) {
                CliWrite(FStreams.err, QByteArray("pagewright-analyze: too many requests at once; one dropped\n"));
                continue;
            }
            FWaiting.push_back(line);
        }
        if (FInput.size() > kMaxRequestBytes) {
            // No request is that long: it is dropped up to its line's end.
            CliWrite(FStreams.err, QByteArray("pagewright-analyze: a request too long to read; dropped\n"));
            FInput.clear();
            FSkipToLineEnd = true;
        }
        StartNext();
    }

    void StartNext()
    {
        if (FRunning || FWaiting.empty())
            return;
        const QByteArray json = FWaiting.front();
        FWaiting.pop_front();
        TAnalysisRequest request;
        QString error;
        if (!Request_From_Json(json, request, error)) {
            Refuse(QStringLiteral("the request: %1").arg(error));
            return;
        }
        QString &browser = request.Options.BrowserProgram;
        if (browser.isEmpty())
            browser = StoredBrowserProgram();
        QString noBrowser;
        if (FindBrowserProgram(browser, &noBrowser).isEmpty()) {
            Refuse(QStringLiteral("%1; install the package \"%2\" (apt-get install %2)")
                       .arg(noBrowser, QLatin1String(kBrowserPackage)));
            return;
        }
        // The window may have switched languages since the last run.
        const QString language = Start_Interface_Language(StoredInterfaceLanguageChoice());
        if (language != FLanguage) {
            FLanguage = language;
            LoadInterfaceLanguage(language);
        }
        // The window has asked its questions already: unresolved hosts go on.
        for (const TAnalysisProblem &problem : Check_Analysis_Request(request)) {
            if (problem.Question())
                continue;
            FLines.ShowInformation(problem.Text);
            Finish(TAnalysisOutcome::Refused);
            return;
        }
        FRunning = true;
        FAnalysis.Start(std::move(request));
    }

    void Refuse(const QString &why)
    {
        CliWrite(FStreams.err, QStringLiteral("pagewright-analyze: %1\n").arg(why));
        FLines.ShowStop(why);
        Finish(TAnalysisOutcome::Refused);
    }

    void Finish(TAnalysisOutcome::TKind kind)
    {
        TAnalysisOutcome outcome;
        outcome.Kind = kind;
        FLines.Finished(outcome);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { GoOn(); }, Qt::QueuedConnection);
    }

    // After a request: the next one, or the end when none can come.
    void GoOn()
    {
        if (gStopAsked || (FInputEnded && FWaiting.empty())) {
            QCoreApplication::quit();
            return;
        }
        StartNext();
    }

    void RunEnded(const TAnalysisOutcome &outcome)
    {
        FRunning = false;
        FLines.Finished(outcome);
        // The next run meets the browser as a fresh one.
        FAnalysis.Forget_Last_Run();
        GoOn();
    }

    const TCliStreams FStreams;
    TProgressLineWriter FLines;
    TAnalysis FAnalysis;
    QByteArray FInput;
    std::deque<QByteArray> FWaiting;
    bool FSkipToLineEnd = false;
    bool FRunning = false;
    bool FInputEnded = false;
    QString FLanguage;
};

} // namespace

int RunAnalyzeServe(const TCliStreams &streams)
{
    gStopAsked = false;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
    static int argc = 1;
    static char name[] = "pagewright-analyze";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    TAnalyzeServer server(streams);
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        if (server.ReadInput())
            return;
        // The window closed our input: done once the run under way is over.
        input.setEnabled(false);
        if (server.InputEnded())
            QCoreApplication::quit();
    });

    // SIGTERM and SIGINT cancel the run under way (which removes what it had
    // begun to write) and end the program.
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (!gStopAsked)
            return;
        stopWatch.stop();
        if (server.Running())
            server.Cancel(); // the run's end quits
        else
            QCoreApplication::quit();
    });
    stopWatch.start(100);
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&] { server.Alive(); });
    server.Alive();
    alive.start(1000);

    app.exec();
    return gStopAsked ? kCliCancelled : CliSuccess;
}
