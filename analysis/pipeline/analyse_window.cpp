/*
 * Runs one analysis as a chain of browser events rather than a loop. A welcome or blank page loads
 * first. Then each address in turn is blanked, loaded, waited on until ready, screenshotted,
 * snapshotted by script and measured. Next each page is validated, and finally the run waits for
 * background lookups, writes the report and closes. FBrowserDownloadMode tells
 * HandleDocumentLoaded which step a finished load belongs to, and FCurrent_Page indexes both the
 * address list and the result pages. FHandlingDocument keeps document events out while a step
 * works. Every asynchronous answer captures FRun and is dropped once that number has moved on.
 */
#include "analysis/pipeline/analyse_window.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include "analysis/metrics/page_metrics.h"
#include "analysis/metrics/page_snapshot.h"
#include "analysis/pipeline/analyse_input.h"
#include "analysis/pipeline/analyse_progress.h"
#include "analysis/validation/markup_validation.h"
#include "analysis/validation/validation_texts.h"
#include "app/app_paths.h"
#include "app/browser/browser_control.h"
#include "app/del_tree.h"
#include "app/working_directory.h"
#include "report/report_builder.h"
#include "web/url_functions.h"

namespace {

// Passed to the progress form as the number of search engine lists, matching the three comma lists
// read in Begin_Analyse.
constexpr int kSearchEngineFamilies = 3;
// A shorter time-out would poll the renderer without pause.
constexpr int kShortestReadyTimeoutMs = 100;
// How long a renderer gets to answer a small question.
constexpr int kRendererAnswerMs = 3000;
const QString kReportFilesFolder = QStringLiteral("Report_Files");

// Example: "a, ,b,," gives "a" and "b".
QStringList commaList(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    return items;
}

// The report files a run writes directly into the working directory.
const QStringList &reportFileNames()
{
    static const QStringList names = {
        QStringLiteral("Full Report.html"), QStringLiteral("Quality And Performance.html"),
        QStringLiteral("Keyword Density.html"), QStringLiteral("Keyword Density Charts.html"),
        QStringLiteral("Word_Cloud_View.html"), QStringLiteral("Search_Spider_View.html"),
        QStringLiteral("Suggestion for improvement.html")};
    return names;
}

} // namespace

TFm_Analyse::TFm_Analyse(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent)
    : QObject(parent)
    , FProgress(progress)
    , FMessages(messages)
{
    // The ready-state poll repeats until a page is interactive, while the page and validation
    // limits fire once per start.
    FDocumentReadyTimeout.setSingleShot(false);
    connect(&FDocumentReadyTimeout, &QTimer::timeout, this, &TFm_Analyse::OnDocumentReadyTimeout);
    FPageLimit.setSingleShot(true);
    connect(&FPageLimit, &QTimer::timeout, this, &TFm_Analyse::OnPageLimit);
    FValidationLimit.setSingleShot(true);
    connect(&FValidationLimit, &QTimer::timeout, this, &TFm_Analyse::OnValidationLimit);
    CreateBrowser();
    FClock.start();
    // Default report step; WriteReportAndClose skips the report whenever FReportWriter is empty.
    FReportWriter = [](clAnalyse_Result &result) { return Generate_Report(result); };
}

TFm_Analyse::~TFm_Analyse() = default;

void TFm_Analyse::CreateBrowser()
{
    // The old browser is destroyed before the new one is made, so its signals, connected to this
    // object, stop arriving.
    FBrowser.reset(); // its late answers die with it
    FBrowser = std::make_unique<TBrowserControl>(nullptr, true);
    // The page measured is the page at the address, not one its refresh leads to.
    FBrowser->SetFollowDocumentNavigations(false);
    connect(FBrowser.get(), &TBrowserControl::NavigateComplete, this, &TFm_Analyse::OnNavigateComplete);
    connect(FBrowser.get(), &TBrowserControl::DocumentComplete, this,
            [this](const QUrl &, bool ok) { OnDocumentComplete(ok); });
    connect(FBrowser.get(), &TBrowserControl::RendererStopped, this, &TFm_Analyse::OnRendererStopped);
    // The download time comes from these two clock readings. OnDocumentComplete and
    // AbandonCurrentPage also set the end reading.
    connect(FBrowser.get(), &TBrowserControl::DownloadBegin, this, [this] { FDownloading = FClock.elapsed(); });
    connect(FBrowser.get(), &TBrowserControl::DownloadComplete, this, [this] { FDownloaded = FClock.elapsed(); });
}

