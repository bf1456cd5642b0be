#pragma once
// One analysis run: every page loaded in the hidden analysis browser and
// measured, every page validated, the background lookups waited for, the
// report written into its working directory (engine/pipeline/report_folder.h).
// Event-driven on the user-interface thread: Begin_Analyse returns at once
// and RunFinished tells when the run is over.
#include "engine/pipeline/analyse_progress.h"
#include <future>
#include <vector>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "engine/model/engine_families.h"
#include "engine/model/result_model.h"
#include "engine/pipeline/analysis_request.h"
#include "engine/pipeline/page_audit_collector.h"
#include "engine/pipeline/report_folder.h"

class IAnalyseMessages;
class IAnalyseProgress;
class TBrowserControl;
class TCheckerRequest;
class TLocalChecker;
struct TValidationVerdict;

enum TBrowserDownloadMode { bdmInitialization, bdmPageDownload, bdmPageValidation };

class TFm_Analyse : public QObject {
    Q_OBJECT
public:
    TFm_Analyse(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent = nullptr);
    ~TFm_Analyse() override;

    // Seams for the later stages. The lookups start after the last page is
    // measured and call BackgroundLookupDelivered() on this thread each time
    // one of them delivers; the report writer (Generate_Report unless set
    // otherwise) writes into the folder it is given and returns the report's
    // path.
    void SetBackgroundLookups(std::function<void(TFm_Analyse &)> start, std::function<bool()> allDelivered);
    void SetReportWriter(std::function<QString(clAnalyse_Result &, const QString &folder)> writer) { FReportWriter = std::move(writer); }
    // Receives a finished run's complete result, just before it is released.
    void SetResultHandler(std::function<void(const clAnalyse_Result &)> handler) { FResultHandler = std::move(handler); }

    // Starts a run of `request` (its pages, keywords, engines and options);
    // RunFinished follows, never before this returns.
    void Begin_Analyse(const TAnalysisRequest &request);
    void Cancel_Analyse();
    // Starts the browser (`browserProgram`, empty for the usual one) now,
    // before any run: a run that begins later finds it started or starting.
    void Warm_Up(const QString &browserProgram);
    // Between runs of a browser kept warm: what the last run left in it (its
    // page's content, the cache, cookies) is dropped, so the next run meets
    // the browser as a fresh one.
    void Forget_Last_Run();
    // On: once the pages are read and validated the browser is ended (it goes
    // down while the report is written) instead of kept for a next run.
    void SetReleaseBrowserAfterPages(bool release) { FReleaseBrowser = release; }

    // Valid during a run (for the background lookups' completion handlers).
    clAnalyse_Result *Analyse_Result() const { return FAnalyse_Result.get(); }
    const QStringList &Page_List() const { return FPage_List; }
    const QStringList &Keyword_List() const { return FKeyword_List; }
    // The run's engines of each family, indexed by TSearchEngine.
    const TEngineSelections &EnginesSL() const { return FEnginesSL; }
    bool Analyse_Stop() const { return FAnalyse_Stop; }
    QString ReportPath() const { return FReportPath; }
    // The working directory of the run going on (empty before it has one).
    const QString &WorkingDirectory() const { return FFolder.Target(); }
    // The analysis browser, started on first use with the options' program.
    TBrowserControl &Browser();
    // The stored setting "proxy", read anew for every run: the browser, the
    // probes and the background lookups all go by it.
    const QString &Proxy() const { return FProxy; }
    IAnalyseProgress &Progress() const { return FProgress; }

public slots:
    void BackgroundLookupDelivered();

signals:
    // The run is over: finished, refused, cancelled or failed.
    void RunFinished(const TAnalysisOutcome &outcome);
    // The run holds its working directory and writes into its staging folder.
    void FolderReady(const QString &target, const QString &staging);

private:
    // Picks the working directory and takes its lock; false when the run ends
    // there (refused, or waiting for the lock: ContinueWithWorkingDirectory follows).
    bool PrepareWorkingDirectory();
    void OnLockRetry();
    // With the lock held: opens the staging folder the run writes into.
    void ContinueWithWorkingDirectory();
    void RefuseWorkingDirectory(const TReportFolderRefusal &refusal);
    void PrepareIEControl();
    void InitializeCurrentPageDownload();
    void FinishCurrentPage();
    void MeasureCurrentPage(const QByteArray &snapshotJson);
    void AfterCurrentPageMeasured();
    void StartCurrentPageValidation();
    // The local checker's part of it: sends the page's bytes once the
    // checker answers; a page it cannot check is "Not checked".
    void StartLocalPageValidation();
    void OnLocalCheckerAnswer();
    void FinishLocalPageValidation();
    // "Not checked" for the current page, with the message saying why.
    void PageNotChecked(const QString &message);
    void FinishCurrentPageValidation();
    void StoreValidationVerdict(const TValidationVerdict &verdict);
    // The current page was not checked because the validator could not be had.
    void StoreNotChecked(const QString &cause);
    void AfterCurrentPageValidated();
    void FinishRun();
    void WriteReportAndClose();
    void FormClose();

