#pragma once
// The analysis as one API for the main window, the command line and tests:
// Start() returns at once, the run goes on in the event loop of the calling
// thread, and Finished() tells how it ended. Run() is the blocking form for
// programs that have nothing else to do meanwhile.
#include <QObject>

#include <memory>

#include "analysis/pipeline/analysis_request.h"

class clAnalyse_Result;
class IAnalyseMessages;
class IAnalyseProgress;

struct TAnalysisOutcome {
    TAnalyseOutcome Kind = TAnalyseOutcome::Finished;
    QString ReportPath;       // the written "Full Report.html" when finished
    QString WorkingDirectory; // where the run wrote, when it got that far
};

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

    // Start, then wait in a local event loop until the run is over.
    TAnalysisOutcome Run(TAnalysisRequest request);

signals:
    // The finished run's complete result, just before it is released.
    void ResultReady(const clAnalyse_Result &result, const QString &reportPath);
    void Finished(const TAnalysisOutcome &outcome);

private:
    std::unique_ptr<TFm_Analyse> FAnalyse;
    TBackgroundLookups FLookups;
    TAnalysisRequest FRequest;
    int FPending = 0; // runs started whose end has not been told yet
};