void TFm_Analyse::SetBackgroundLookups(std::function<void(TFm_Analyse &)> start, std::function<bool()> allDelivered)
{
    FStartLookups = std::move(start);
    FLookupsDelivered = std::move(allDelivered);
}

TAnalyseOutcome TFm_Analyse::Start_Analyse(const QString &pages, const QString &keywords, const QString &yahooEngines,
                                           const QString &bingEngines, const QString &googleEngines)
{
    // The handler quits the loop. FormClose emits RunFinished queued, so it arrives only once
    // exec() runs, even when Begin_Analyse refuses at once.
    QEventLoop loop;
    TAnalyseOutcome outcome = TAnalyseOutcome::Finished;
    const QMetaObject::Connection connection = connect(this, &TFm_Analyse::RunFinished, &loop,
                                                       [&](TAnalyseOutcome result) {
                                                           outcome = result;
                                                           loop.quit();
                                                       });
    Begin_Analyse(pages, keywords, yahooEngines, bingEngines, googleEngines);
    loop.exec(); // the run goes on in the browser's events until FormClose
    disconnect(connection);
    return outcome;
}

void TFm_Analyse::Begin_Analyse(const QString &pages, const QString &keywords, const QString &yahooEngines,
                                const QString &bingEngines, const QString &googleEngines)
{
    // A new run number makes answers still pending from an earlier run stale.
    ++FRun;
    FCurrent_Page = 0;
    FAnalyse_Stop = false;
    FReportPath.clear();
    FPage_List = Parse_Page_Text(pages);
    const TKeywordList keywordList = Parse_Keyword_Text(keywords);
    FKeyword_List = keywordList.Keywords;
    FColor_List = keywordList.Colors;
    FYahooEnginesSL = commaList(yahooEngines);
    FBingEnginesSL = commaList(bingEngines);
    FGoogleEnginesSL = commaList(googleEngines);

    FAnalyse_Result = std::make_unique<clAnalyse_Result>();
    // Add_Page runs once for each address after the first, and Add_Keyword once for each keyword
    // after the first on every page. Later steps index Page by FCurrent_Page and keywords by their
    // position.
    for (qsizetype p = 1; p < FPage_List.size(); ++p)
        FAnalyse_Result->Add_Page();
    for (auto &page : FAnalyse_Result->Page)
        for (qsizetype k = 1; k < FKeyword_List.size(); ++k)
            page->Add_Keyword();

    // A refusal ends the run through FormClose, whose queued RunFinished carries FOutcome back to
    // Start_Analyse.
    const QString refusal = Analyse_Input_Refusal(FPage_List, FKeyword_List);
    if (!refusal.isEmpty()) {
        FMessages.ShowInformation(refusal);
        FOutcome = TAnalyseOutcome::Refused;
        FormClose();
        return;
    }
    if (!PrepareWorkingDirectory()) {
        FMessages.ShowStop(strCanNotCreateWorkingDirectory());
        FOutcome = TAnalyseOutcome::NoWorkingDirectory;
        FormClose();
        return;
    }

    FOutcome = TAnalyseOutcome::Finished;
    // From here on, FormClose hands the working directory to the project file.
    FLockWorkingDirectory = true;
    FProgress.InitializeProgressForm(int(FPage_List.size()), kSearchEngineFamilies);
    // The run continues in browser events: the first page's load completes in initialization mode
    // and moves the run to the first address.
    PrepareIEControl();
}

