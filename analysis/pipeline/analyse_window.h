#pragma once
// One analysis run: every page loaded in the hidden analysis browser and
// measured, every page validated, the background lookups waited for, the
// report written. Event-driven on the user-interface thread: Begin_Analyse
// returns at once and RunFinished tells when the run is over; Start_Analyse
// waits for that, like a modal window.
#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

#include "analysis/model/engine_families.h"
#include "analysis/model/result_model.h"
#include "analysis/pipeline/page_audit_collector.h"
#include "analysis/validation/validation_service.h"

class IAnalyseMessages;
class IAnalyseProgress;
class TBrowserControl;
struct TValidationVerdict;

enum TBrowserDownloadMode { bdmInitialization, bdmPageDownload, bdmPageValidation };

enum class TAnalyseOutcome {
    Finished,            // every page measured and validated, report written if a writer is set
    Refused,             // no page or no keyword: nothing was loaded
    NoWorkingDirectory,  // the working directory could not be created
    WorkingDirectoryRefused, // in use by another run, or holds a "Report_Files" of someone else's
    Cancelled,           // Cancel_Analyse: no report
    ReportFailed,        // the report could not be written (the message says why)
};

struct TAnalyseOptions {
    // How long a document may take before an interactive one counts as loaded.
    int DocumentReadyTimeoutMs = 30000;
    // How long a page may take in all (loading and measuring) before it is
    // measured as a failed load; 0 waits as long as it takes (the window's
    // rule: until the user cancels).
    int PageLimitMs = 0;
    // How long the validator may take to answer before the page's verdict is
    // that it could not be checked; 0 waits as long as it takes.
    int ValidationLimitMs = 120000;
    bool Validate = true;
    TValidationService Validation;
    // The project file that owns the working directory, when the project has one.
    QString ProjectFile;
    // A folder to use as the working directory instead of the usual ones.
    QString WorkingDirectory;
    // When another run holds the working directory: wait until it is free
    // (until cancelled) instead of refusing it.
    bool WaitForWorkingDirectory = false;
};

class TFm_Analyse : public QObject {
    Q_OBJECT
public:
    TFm_Analyse(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent = nullptr);
    ~TFm_Analyse() override;

    void SetOptions(const TAnalyseOptions &options) { FOptions = options; }

    // Seams for the later stages. The lookups start after the last page is
    // measured and call BackgroundLookupDelivered() on this thread each time
    // one of them delivers; the report writer (Generate_Report unless set
    // otherwise) returns the report's path.
    void SetBackgroundLookups(std::function<void(TFm_Analyse &)> start, std::function<bool()> allDelivered);
    void SetReportWriter(std::function<QString(clAnalyse_Result &)> writer) { FReportWriter = std::move(writer); }
    // Receives a finished run's complete result, just before it is released.
    void SetResultHandler(std::function<void(const clAnalyse_Result &)> handler) { FResultHandler = std::move(handler); }

    // Pages: addresses, one per line. Keywords: lines; a line containing
    // "Color=#" sets the colour of the keywords after it. Engines: the
    // project's comma-separated selection of each family, indexed by
    // TSearchEngine.
    TAnalyseOutcome Start_Analyse(const QString &pages, const QString &keywords,
                                  const std::array<QString, TSearchEngineCount> &engines = {});
    // The same without waiting: RunFinished follows, never before this returns.
    void Begin_Analyse(const QString &pages, const QString &keywords,
                       const std::array<QString, TSearchEngineCount> &engines = {});
    void Cancel_Analyse();

