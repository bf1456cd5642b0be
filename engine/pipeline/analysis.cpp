/*
 * Wraps one TFm_Analyse run object. The constructor wires its report writer, its result handler
 * and its signals to this object. Start cancels any current run before handing over the new
 * request. A pending-run counter lets only the latest run's end reach Finished, and Run blocks on
 * a local event loop until then.
 */
#include "engine/pipeline/analysis.h"

#include <QEventLoop>

#include "engine/report/report_builder.h"
#include "engine/report/report_context.h"

TAnalysis::TAnalysis(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent)
    : QObject(parent)
    , FAnalyse(std::make_unique<TFm_Analyse>(progress, messages))
    , FLookups(TBackgroundLookupOptions())
{
    FLookups.AttachTo(*FAnalyse);
    // The report carries the branding of the request, not whatever the
    // program's own settings hold at the moment it is written.
    FAnalyse->SetReportWriter([this](clAnalyse_Result &result, const QString &folder) {
        TReportEnvironment environment = TReportEnvironment::Current(folder);
        environment.Settings = FRequest.Branding;
        return Generate_Report(result, environment, Report_Section_Builders());
    });
    FAnalyse->SetResultHandler([this](const clAnalyse_Result &result) {
        emit ResultReady(result, FAnalyse->ReportPath(), FAnalyse->WorkingDirectory());
    });
    connect(FAnalyse.get(), &TFm_Analyse::FolderReady, this, &TAnalysis::FolderReady);
    connect(FAnalyse.get(), &TFm_Analyse::RunFinished, this, [this](const TAnalysisOutcome &outcome) {
        // A run cancelled by the start of the next one ends unheard.
        if (--FPending > 0)
            return;
        emit Finished(outcome);
    });
}

TAnalysis::~TAnalysis()
{
    // Stops a run still in progress before FAnalyse is destroyed along with this object.
    Cancel();
}

void TAnalysis::Start(TAnalysisRequest request)
{
    Cancel();
    FRequest = std::move(request);
    FLookups.SetOptions(FRequest.Lookups);
    ++FPending;
    FAnalyse->Begin_Analyse(FRequest);
}

void TAnalysis::Warm_Up(const QString &browserProgram)
{
    FAnalyse->Warm_Up(browserProgram);
}

void TAnalysis::Forget_Last_Run()
{
    FAnalyse->Forget_Last_Run();
}

void TAnalysis::Cancel()
{
    FAnalyse->Cancel_Analyse();
}

bool TAnalysis::Running() const
{
    return FPending > 0;
}

TAnalysisOutcome TAnalysis::Run(TAnalysisRequest request)
{
    QEventLoop loop;
    TAnalysisOutcome result;
    // The connection is made before Start. Finished never comes before Start returns, so the
    // outcome cannot be missed. Disconnecting afterwards keeps later runs from writing into these
    // locals.
    const QMetaObject::Connection connection = connect(this, &TAnalysis::Finished, &loop,
                                                       [&](const TAnalysisOutcome &outcome) {
                                                           result = outcome;
                                                           loop.quit();
                                                       });
    Start(std::move(request));
    loop.exec();
    disconnect(connection);
    return result;
}