bool TFm_Analyse::PrepareWorkingDirectory()
{
    // Three cases: a directory named in the options, the existing directory of the project file,
    // or a new one from Create_Working_Directory.
    if (!FOptions.WorkingDirectory.isEmpty()) {
        // A folder the user named: clear only what an earlier run wrote there.
        if (!Create_Directory(FOptions.WorkingDirectory))
            return false;
        const QDir dir(Get_Working_Directory());
        DelTree(dir.filePath(kReportFilesFolder));
        for (const QString &name : reportFileNames())
            QFile::remove(dir.filePath(name));
    } else if (!FOptions.ProjectFile.isEmpty() && Find_Project_Working_Directory(FOptions.ProjectFile)) {
        const QDir dir(Get_Working_Directory());
        DelTree(dir.filePath(kReportFilesFolder));
        // In a project's own directory every file except the marker is removed, so no file from an
        // older run can reach the new report.
        for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (file.fileName() != QLatin1String(PROJECT_MARKER_FILE_NAME))
                QFile::remove(file.absoluteFilePath());
    } else if (!Create_Working_Directory()) {
        return false;
    }
    const QString directory = Get_Working_Directory();
    // Fails when no working directory was set or when the report files folder cannot be made.
    return !directory.isEmpty() && QDir(directory).mkpath(kReportFilesFolder);
}

void TFm_Analyse::PrepareIEControl()
{
    // The first load is the guide's welcome page, or about:blank when the page is missing.
    FBrowserDownloadMode = bdmInitialization;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    FHandlingDocument = false;
    const QString welcome = Get_Application_Path() + QStringLiteral("guide/Welcome.html");
    FBrowser->Navigate(QFileInfo::exists(welcome) ? welcome : QStringLiteral("about:blank"));
}

void TFm_Analyse::OnNavigateComplete()
{
    if (FAnalyse_Stop)
        return;
    // Started once per navigation; a poll already running is not restarted. Example: a time-out
    // option of 0 gives a tick every 100 ms.
    if (!FDocumentReadyTimeout.isActive())
        FDocumentReadyTimeout.start(qMax(kShortestReadyTimeoutMs, FOptions.DocumentReadyTimeoutMs));
}

void TFm_Analyse::OnDocumentComplete(bool ok)
{
    // Taken even when the event is then ignored, so the download time ends at the latest
    // completion.
    FDownloaded = FClock.elapsed();
    if (FAnalyse_Stop || FHandlingDocument)
        return;
    if (!ok) {
        // The load is over and failed: nothing more will come, whatever the
        // ready state of what it left (an emptied page, or the part of a
        // document that arrived before the connection broke).
        if (FBrowserDownloadMode == bdmPageDownload && FPageLoadError.isEmpty()) {
            // Only the first error of a page is kept, and an empty browser error becomes a generic
            // text.
            FPageLoadError = FBrowser->LastLoadError();
            if (FPageLoadError.isEmpty())
                FPageLoadError = QStringLiteral("the page could not be loaded");
        }
        HandleDocumentLoaded();
        return;
    }
    const int run = FRun;
    // A successful load counts only once the document is complete, or after a readiness tick has
    // stopped the load; otherwise the poll goes on.
    FBrowser->ReadyState([this, run](const QString &state) {
        if (!Current(run) || FHandlingDocument)
            return;
        if (state == u"complete" || FDocumentLoadTimeout)
            HandleDocumentLoaded();
    });
}

void TFm_Analyse::OnRendererStopped(const QString &reason)
{
    if (FAnalyse_Stop)
        return;
    // The renderer's reason becomes the page's load error unless an earlier one is already kept.
    if (FBrowserDownloadMode == bdmPageDownload && FPageLoadError.isEmpty())
        FPageLoadError = reason;
    // The document was loaded but the renderer went before we read it: its
    // ready state will never be asked successfully again, so go on now.
    if (!FHandlingDocument)
        HandleDocumentLoaded();
}

