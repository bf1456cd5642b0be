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
}

TAnalysisProcess::~TAnalysisProcess()
{
    Stop(2000);
}

void TAnalysisProcess::Start(const TAnalysisRequest &request)
{
    Stop(2000);
    ++FRun;
    FCancelled = false;
    FHung = false;
    FHaveOutcome = false;
    FOutcome = TAnalysisOutcome();
    FStaging.clear();
    FPending.clear();

    const QString program =
        FProgram.isEmpty() ? Find_Analysis_Program(QCoreApplication::applicationDirPath()) : FProgram;
    if (program.isEmpty()) {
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

    FProcess = new QProcess(this);
    FProcess->setProgram(program);
    // The window has asked its questions already: unresolved hosts go on.
    FProcess->setArguments({QStringLiteral("--request"), QStringLiteral("-"), QStringLiteral("--progress-lines"),
                            QStringLiteral("--yes")});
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
    FProcess->write(Request_To_Json(request));
    FProcess->closeWriteChannel();
    FSilence.start();
}

void TAnalysisProcess::readLines()
{
    if (!FProcess)
        return;
    FPending += FProcess->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = FPending.indexOf('\n')) >= 0) {
        const QByteArray line = FPending.left(end);
        FPending.remove(0, end + 1);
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
}

void TAnalysisProcess::childFailedToStart()
{
    if (!FProcess)
        return;
    TAnalysisOutcome outcome;
    outcome.Kind = TAnalysisOutcome::Failed;
    end(outcome, MainText(TMainText::strAnalysisNotStarted).arg(FProcess->errorString()));
}

void TAnalysisProcess::silenceExpired()
{
    if (!FProcess)
        return;
    FHung = true;
    FProcess->kill(); // childEnded follows
}

void TAnalysisProcess::Cancel()
{
    if (!FProcess || FCancelled)
        return;
    FCancelled = true;
    FSilence.stop();
    FProcess->terminate();
    FKillTimer.start(kCancelGraceMs);
}

void TAnalysisProcess::end(TAnalysisOutcome outcome, const QString &message)
{
    FSilence.stop();
    FKillTimer.stop();
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->deleteLater();
        FProcess = nullptr;
    }
    if (outcome.Kind != TAnalysisOutcome::Finished)
        removeLeftovers();
    FProgress.CloseProgress();
    if (!message.isEmpty())
        FMessages.ShowStop(message);
    emit Finished(outcome);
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
    if (!FProcess)
        return;
    ++FRun;
    FSilence.stop();
    FKillTimer.stop();
    QProcess *process = FProcess;
    FProcess = nullptr;
    process->disconnect(this);
    QElapsedTimer clock;
    clock.start();
    if (process->state() != QProcess::NotRunning) {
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
        if (Read_Progress_Line(line, silent, silent, event) && event.Kind == TProgressLineEvent::Folder)
            FStaging = event.Staging;
    }
    delete process;
    removeLeftovers();
    FProgress.CloseProgress();
}
