/*
 * Wraps one TFm_Analyse as a reusable API. The constructor connects the background lookups, a
 * report writer that uses the request's branding, and a result handler that re-emits the result as
 * ResultReady. It also turns each RunFinished into a Finished carrying a TAnalysisOutcome. Start
 * feeds the stored request into the run. Run waits for Finished in a local event loop.
 */
#include "analysis/pipeline/analysis.h"

#include <QEventLoop>

#include "app/working_directory.h"
#include "report/report_builder.h"
#include "report/report_context.h"

TAnalysis::TAnalysis(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent)
    : QObject(parent)
    , FAnalyse(std::make_unique<TFm_Analyse>(progress, messages))
    , FLookups(TBackgroundLookupOptions())
{
    FLookups.AttachTo(*FAnalyse);
    // The report carries the branding of the request, not whatever the
    // program's own settings hold at the moment it is written.
    FAnalyse->SetReportWriter([this](clAnalyse_Result &result) {
        // Only the settings part of the current environment is replaced; the rest is taken as it
        // is when the report is written.
        TReportEnvironment environment = TReportEnvironment::Current();
        environment.Settings = FRequest.Branding;
        return Generate_Report(result, environment, Report_Section_Builders());
    });
    FAnalyse->SetResultHandler([this](const clAnalyse_Result &result) { emit ResultReady(result, FAnalyse->ReportPath()); });
    // Each RunFinished takes one from FPending; only the one that brings it back to zero becomes a
    // Finished.
    connect(FAnalyse.get(), &TFm_Analyse::RunFinished, this, [this](TAnalyseOutcome kind) {
        // A run cancelled by the start of the next one ends unheard.
        if (--FPending > 0)
            return;
        TAnalysisOutcome outcome;
        outcome.Kind = kind;
        outcome.ReportPath = FAnalyse->ReportPath();
        // The three outcomes excluded here end before a working directory is held, so their
        // outcome leaves WorkingDirectory empty.
        if (kind != TAnalyseOutcome::Refused && kind != TAnalyseOutcome::NoWorkingDirectory
            && kind != TAnalyseOutcome::WorkingDirectoryRefused)
            outcome.WorkingDirectory = Get_Working_Directory();
        emit Finished(outcome);
    });
}

TAnalysis::~TAnalysis()
{
    // Stops any run still going before FAnalyse and the lookups are destroyed.
    Cancel();
}

void TAnalysis::Start(TAnalysisRequest request)
{
    // The old run is stopped before FRequest is overwritten, because the report writer reads
    // FRequest's branding.
    Cancel();
    FRequest = std::move(request);
    const QString pages = Request_Page_Text(FRequest);
    const QString keywords = Request_Keyword_Text(FRequest);
    FLookups.SetOptions(FRequest.Lookups);
    FAnalyse->SetOptions(FRequest.Options);
    // Counted before Begin_Analyse, which never emits RunFinished before it returns.
    ++FPending;
    FAnalyse->Begin_Analyse(pages, keywords, FRequest.Engines);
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
    // Connected before Start so the Finished of this run is caught; the lambda writes into locals
    // by reference.
    const QMetaObject::Connection connection = connect(this, &TAnalysis::Finished, &loop,
                                                       [&](const TAnalysisOutcome &outcome) {
                                                           result = outcome;
                                                           loop.quit();
                                                       });
    Start(std::move(request));
    loop.exec();
    // Disconnected so a later Finished cannot touch the destroyed loop and result.
    disconnect(connection);
    return result;
}