void TFm_Analyse::OnPageLimit()
{
    if (FAnalyse_Stop || FBrowserDownloadMode != bdmPageDownload)
        return;
    // On the first expiry the limit restarts for kRendererAnswerMs and readiness is asked once; if
    // that answer handles the page, AfterCurrentPageMeasured stops the limit. A second expiry, or
    // a page already being handled, abandons the page. Example: a 30000 ms limit gives up after
    // about 33 seconds.
    if (!FPageLimitGrace && !FHandlingDocument) {
        // A page that is interactive by now is measured as it stands; one
        // that is not (or a renderer that does not answer) is given up.
        FPageLimitGrace = true;
        FPageLimit.start(kRendererAnswerMs);
        OnDocumentReadyTimeout();
        return;
    }
    // Example: a PageLimitMs of 2500 reads "within 2.5 seconds".
    AbandonCurrentPage(QStringLiteral("the page did not load within %1 seconds")
                           .arg(QString::number(FOptions.PageLimitMs / 1000.0)));
}

void TFm_Analyse::AbandonCurrentPage(const QString &reason)
{
    // A fresh browser drops whatever the old one was doing. The page still gets its URL, time and
    // error and is measured as empty, so it stays in the results and the run moves on.
    ++FRun; // every answer still awaited for this page finds nothing to do
    FPageLimit.stop();
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    FPageLoadError = reason;
    FDownloaded = FClock.elapsed();
    CreateBrowser();
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setURL(FPage_List.at(FCurrent_Page));
    page.setDownload_time(Download_Time(FDownloading, FDownloaded));
    page.setLoad_Error(FPageLoadError);
    MeasureCurrentPage(QByteArray()); // an empty page
}

void TFm_Analyse::OnValidationLimit()
{
    if (FAnalyse_Stop || FBrowserDownloadMode != bdmPageValidation)
        return;
    // Handled like an abandoned page: a new run number and a new browser. The page gets the
    // could-not-check verdict and validation moves to the next page.
    ++FRun;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    CreateBrowser();
    FAnalyse_Result->Page[size_t(FCurrent_Page)]->setValidation_Status(strValidation_Could_Not_Check());
    AfterCurrentPageValidated();
}

void TFm_Analyse::OnDocumentReadyTimeout()
{
    if (FAnalyse_Stop || FHandlingDocument)
        return;
    const int run = FRun;
    FBrowser->ReadyState([this, run](const QString &state) {
        if (!Current(run) || FHandlingDocument)
            return;
        if (state != u"interactive" && state != u"complete")
            return; // not even interactive: wait for the next tick
        // The load is stopped, so the page is measured as it stands.
        FDocumentReadyTimeout.stop();
        FBrowser->Stop();
        FDocumentLoadTimeout = true;
        HandleDocumentLoaded();
    });
}

void TFm_Analyse::HandleDocumentLoaded()
{
    // Each step begins with the poll stopped; the step it leads to starts its own waits.
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    if (FAnalyse_Stop)
        return;
    switch (FBrowserDownloadMode) {
    case bdmInitialization:
        InitializeCurrentPageDownload();
        break;
    case bdmPageDownload:
        FinishCurrentPage();
        break;
    case bdmPageValidation:
        FinishCurrentPageValidation();
        break;
    }
}

void TFm_Analyse::InitializeCurrentPageDownload()
{
    FBrowserDownloadMode = bdmPageDownload;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    FPageLoadError.clear();
    FPageLimitGrace = false;
    if (FOptions.PageLimitMs > 0)
        FPageLimit.start(FOptions.PageLimitMs);
    // Document events are blocked while the old body is emptied, so emptying is never taken for
    // this page's load. Navigation to the address follows only in the answer.
    FHandlingDocument = true;
    const int run = FRun;
    FBrowser->EmptyBody([this, run] {
        if (!Current(run))
            return;
        FHandlingDocument = false;
        FBrowser->Navigate(FPage_List.at(FCurrent_Page));
    });
}

