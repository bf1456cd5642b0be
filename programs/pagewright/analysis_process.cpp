#include "programs/pagewright/analysis_process.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "base/files/del_tree.h"
#include "base/files/working_directory.h"
#include "engine/pipeline/analysis_program.h"
#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/progress_lines.h"
#include "programs/pagewright/main_text_table.h"

namespace {

// Beyond the page limit, how long a silent child gets: the child says it is
// alive every second, so this covers only a stall of its own event loop.
constexpr int kSilenceMarginMs = 20000;
// Silence allowed when the request sets no page limit.
constexpr int kSilenceWithoutLimitMs = 120000;
// How long a child that was asked to stop may take before it is killed.
constexpr int kCancelGraceMs = 3000;
// The longest line read from the child (a message with a long path is far
// shorter); a longer one is dropped.
constexpr qsizetype kMaxLineBytes = 1 << 20;
// A warm child that ended on its own is replaced after this pause, unless
// this many in a row ended before taking a run (a program that cannot run
// here is not started again and again; the next run says why).
constexpr int kReplaceDelayMs = 500;
constexpr int kMaxFailedStarts = 3;

} // namespace

TAnalysisProcess::TAnalysisProcess(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent)
    : QObject(parent), FProgress(progress), FMessages(messages)
{
    FSilence.setSingleShot(true);
    connect(&FSilence, &QTimer::timeout, this, &TAnalysisProcess::silenceExpired);
    FKillTimer.setSingleShot(true);
    connect(&FKillTimer, &QTimer::timeout, this, [this] {
        if (FProcess)
            FProcess->kill();
    });
    FIdle.setSingleShot(true);
    FIdle.setInterval(kIdleLimitMs);
    connect(&FIdle, &QTimer::timeout, this, &TAnalysisProcess::idleExpired);
}

TAnalysisProcess::~TAnalysisProcess()
{
    Stop(2000);
}

QString TAnalysisProcess::program() const
{
    return FProgram.isEmpty() ? Find_Analysis_Program(QCoreApplication::applicationDirPath()) : FProgram;
}

bool TAnalysisProcess::launch(bool serve)
{
    const QString path = program();
    if (path.isEmpty())
        return false;
    FProcess = new QProcess(this);
    FServing = serve;
    FRetiring = false;
    FPending.clear();
    FProcess->setProgram(path);
    // The window has asked its questions already: unresolved hosts go on.
    FProcess->setArguments(serve ? QStringList{QStringLiteral("--serve")}
                                 : QStringList{QStringLiteral("--request"), QStringLiteral("-"),
                                               QStringLiteral("--progress-lines"), QStringLiteral("--yes")});
    FProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child shows nothing on the window's display: its browser draws
    // offscreen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    FProcess->setProcessEnvironment(environment);
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TAnalysisProcess::readLines);
    connect(FProcess, &QProcess::finished, this, &TAnalysisProcess::childEnded);
    connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            childFailedToStart();
    });
    FProcess->start();
    return true;
}

void TAnalysisProcess::Warm()
{
    if (!FKeepWarm || FProcess)
        return;
    if (launch(true)) // without the program, the next run says so
        FIdle.start();
}

