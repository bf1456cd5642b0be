#pragma once
// An analysis from the window, run by the analysis program in a process of
// its own: the request goes to it as one JSON document on its standard input,
// its progress and messages come back as JSON lines on its standard output
// (engine/pipeline/progress_lines.h). Whatever the child does (crash, hang,
// killed), the window goes on: the run ends with a clear message and the
// child's unfinished staging folder is removed.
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
    TAnalysisProcess(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent = nullptr);
    ~TAnalysisProcess() override;

    // Starts the child for `request`; Finished follows in any case, never
    // before Start returns.
    void Start(const TAnalysisRequest &request);
    // Asks the child to stop (it cancels its run and cleans up); one that
    // does not end soon is killed. Finished follows.
    void Cancel();
    // Ends the child now, waiting at most `waitMs` in all, and removes what
    // it left; Finished is not told. For a window that is closing.
    void Stop(int waitMs);
    bool Running() const { return FProcess != nullptr; }

    // How long the child may stay silent before it counts as hung; by default
    // the request's page limit plus a margin.
    void SetSilenceLimitMs(int ms) { FSilenceLimitMsOverride = ms; }
    // The program started; the one Find_Analysis_Program finds unless set.
    void SetProgram(const QString &program) { FProgram = program; }

signals:
    void Finished(const TAnalysisOutcome &outcome);

private:
    void readLines();
    void childEnded(int exitCode, QProcess::ExitStatus status);
    void childFailedToStart();
    void silenceExpired();
    void end(TAnalysisOutcome outcome, const QString &message);
    void removeLeftovers();

    IAnalyseProgress &FProgress;
    IAnalyseMessages &FMessages;
    QString FProgram;
    QProcess *FProcess = nullptr;
    QByteArray FPending; // a line not complete yet
    QTimer FSilence;     // restarted by every line
    QTimer FKillTimer;   // a cancelled child that does not end
    int FSilenceLimitMsOverride = 0;
    bool FCancelled = false;
    bool FHung = false;
    bool FHaveOutcome = false;
    TAnalysisOutcome FOutcome;
    QString FStaging; // the child's staging folder, once it told
    int FRun = 0;
};