void TFm_Analyse::FinishCurrentPage()
{
    FHandlingDocument = true;
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setURL(FPage_List.at(FCurrent_Page));
    page.setDownload_time(Download_Time(FDownloading, FDownloaded));
    page.setLoad_Error(FPageLoadError);

    // The screenshot shows the page as loaded, before measuring changes it.
    const int run = FRun;
    // Example: the third page, index 2, gives Report_Files/Page_T2.JPG in the working directory.
    const QString screenshot = QDir(Get_Working_Directory())
                                   .filePath(kReportFilesFolder + QStringLiteral("/Page_T%1.JPG").arg(FCurrent_Page));
    // The script runs only after the screenshot, whether it succeeded or not. Both answers are
    // dropped once the run number has moved on.
    FBrowser->SaveScreenshotWhenPainted(screenshot, [this, run](bool) {
        if (!Current(run))
            return;
        FBrowser->RunScript(QString::fromUtf8(kPageSnapshotScript), [this, run](const QVariant &answer) {
            if (Current(run))
                MeasureCurrentPage(answer.toString().toUtf8());
        });
    });
}

void TFm_Analyse::MeasureCurrentPage(const QByteArray &snapshotJson)
{
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    const TPageSnapshot snapshot = PageSnapshotFromJson(snapshotJson);
    page.setOutboundLinks(Count_Outbound_Links(snapshot));
    const TPlaceTexts texts = Place_Texts(snapshot, page.URL());
    // Each keyword is analysed once for every tag type from tttNone to tttBodyTop, with the colour
    // at the same index, which Parse_Keyword_Text keeps aligned with the keywords.
    for (qsizetype k = 0; k < FKeyword_List.size(); ++k)
        for (int tag = tttNone; tag <= tttBodyTop; ++tag)
            Analyse_Page_Content(page, texts, FKeyword_List[k], FColor_List[k], TTagType(tag), int(k));
    AfterCurrentPageMeasured();
}

void TFm_Analyse::AfterCurrentPageMeasured()
{
    FPageLimit.stop();
    FProgress.SetDownloadingProgress(FCurrent_Page + 1);
    FHandlingDocument = false;

    // Either the next address, or, after the last one, back to page 0 for the validation pass.
    if (FCurrent_Page + 1 < FPage_List.size()) {
        ++FCurrent_Page;
        InitializeCurrentPageDownload();
        return;
    }
    FCurrent_Page = 0;
    // The lookups start first: without validation the run may end at once.
    if (FStartLookups)
        FStartLookups(*this);
    StartCurrentPageValidation();
}

void TFm_Analyse::StartCurrentPageValidation()
{
    if (!FOptions.Validate) {
        // Without the validator every page keeps the "-" verdict.
        for (auto &page : FAnalyse_Result->Page)
            page->setValidation_Status(QStringLiteral("-"));
        FProgress.SetValidatingProgress(int(FPage_List.size()));
        FinishRun();
        return;
    }
    FBrowserDownloadMode = bdmPageValidation;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    // A limit of 0 or less leaves validation without a time-out.
    if (FOptions.ValidationLimitMs > 0)
        FValidationLimit.start(FOptions.ValidationLimitMs);
    // The validator's load comes back through HandleDocumentLoaded in validation mode.
    InitializeCurrentPageValidation(*FBrowser, FOptions.Validation, FPage_List.at(FCurrent_Page));
}

void TFm_Analyse::FinishCurrentPageValidation()
{
    FHandlingDocument = true;
    const int run = FRun;
    Get_Validation_Satus(*FBrowser, [this, run](const QString &verdict) {
        if (Current(run))
            StoreValidationVerdict(verdict);
    });
}