    // Starts a fresh browser, FOptions.BrowserProgram.
    void CreateBrowser();
    // The stored proxy as it reads now; a browser started with another one is
    // started anew.
    void ReadProxySetting();
    // The screenshot and the snapshot of the current page are both in.
    void AfterPageRead(int run);
    void OnNavigateComplete();
    void OnDocumentComplete(bool ok);
    void OnRendererStopped(const QString &reason);
    // A browser that cannot serve ends the run while it has loaded nothing
    // yet: nothing could be measured. Later (a restart after a crash) the
    // page under way fails with the reason, as for a dead renderer.
    void OnBrowserStartFailed(const QString &reason);
    void OnDocumentReadyTimeout();
    // The page time-out passed while the page's document still loads: its
    // load is stopped and what was parsed is measured, or the page fails
    // when the browser does not answer within a few seconds.
    void StopAndMeasureCurrentPage();
    void OnPageLimit();
    void OnValidationLimit();
    // Gives up on the current page: measured as a failed load for `reason`,
    // with a fresh browser for what follows (the old one may be stuck).
    void AbandonCurrentPage(const QString &reason);
    void HandleDocumentLoaded();
    // True while the callback of run `run` may still act.
    bool Current(int run) const { return run == FRun && !FAnalyse_Stop; }
    // The run validates with the checker on this machine.
    bool LocalValidation() const { return FOptions.Validate && FOptions.Validation.IsLocal(); }

    IAnalyseProgress &FProgress;
    IAnalyseMessages &FMessages;
    TAnalyseOptions FOptions;
    QString FProxy;
    std::unique_ptr<TBrowserControl> FBrowser;
    bool FReleaseBrowser = false;
    // A browser ended after its run's pages, reaped (profile removed) when
    // this goes or the next browser starts.
    std::unique_ptr<TBrowserControl> FEndedBrowser;
    QString FBrowserProgram; // the program FBrowser was started with
    QTimer FDocumentReadyTimeout;
    QTimer FPageLimit;       // PageLimitMs for the page being loaded
    // The sharp page pictures being written (awaited before the report
    // commits the folder and before the folder is let go).
    std::vector<std::future<bool>> FPictureWrites;
    void WaitForPictures();
    QTimer FValidationLimit; // ValidationLimitMs for the page being validated
    bool FPageLimitGrace = false; // the limit passed; a last look whether the page is interactive
    QString FPageLoadError;  // why the current page failed to load
    QElapsedTimer FClock;
    TReportFolder FFolder;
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
    // The current page's screenshot and snapshot, taken side by side.
    bool FScreenshotDone = false;
    bool FSnapshotAsked = false;
    bool FSnapshotDone = false;
    QByteArray FSnapshotJson;
    bool FWaitingForLookups = false;
    bool FBrowserServed = false; // a page of this run was loaded
    bool FLockWorkingDirectory = false; // the run got as far as its working directory
    int FRun = 0;
    TAnalysisOutcome::TKind FOutcome = TAnalysisOutcome::Finished;
    QString FReportPath;
    int FErrorAnswerStatus = 0; // of the user's page, see TAnalysisOutcome
    TSwitchedOffSteps FSwitchedOff; // of the run, for the progress display and the report
    QDateTime FStarted;

    std::function<void(TFm_Analyse &)> FStartLookups;
    std::function<bool()> FLookupsDelivered;
    std::function<QString(clAnalyse_Result &, const QString &)> FReportWriter;
    std::function<void(const clAnalyse_Result &)> FResultHandler;
    // The local checker, asked for at the start of a run that validates
    // with it; the bytes of each page as the browser received them.
    std::unique_ptr<TLocalChecker> FLocalChecker;
    std::unique_ptr<TCheckerRequest> FCheckerRequest; // the check under way
    bool FWaitingForChecker = false;
    QStringList FMessagesShown; // each message once per run
    struct TReceivedPage {
        QByteArray Bytes;
        QString ContentType;
        bool TooLarge = false;
    };
    std::vector<TReceivedPage> FReceived;
    // The technical checks' probes and snapshots; the report waits for them
    // like for the background lookups.
    TPageAuditCollector FAudits;
};
