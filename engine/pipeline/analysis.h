#pragma once
// The analysis as one API for the analysis program and tests: Start()
// returns at once, the run goes on in the event loop of the calling thread,
// and Finished() tells how it ended. Run() is the blocking form for programs
// that have nothing else to do meanwhile. The window runs it in a process of
// its own (programs/pagewright/analysis_process.h).
#include <QObject>

#include <memory>

#include "engine/pipeline/analysis_run.h"
#include "engine/pipeline/analysis_request.h"
#include "engine/pipeline/background_lookups.h"

class clAnalyse_Result;
class IAnalyseMessages;
class IAnalyseProgress;

class TAnalysis : public QObject {
    Q_OBJECT
public:
    TAnalysis(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent = nullptr);
    ~TAnalysis() override;

    // Starts a run; Finished follows in any case, never before Start returns.
    // A run already going on is cancelled first.
    void Start(TAnalysisRequest request);
    void Cancel();
    bool Running() const;
    // Starts the browser now (`browserProgram`, empty for the usual one), so
    // that it starts while the caller checks the request; a run started later
    // uses it. Kept from run to run until this object goes.
    void Warm_Up(const QString &browserProgram);
    // Between runs: what the last run left in the browser is dropped.
    void Forget_Last_Run();
    // For a single run: the browser ends as soon as the pages are done with.
    void Release_Browser_After_Pages() { FAnalyse->SetReleaseBrowserAfterPages(true); }

    // Start, then wait in a local event loop until the run is over.
    TAnalysisOutcome Run(TAnalysisRequest request);

signals:
    // The finished run's complete result, just before it is released, with
    // the report it wrote and the working directory it is in.
    void ResultReady(const clAnalyse_Result &result, const QString &reportPath, const QString &workingDirectory);
    // The run holds its working directory and writes into the staging folder.
    void FolderReady(const QString &target, const QString &staging);
    void Finished(const TAnalysisOutcome &outcome);

private:
    std::unique_ptr<TFm_Analyse> FAnalyse;
    TBackgroundLookups FLookups;
    TAnalysisRequest FRequest;
    int FPending = 0; // runs started whose end has not been told yet
};