    // Valid during a run (for the background lookups' completion handlers).
    clAnalyse_Result *Analyse_Result() const { return FAnalyse_Result.get(); }
    const QStringList &Page_List() const { return FPage_List; }
    const QStringList &Keyword_List() const { return FKeyword_List; }
    // The run's engines of each family, indexed by TSearchEngine.
    const TEngineSelections &EnginesSL() const { return FEnginesSL; }
    bool Analyse_Stop() const { return FAnalyse_Stop; }
    QString ReportPath() const { return FReportPath; }
    TBrowserControl &Browser() const { return *FBrowser; }
    IAnalyseProgress &Progress() const { return FProgress; }

public slots:
    void BackgroundLookupDelivered();

signals:
    // The run is over: finished, refused, cancelled or failed.
    void RunFinished(TAnalyseOutcome outcome);

private:
    // Picks the working directory and takes its lock; false when the run ends
    // there (refused, or waiting for the lock: ContinueWithWorkingDirectory follows).
    bool PrepareWorkingDirectory();
    void OnLockRetry();
    // With the lock held: checks the folder and opens a fresh staging folder
    // that the run writes into.
    void ContinueWithWorkingDirectory();
    // Moves the staged report over the previous one; false with `error`.
    bool CommitStagedReport(QString &error);
    // Ends the run's hold on its working directory; an uncommitted staging
    // folder is deleted, so the previous report stays as it was.
    void ReleaseWorkingDirectory();
    void RefuseWorkingDirectory(TAnalyseOutcome outcome, const QString &message);
    void PrepareIEControl();
    void InitializeCurrentPageDownload();
    void FinishCurrentPage();
    void MeasureCurrentPage(const QByteArray &snapshotJson);
    void AfterCurrentPageMeasured();
    void StartCurrentPageValidation();
    void FinishCurrentPageValidation();
    void StoreValidationVerdict(const TValidationVerdict &verdict);
    void AfterCurrentPageValidated();
    void FinishRun();
    void WriteReportAndClose();
    void FormClose();

    void CreateBrowser();
    void OnNavigateComplete();
    void OnDocumentComplete(bool ok);
    void OnRendererStopped(const QString &reason);
    void OnDocumentReadyTimeout();
    void OnPageLimit();
    void OnValidationLimit();
    // Gives up on the current page: measured as a failed load for `reason`,
    // with a fresh browser for what follows (the old one may be stuck).
    void AbandonCurrentPage(const QString &reason);
    void HandleDocumentLoaded();
    // True while the callback of run `run` may still act.
    bool Current(int run) const { return run == FRun && !FAnalyse_Stop; }

    IAnalyseProgress &FProgress;
    IAnalyseMessages &FMessages;
    TAnalyseOptions FOptions;
    std::unique_ptr<TBrowserControl> FBrowser;
    QTimer FDocumentReadyTimeout;
    QTimer FPageLimit;       // PageLimitMs for the page being loaded
    QTimer FValidationLimit; // ValidationLimitMs for the page being validated
    bool FPageLimitGrace = false; // the limit passed; a last look whether the page is interactive
    QString FPageLoadError;  // why the current page failed to load
    QElapsedTimer FClock;
    QString FTargetDirectory;  // the working directory the report ends up in
    QString FStagingDirectory; // where this run writes until its report is complete
    std::unique_ptr<QLockFile> FDirectoryLock;
    QTimer FLockRetry;         // waiting for another run's lock

    std::unique_ptr<clAnalyse_Result> FAnalyse_Result;
    QStringList FPage_List;
    QStringList FKeyword_List;
    QStringList FColor_List;
    TEngineSelections FEnginesSL;
    qint64 FDownloading = 0;
    qint64 FDownloaded = 0;
    int FCurrent_Page = 0;
    bool FAnalyse_Stop = true;
    TBrowserDownloadMode FBrowserDownloadMode = bdmInitialization;
    bool FDocumentLoadTimeout = false;
    bool FHandlingDocument = false; // a loaded document is being measured or read
    bool FWaitingForLookups = false;
    bool FLockWorkingDirectory = false; // the run got as far as its working directory
    int FRun = 0;
    TAnalyseOutcome FOutcome = TAnalyseOutcome::Finished;
    QString FReportPath;

    std::function<void(TFm_Analyse &)> FStartLookups;
    std::function<bool()> FLookupsDelivered;
    std::function<QString(clAnalyse_Result &)> FReportWriter;
    std::function<void(const clAnalyse_Result &)> FResultHandler;
    // The technical checks' probes and snapshots; the report waits for them
    // like for the background lookups.
    TPageAuditCollector FAudits;
};