void TAnalysisProcess::Start(const TAnalysisRequest &request)
{
    if (FRunning)
        Stop(2000);
    ++FRun;
    FCancelled = false;
    FHung = false;
    FHaveOutcome = false;
    FOutcome = TAnalysisOutcome();
    FStaging.clear();

    if (FProcess && (!(FServing && FKeepWarm) || FProcess->state() == QProcess::NotRunning))
        Stop(2000); // a child of another kind, or one that has just ended
    if (!FProcess && !launch(FKeepWarm)) {
        const int run = FRun;
        QMetaObject::invokeMethod(this, [this, run] {
            if (run != FRun)
                return;
            TAnalysisOutcome outcome;
            outcome.Kind = TAnalysisOutcome::Failed;
            end(outcome, MainText(TMainText::strAnalysisNotStarted)
                             .arg(QStringLiteral("the program %1 was not found").arg(Analysis_Program_Name())));
        }, Qt::QueuedConnection);
        return;
    }

    const int limit = request.Options.PageLimitMs > 0 ? request.Options.PageLimitMs + kSilenceMarginMs
                                                      : kSilenceWithoutLimitMs;
    FSilence.setInterval(FSilenceLimitMsOverride > 0 ? FSilenceLimitMsOverride : limit);
    FIdle.stop();
    FRunning = true;
    // One request per line for a warm child (the document is compact JSON,
    // a line of its own); a single-run child reads to the end of its input.
    FProcess->write(Request_To_Json(request) + '\n');
    if (!FServing)
        FProcess->closeWriteChannel();
    FSilence.start();
}

void TAnalysisProcess::readLines()
{
    if (!FProcess)
        return;
    FPending += FProcess->readAllStandardOutput();
    qsizetype lineEnd = 0;
    while ((lineEnd = FPending.indexOf('\n')) >= 0) {
        const QByteArray line = FPending.left(lineEnd);
        FPending.remove(0, lineEnd + 1);
        if (!FRunning)
            continue; // a warm child between runs only says it is alive
        FSilence.start();
        TProgressLineEvent event;
        if (!Read_Progress_Line(line, FProgress, FMessages, event))
            continue;
        // A message box shown for a line runs a loop of its own: the child
        // may have ended meanwhile.
        if (!FProcess)
            return;
        if (event.Kind == TProgressLineEvent::Folder) {
            FStaging = event.Staging;
        } else if (event.Kind == TProgressLineEvent::Finished) {
            FOutcome = event.Outcome;
            FHaveOutcome = true;
            // A warm child's run ends with its line; the child stays. A
            // cancelled one ends with the child, which is ending.
            if (FServing && !FCancelled && !FHung) {
                FFailedStarts = 0;
                end(FOutcome, QString());
            }
        }
    }
    if (FPending.size() > kMaxLineBytes)
        FPending.clear();
}

void TAnalysisProcess::childEnded(int exitCode, QProcess::ExitStatus status)
{
    if (!FProcess)
        return;
    readLines();
    if (!FProcess)
        return;
    const bool asked = FRetiring;
    const bool running = FRunning;
    dropChild();
    if (running) {
        TAnalysisOutcome outcome = FOutcome;
        QString message;
        if (FHung) {
            outcome = TAnalysisOutcome();
            outcome.Kind = TAnalysisOutcome::Failed;
            message = MainText(TMainText::strAnalysisHung).arg(FSilence.interval() / 1000);
        } else if (FCancelled) {
            outcome = TAnalysisOutcome();
            outcome.Kind = TAnalysisOutcome::Cancelled;
        } else if (!FHaveOutcome || status != QProcess::NormalExit) {
            outcome = TAnalysisOutcome();
            outcome.Kind = TAnalysisOutcome::Failed;
            const QString why = status == QProcess::CrashExit
                                    ? QStringLiteral("the analysis program crashed or was killed")
                                    : QStringLiteral("the analysis program exited with status %1").arg(exitCode);
            message = MainText(TMainText::strAnalysisCrashed).arg(why);
        }
        end(outcome, message);
    } else if (!asked) {
        ++FFailedStarts;
    }
    if (!asked)
        replaceChild();
}

void TAnalysisProcess::childFailedToStart()
{
    if (!FProcess)
        return;
    const QString why = FProcess->errorString();
    const bool running = FRunning;
    dropChild();
    ++FFailedStarts;
    if (!running)
        return; // a warm child: the next run tries again and says why
    TAnalysisOutcome outcome;
    outcome.Kind = TAnalysisOutcome::Failed;
    end(outcome, MainText(TMainText::strAnalysisNotStarted).arg(why));
}