void TFm_Analyse::StoreValidationVerdict(const QString &verdict)
{
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setValidation_Status(verdict);
    // Only for a local file is the validator's answer saved into the working directory and its
    // address stored on the page.
    if (!IsLocalFile(FPage_List.at(FCurrent_Page))) {
        AfterCurrentPageValidated();
        return;
    }
    const int run = FRun;
    SaveValidationAnswer(*FBrowser, FOptions.Validation, Get_Working_Directory(), FCurrent_Page,
                         [this, run](const QString &validationUrl) {
                             if (!Current(run))
                                 return;
                             FAnalyse_Result->Page[size_t(FCurrent_Page)]->setValidation_URL(validationUrl);
                             AfterCurrentPageValidated();
                         });
}

void TFm_Analyse::AfterCurrentPageValidated()
{
    FValidationLimit.stop();
    FHandlingDocument = false;
    FProgress.SetValidatingProgress(FCurrent_Page + 1);
    if (FCurrent_Page + 1 < FPage_List.size()) {
        ++FCurrent_Page;
        StartCurrentPageValidation();
        return;
    }
    FinishRun();
}

void TFm_Analyse::FinishRun()
{
    FBrowser->Stop();
    FDocumentReadyTimeout.stop();
    FHandlingDocument = true; // no further document events belong to this run
    // While lookups are still out, the run waits here with FAnalyse_Stop still false, so
    // BackgroundLookupDelivered can take it on.
    if (FLookupsDelivered && !FLookupsDelivered()) {
        FWaitingForLookups = true; // BackgroundLookupDelivered() goes on
        return;
    }
    WriteReportAndClose();
}

void TFm_Analyse::BackgroundLookupDelivered()
{
    // Ignored unless FinishRun is waiting, and after a cancel.
    if (!FWaitingForLookups || FAnalyse_Stop)
        return;
    if (FLookupsDelivered && !FLookupsDelivered())
        return;
    FWaitingForLookups = false;
    WriteReportAndClose();
}

void TFm_Analyse::WriteReportAndClose()
{
    if (FReportWriter) {
        try {
            FReportPath = FReportWriter(*FAnalyse_Result);
        } catch (const std::exception &error) {
            // Runs inside the browser's event handlers: report it here
            // rather than let it unwind through the event loop.
            FMessages.ShowStop(QString::fromUtf8(error.what()));
            FOutcome = TAnalyseOutcome::ReportFailed;
            FormClose();
            return;
        }
        FProgress.SetReportProgress(true);
    }
    // Set before the result handler runs, so no browser event can restart a step meanwhile.
    FAnalyse_Stop = true;
    if (FResultHandler)
        FResultHandler(*FAnalyse_Result);
    FormClose();
}

void TFm_Analyse::Cancel_Analyse()
{
    if (FAnalyse_Stop)
        return;
    FAnalyse_Stop = true;
    ++FRun; // late answers of this run find nothing to do
    FOutcome = TAnalyseOutcome::Cancelled;
    FBrowser->Stop();
    FormClose();
}

void TFm_Analyse::FormClose()
{
    FDocumentReadyTimeout.stop();
    FPageLimit.stop();
    FValidationLimit.stop();
    FWaitingForLookups = false;
    FHandlingDocument = false;
    FProgress.CloseProgress();
    FPage_List.clear();
    FKeyword_List.clear();
    // Clean_Mem runs before the result is freed. The guard covers runs that ended before a result
    // existed, and repeated calls.
    if (FAnalyse_Result) {
        FAnalyse_Result->Clean_Mem();
        FAnalyse_Result.reset();
    }
    FColor_List.clear();
    FAnalyse_Stop = true;
    // A run that got a working directory hands it to the project's file.
    if (FLockWorkingDirectory && !FOptions.ProjectFile.isEmpty())
        Lock_Working_Directory(FOptions.ProjectFile);
    FLockWorkingDirectory = false;
    // Told from the event loop, so that a caller never hears of the end of a
    // run from inside the call that started it.
    const TAnalyseOutcome outcome = FOutcome;
    QMetaObject::invokeMethod(this, [this, outcome] { emit RunFinished(outcome); }, Qt::QueuedConnection);
}
