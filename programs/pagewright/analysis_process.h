#pragma once
// An analysis from the window, run by the analysis program in a process of
// its own: the request goes to it as one JSON document on its standard input,
// its progress and messages come back as JSON lines on its standard output
// (engine/pipeline/progress_lines.h). Whatever the child does (crash, hang,
// killed), the window goes on: the run ends with a clear message and the
// child's unfinished staging folder is removed.
//
// The child is kept warm: started in the background ahead of the first run
// ("pagewright-analyze --serve", which starts its browser at once), it takes
// one request after the other and keeps its browser between them. It ends
// after kIdleLimitMs without a run, when the window closes, and when a run is
// cancelled (SIGTERM, as for a single run); a child that ends otherwise
// (crashed or killed) is replaced in the background, and every run it had
// under way ends as before, with its message.
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include "engine/pipeline/analyse_options.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/pipeline/analysis_request.h"

class TAnalysisProcess : public QObject {
    Q_OBJECT
public:
    // How long a warm child may wait for a run before it is ended.
    static constexpr int kIdleLimitMs = 10 * 60 * 1000;

    TAnalysisProcess(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent = nullptr);
    ~TAnalysisProcess() override;

    // Starts a warm child in the background unless one is there already (or
    // warm children are off).
    void Warm();
    // Runs `request` in the warm child (started now if there is none);
    // Finished follows in any case, never before Start returns.
    void Start(const TAnalysisRequest &request);
    // Asks the child to stop (it cancels its run and cleans up); one that
    // does not end soon is killed. Finished follows; a new warm child starts.
    void Cancel();
    // Ends the child now (with its run, if one is going on), waiting at most
    // `waitMs` in all, and removes what it left; Finished is not told. For a
    // window that is closing: no new child starts.
    void Stop(int waitMs);
    // A run is going on.
    bool Running() const { return FRunning; }

    // How long the child may stay silent during a run before it counts as
    // hung; by default the request's page limit plus a margin.
    void SetSilenceLimitMs(int ms) { FSilenceLimitMsOverride = ms; }
    // The program started; the one Find_Analysis_Program finds unless set. A
    // warm child of another program is ended.
    void SetProgram(const QString &program);
    // Off: one child per run, which reads its request and exits after it
    // (how the window ran analyses before; kept for comparisons).
    void SetKeepWarm(bool keep);
    void SetIdleLimitMs(int ms) { FIdle.setInterval(ms); }
    // The warm or running child's process id; 0 when there is none.
    qint64 ChildProcessId() const;

signals:
    void Finished(const TAnalysisOutcome &outcome);

private:
    QString program() const;
    // Starts a child: a warm one (--serve) or one for a single request.
    bool launch(bool serve);
    void readLines();
    void childEnded(int exitCode, QProcess::ExitStatus status);
    void childFailedToStart();
    void silenceExpired();
    void idleExpired();
    void end(TAnalysisOutcome outcome, const QString &message);
    // Lets the child go (it is ending or has ended) and forgets it.
    void dropChild();
    // A new warm child after the last one ended, unless they keep failing.
    void replaceChild();
    void removeLeftovers();

    IAnalyseProgress &FProgress;
    IAnalyseMessages &FMessages;
    QString FProgram;
    QProcess *FProcess = nullptr;
    bool FServing = false;    // FProcess is a warm child (--serve)
    bool FKeepWarm = true;
    bool FRunning = false;    // a run is going on in FProcess
    bool FRetiring = false;   // FProcess was asked to end for good
    QByteArray FPending;      // a line not complete yet
    QTimer FSilence;          // restarted by every line during a run
    QTimer FKillTimer;        // a child asked to end that does not
    QTimer FIdle;             // a warm child without a run
    int FSilenceLimitMsOverride = 0;
    bool FCancelled = false;
    bool FHung = false;
    bool FHaveOutcome = false;
    TAnalysisOutcome FOutcome;
    QString FStaging;         // the run's staging folder, once the child told
    int FRun = 0;
    int FFailedStarts = 0;    // warm children in a row that ended before any run
};