void TAnalysisProcess::silenceExpired()
{
    if (!FProcess || !FRunning)
        return;
    FHung = true;
    FProcess->kill(); // childEnded follows
}

void TAnalysisProcess::idleExpired()
{
    if (!FProcess || FRunning)
        return;
    // Asked to end: it ends at the end of its input, else it is ended.
    FRetiring = true;
    FProcess->closeWriteChannel();
    FProcess->terminate();
    FKillTimer.start(kCancelGraceMs);
}

void TAnalysisProcess::Cancel()
{
    if (!FProcess || !FRunning || FCancelled)
        return;
    FCancelled = true;
    FSilence.stop();
    FProcess->terminate();
    FKillTimer.start(kCancelGraceMs);
}

void TAnalysisProcess::end(TAnalysisOutcome outcome, const QString &message)
{
    FSilence.stop();
    FRunning = false;
    if (FProcess && !FServing)
        dropChild(); // a single-run child that has ended
    if (outcome.Kind != TAnalysisOutcome::Finished)
        removeLeftovers();
    FStaging.clear();
    if (FProcess)
        FIdle.start();
    FProgress.CloseProgress();
    if (!message.isEmpty())
        FMessages.ShowStop(message);
    emit Finished(outcome);
}

void TAnalysisProcess::dropChild()
{
    FKillTimer.stop();
    FIdle.stop();
    if (!FProcess)
        return;
    FProcess->disconnect(this);
    FProcess->deleteLater();
    FProcess = nullptr;
}

void TAnalysisProcess::replaceChild()
{
    if (!FKeepWarm || FFailedStarts >= kMaxFailedStarts)
        return;
    const int run = FRun;
    QTimer::singleShot(kReplaceDelayMs, this, [this, run] {
        if (run == FRun && !FRunning)
            Warm();
    });
}

void TAnalysisProcess::removeLeftovers()
{
    // A child that ended on its own has removed its staging folder; one that
    // was killed could not.
    if (!FStaging.isEmpty() && QFileInfo(FStaging).fileName() == QLatin1String(STAGING_FOLDER_NAME)
        && Folder_Is_Ours(FStaging))
        DelTree(FStaging);
    FStaging.clear();
}

void TAnalysisProcess::Stop(int waitMs)
{
    ++FRun; // no replacement follows
    FSilence.stop();
    FKillTimer.stop();
    FIdle.stop();
    const bool running = FRunning;
    FRunning = false;
    if (!FProcess)
        return;
    QProcess *process = FProcess;
    FProcess = nullptr;
    process->disconnect(this);
    QElapsedTimer clock;
    clock.start();
    if (process->state() != QProcess::NotRunning) {
        process->closeWriteChannel();
        process->terminate();
        if (!process->waitForFinished(qMax(0, waitMs * 2 / 3))) {
            process->kill();
            process->waitForFinished(qMax(100, int(waitMs - clock.elapsed())));
        }
    }
    // What the child said before it ended may name its staging folder.
    TNullAnalyseUi silent;
    const QByteArray rest = FPending + process->readAllStandardOutput();
    FPending.clear();
    for (const QByteArray &line : rest.split('\n')) {
        TProgressLineEvent event;
        if (running && Read_Progress_Line(line, silent, silent, event) && event.Kind == TProgressLineEvent::Folder)
            FStaging = event.Staging;
    }
    delete process;
    removeLeftovers();
    if (running)
        FProgress.CloseProgress();
}

void TAnalysisProcess::SetProgram(const QString &program)
{
    if (program == FProgram)
        return;
    FProgram = program;
    if (FProcess && !FRunning) {
        Stop(2000);
        Warm();
    }
}

void TAnalysisProcess::SetKeepWarm(bool keep)
{
    FKeepWarm = keep;
    if (!keep && FProcess && !FRunning)
        Stop(2000);
}

qint64 TAnalysisProcess::ChildProcessId() const
{
    return FProcess ? FProcess->processId() : 0;
}
