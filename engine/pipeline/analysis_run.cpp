#include "engine/pipeline/analysis_run.h"

#include <future>
#include <QDir>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/files/app_paths.h"
#include "base/text/analysis_text_table.h"
#include "base/files/working_directory.h"
#include "base/url/url_functions.h"
#include "engine/metrics/page_metrics.h"
#include "engine/metrics/page_snapshot.h"
#include "engine/pipeline/analyse_input.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/report/report_builder.h"
#include "engine/report/report_context.h"
#include "base/settings/stored_settings.h"
#include "base/text/analysis_text_table.h"
#include "base/url/proxy_setting.h"
#include "engine/validation/checker_request.h"
#include "engine/validation/checker_service.h"
#include "engine/validation/local_checker.h"
#include "engine/validation/local_validation.h"
#include "engine/validation/markup_validation.h"
#include "engine/validation/validation_texts.h"
#include "platform/browser/browser_control.h"

namespace {

constexpr int kSearchEngineFamilies = 3;
// A shorter time-out would poll the renderer without pause.
constexpr int kShortestReadyTimeoutMs = 100;
// How long a renderer gets to answer a small question.
constexpr int kRendererAnswerMs = 3000;

QStringList commaList(const QString &text)
{
    QStringList items;
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    return items;
}

} // namespace

TFm_Analyse::TFm_Analyse(IAnalyseProgress &progress, IAnalyseMessages &messages, QObject *parent)
    : QObject(parent)
    , FProgress(progress)
    , FMessages(messages)
{
    ReadProxySetting();
    FDocumentReadyTimeout.setSingleShot(false);
    connect(&FDocumentReadyTimeout, &QTimer::timeout, this, &TFm_Analyse::OnDocumentReadyTimeout);
    FPageLimit.setSingleShot(true);
    connect(&FPageLimit, &QTimer::timeout, this, &TFm_Analyse::OnPageLimit);
    FLockRetry.setInterval(200);
    connect(&FLockRetry, &QTimer::timeout, this, &TFm_Analyse::OnLockRetry);
    FValidationLimit.setSingleShot(true);
    connect(&FValidationLimit, &QTimer::timeout, this, &TFm_Analyse::OnValidationLimit);
    FClock.start();
    connect(&FAudits, &TPageAuditCollector::Delivered, this, &TFm_Analyse::BackgroundLookupDelivered);
    FReportWriter = [](clAnalyse_Result &result, const QString &folder) {
        return Generate_Report(result, TReportEnvironment::Current(folder), Report_Section_Builders());
    };
}

TFm_Analyse::~TFm_Analyse() = default;

TBrowserControl &TFm_Analyse::Browser()
{
    if (!FBrowser)
        CreateBrowser();
    return *FBrowser;
}

void TFm_Analyse::CreateBrowser()
{
    FBrowser.reset(); // its late answers die with it
    FEndedBrowser.reset();
    FBrowser = std::make_unique<TBrowserControl>(TBrowserStartOptions{FOptions.BrowserProgram, FProxy});
    FBrowserProgram = FOptions.BrowserProgram;
    // The local checker is sent the bytes the browser received.
    FBrowser->SetKeepDocumentBytes(LocalValidation() ? kCheckerMaxPageBytes : 0);
    // The page measured is the page at the address, not one its refresh leads to.
    FBrowser->SetFollowDocumentNavigations(false);
    connect(FBrowser.get(), &TBrowserControl::NavigateComplete, this, &TFm_Analyse::OnNavigateComplete);
    connect(FBrowser.get(), &TBrowserControl::DocumentComplete, this,
            [this](const QUrl &, bool ok) { OnDocumentComplete(ok); });
    connect(FBrowser.get(), &TBrowserControl::RendererStopped, this, &TFm_Analyse::OnRendererStopped);
    connect(FBrowser.get(), &TBrowserControl::StartFailed, this, &TFm_Analyse::OnBrowserStartFailed);
    connect(FBrowser.get(), &TBrowserControl::DownloadBegin, this, [this] {
        FDownloading = FClock.elapsed();
        // A page's time runs from when the browser is asked for it, not
        // while a browser started for the run is still coming up.
        if (FBrowserDownloadMode == bdmPageDownload && !FAnalyse_Stop && FOptions.PageLimitMs > 0)
            FPageLimit.start(FOptions.PageLimitMs);
    });
    connect(FBrowser.get(), &TBrowserControl::DownloadComplete, this, [this] { FDownloaded = FClock.elapsed(); });
}

void TFm_Analyse::ReadProxySetting()
{
    const QString proxy = StoredSettingValue(*FindStoredSetting(QLatin1String(kProxySettingName)));
    if (proxy == FProxy)
        return;
    FProxy = proxy;
    FAudits.SetProxy(FProxy);
    if (FBrowser)
        FBrowser.reset(); // started through the old proxy; the next use starts it anew
}

void TFm_Analyse::Warm_Up(const QString &browserProgram)
{
    if (!FAnalyse_Stop)
        return; // a run is using it
    ReadProxySetting();
    if (!FBrowser || FBrowserProgram != browserProgram) {
        FOptions.BrowserProgram = browserProgram;
        CreateBrowser();
    }
}

void TFm_Analyse::Forget_Last_Run()
{
    if (FAnalyse_Stop && FBrowser)
        FBrowser->ForgetPages();
}

void TFm_Analyse::SetBackgroundLookups(std::function<void(TFm_Analyse &)> start, std::function<bool()> allDelivered)
{
    FStartLookups = std::move(start);
    FLookupsDelivered = std::move(allDelivered);
}

void TFm_Analyse::Begin_Analyse(const TAnalysisRequest &request)
{
    ++FRun;
    FCurrent_Page = 0;
    FAnalyse_Stop = false;
    FReportPath.clear();
    FErrorAnswerStatus = 0;
    FOptions = request.Options;
    FStarted = QDateTime::currentDateTime();
    FSwitchedOff.Validation = !request.Options.Validate;
    FSwitchedOff.Search = !request.Lookups.Search
                          || std::all_of(request.Engines.begin(), request.Engines.end(),
                                         [](const QString &engines) { return engines.trimmed().isEmpty(); });
    FSwitchedOff.Rank = !request.Lookups.Rank || request.Lookups.Popularity.Host.isEmpty();
    FPage_List = Request_Pages(request);
    const TKeywordList keywordList = Request_Keywords(request);
    FKeyword_List = keywordList.Keywords;
    FColor_List = keywordList.Colors;
    for (size_t family = 0; family < request.Engines.size(); ++family)
        FEnginesSL[family] = commaList(request.Engines[family]);

    FAnalyse_Result = std::make_unique<clAnalyse_Result>();
    FAudits.Reset(int(FPage_List.size()));
    FReceived.assign(size_t(FPage_List.size()), {});
    FMessagesShown.clear();
    FWaitingForChecker = false;
    for (qsizetype p = 1; p < FPage_List.size(); ++p)
        FAnalyse_Result->Add_Page();
    for (auto &page : FAnalyse_Result->Page)
        for (qsizetype k = 1; k < FKeyword_List.size(); ++k)
            page->Add_Keyword();

    const QString refusal = Analyse_Input_Refusal(FPage_List, FKeyword_List);
    if (!refusal.isEmpty()) {
        FMessages.ShowInformation(refusal);
        FOutcome = TAnalysisOutcome::Refused;
        FormClose();
        return;
    }
    FOutcome = TAnalysisOutcome::Finished;
    FBrowserServed = false;
    // The checker starts (or is found) while the pages load.
    if (LocalValidation()) {
        FLocalChecker = std::make_unique<TLocalChecker>();
        connect(FLocalChecker.get(), &TLocalChecker::Ready, this, &TFm_Analyse::OnLocalCheckerAnswer);
        connect(FLocalChecker.get(), &TLocalChecker::Failed, this, &TFm_Analyse::OnLocalCheckerAnswer);
        FLocalChecker->Start();
    }
    // The browser starts (unless it was started early or kept from an earlier
    // run) while the working directory is made ready, and every page's probe
    // of its HTTP answer and robots.txt runs beside all that.
    ReadProxySetting();
    if (!FBrowser || FBrowserProgram != FOptions.BrowserProgram)
        CreateBrowser();
    FBrowser->SetKeepDocumentBytes(LocalValidation() ? kCheckerMaxPageBytes : 0);
    for (qsizetype p = 0; p < FPage_List.size(); ++p)
        FAudits.StartPage(int(p), FPage_List.at(p));
    if (PrepareWorkingDirectory())
        ContinueWithWorkingDirectory();
}

bool TFm_Analyse::PrepareWorkingDirectory()
{
    bool found = false;
    if (!FOptions.WorkingDirectory.isEmpty())
        found = Create_Directory(FOptions.WorkingDirectory);
    else if (!FOptions.ProjectFile.isEmpty() && Find_Project_Working_Directory(FOptions.ProjectFile))
        found = true;
    else
        found = Create_Working_Directory();
    if (!found || Get_Working_Directory().isEmpty()) {
        RefuseWorkingDirectory({TAnalysisOutcome::NoWorkingDirectory,
                                strCanNotCreateWorkingDirectory() + u'\n' + Working_Directory_Error()});
        return false;
    }
    // From here on the run holds the folder as its own value; what the
    // process calls its current working directory may change meanwhile.
    const TReportFolder::TLock lock = FFolder.Lock(Get_Working_Directory(), !FOptions.WorkingDirectory.isEmpty());
    if (lock == TReportFolder::TLock::Held)
        return true;
    if (lock == TReportFolder::TLock::Busy && FOptions.WaitForWorkingDirectory)
        FLockRetry.start();
    else
        RefuseWorkingDirectory(FFolder.Refusal(lock));
    return false;
}

void TFm_Analyse::OnLockRetry()
{
    if (FAnalyse_Stop || FFolder.Target().isEmpty()) {
        FLockRetry.stop();
        return;
    }
    const TReportFolder::TLock lock = FFolder.LockAgain();
    if (lock == TReportFolder::TLock::Busy)
        return;
    FLockRetry.stop();
    if (lock == TReportFolder::TLock::Held)
        ContinueWithWorkingDirectory();
    else
        RefuseWorkingDirectory(FFolder.Refusal(lock));
}

void TFm_Analyse::ContinueWithWorkingDirectory()
{
    if (const std::optional<TReportFolderRefusal> refusal = FFolder.OpenStaging()) {
        RefuseWorkingDirectory(*refusal);
        return;
    }
    // Everything of this run goes into the staging folder; the previous
    // report stays whole until the new one is complete.
    FLockWorkingDirectory = true;
    emit FolderReady(FFolder.Target(), FFolder.Staging());
    FProgress.SetSwitchedOffSteps(FSwitchedOff);
    FProgress.InitializeProgressForm(int(FPage_List.size()), kSearchEngineFamilies);
    PrepareIEControl();
}

void TFm_Analyse::RefuseWorkingDirectory(const TReportFolderRefusal &refusal)
{
    FMessages.ShowStop(refusal.Message);
    FOutcome = refusal.Kind;
    FormClose();
}

void TFm_Analyse::PrepareIEControl()
{
    FBrowserDownloadMode = bdmInitialization;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    FHandlingDocument = false;
    // The browser's own empty document is the defined state the first page
    // starts from: no start page is loaded (and waited for) before it.
    InitializeCurrentPageDownload();
}

void TFm_Analyse::OnNavigateComplete()
{
    if (FAnalyse_Stop)
        return;
    if (!FDocumentReadyTimeout.isActive())
        FDocumentReadyTimeout.start(qMax(kShortestReadyTimeoutMs, FOptions.DocumentReadyTimeoutMs));
}

void TFm_Analyse::OnDocumentComplete(bool ok)
{
    FDownloaded = FClock.elapsed();
    if (FAnalyse_Stop || FHandlingDocument)
        return;
    if (!ok) {
        // The load is over and failed: nothing more will come, whatever the
        // ready state of what it left (an emptied page, or the part of a
        // document that arrived before the connection broke).
        if (FBrowserDownloadMode == bdmPageDownload && FPageLoadError.isEmpty()) {
            FPageLoadError = FBrowser->LastLoadError();
            if (FPageLoadError.isEmpty())
                FPageLoadError = QStringLiteral("the page could not be loaded");
        }
        HandleDocumentLoaded();
        return;
    }
    const int run = FRun;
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
    if (FBrowserDownloadMode == bdmPageDownload && FPageLoadError.isEmpty())
        FPageLoadError = reason;
    // The document was loaded but the renderer went before we read it: its
    // ready state will never be asked successfully again, so go on now.
    if (!FHandlingDocument)
        HandleDocumentLoaded();
}

void TFm_Analyse::OnBrowserStartFailed(const QString &reason)
{
    if (FAnalyse_Stop || FBrowserServed)
        return;
    ++FRun; // answers still awaited find nothing to do
    FMessages.ShowStop(AnalysisText(TAnalysisText::strBrowserNotStarted).arg(reason));
    FOutcome = TAnalysisOutcome::Refused;
    FormClose();
}

void TFm_Analyse::OnPageLimit()
{
    if (FAnalyse_Stop || FBrowserDownloadMode != bdmPageDownload)
        return;
    if (!FPageLimitGrace && !FHandlingDocument) {
        // A page that is interactive by now is measured as it stands; one
        // that is not (or a renderer that does not answer) is given up.
        FPageLimitGrace = true;
        FPageLimit.start(kRendererAnswerMs);
        OnDocumentReadyTimeout();
        return;
    }
    AbandonCurrentPage(QStringLiteral("the page did not load within %1 seconds")
                           .arg(QString::number(FOptions.PageLimitMs / 1000.0)));
}

void TFm_Analyse::AbandonCurrentPage(const QString &reason)
{
    ++FRun; // every answer still awaited for this page finds nothing to do
    FPageLimit.stop();
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    FPageLoadError = reason;
    FDownloaded = FClock.elapsed();
    CreateBrowser();
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setURL(FPage_List.at(FCurrent_Page));
    page.setDownload_ms(qMax<qint64>(0, FDownloaded - FDownloading));
    page.setLoad_Error(FPageLoadError);
    MeasureCurrentPage(QByteArray()); // an empty page
}

void TFm_Analyse::OnValidationLimit()
{
    if (FAnalyse_Stop || FBrowserDownloadMode != bdmPageValidation)
        return;
    if (LocalValidation()) {
        FCheckerRequest.reset(); // its late answer finds nothing to do
        PageNotChecked(LocalCheckerProblem(QStringLiteral("it did not answer within %1 seconds")
                                               .arg(QString::number(FOptions.ValidationLimitMs / 1000.0)),
                                           QStringLiteral("see %1; the next analysis starts it anew")
                                               .arg(FLocalChecker->Place().LogFile)));
        return;
    }
    ++FRun;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    CreateBrowser();
    StoreNotChecked(AnalysisText(TAnalysisText::strValidation_No_Answer_In_Time).arg(FOptions.ValidationLimitMs / 1000));
}

void TFm_Analyse::OnDocumentReadyTimeout()
{
    if (FAnalyse_Stop || FHandlingDocument)
        return;
    const int run = FRun;
    auto answered = std::make_shared<bool>(false);
    FBrowser->ReadyState([this, run, answered](const QString &state) {
        *answered = true;
        if (!Current(run) || FHandlingDocument)
            return;
        if (state != u"interactive" && state != u"complete") {
            // A page whose document has begun but never finishes (its server
            // holds the connection open, or the engine parses for minutes)
            // is stopped where it stands and measured as parsed so far. One
            // that has not even begun waits for the next tick.
            if (FBrowserDownloadMode == bdmPageDownload && !FBrowser->NavigationPending())
                StopAndMeasureCurrentPage();
            return;
        }
        FDocumentReadyTimeout.stop();
        FBrowser->Stop();
        FDocumentLoadTimeout = true;
        HandleDocumentLoaded();
    });
    // A renderer too busy to answer (a page the engine takes minutes over)
    // costs its page, not the run: the page ends a few seconds after its
    // time-out as one that could not be loaded.
    if (FBrowserDownloadMode == bdmPageDownload)
        QTimer::singleShot(kRendererAnswerMs, this, [this, run, answered] {
            if (*answered || !Current(run) || FHandlingDocument || FAnalyse_Stop)
                return;
            AbandonCurrentPage(QStringLiteral("the browser engine did not answer within %1 seconds of the page's "
                                              "time-out (the page is too large or too deeply nested to read)")
                                   .arg(kRendererAnswerMs / 1000));
        });
}

void TFm_Analyse::StopAndMeasureCurrentPage()
{
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = true;
    FBrowser->Stop();
    const int run = FRun;
    auto answered = std::make_shared<bool>(false);
    FBrowser->ReadyState([this, run, answered](const QString &) {
        *answered = true;
        if (Current(run) && !FHandlingDocument)
            HandleDocumentLoaded();
    });
    QTimer::singleShot(kRendererAnswerMs, this, [this, run, answered] {
        if (*answered || !Current(run) || FHandlingDocument)
            return;
        AbandonCurrentPage(QStringLiteral("the page did not finish loading within its time-out, and the browser "
                                          "engine did not answer within %1 seconds of stopping it")
                               .arg(kRendererAnswerMs / 1000));
    });
}

void TFm_Analyse::HandleDocumentLoaded()
{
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
        // The local checker is asked without the browser: what it shows now
        // is no answer page.
        if (!LocalValidation())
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
    FPageLimit.stop(); // started when the browser is asked for the page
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
    page.setDownload_ms(qMax<qint64>(0, FDownloaded - FDownloading));
    page.setLoad_Error(FPageLoadError);
    // A long run keeps its checker from ending for idleness before its turn.
    if (FLocalChecker && FLocalChecker->IsReady())
        FLocalChecker->MarkUsed();
    if (FPageLoadError.isEmpty()) {
        TReceivedPage &received = FReceived[size_t(FCurrent_Page)];
        received.Bytes = FBrowser->LastDocumentBytes();
        received.TooLarge = FBrowser->LastDocumentTooLarge();
        for (const auto &header : FBrowser->LastResponseHeaders())
            if (header.first.compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
                received.ContentType = header.second;
    }

    // The screenshot shows the page as loaded, before measuring changes it:
    // the snapshot is asked for the moment the browser has delivered the
    // picture, and the renderer reads the page while the picture is decoded,
    // scaled and saved here.
    const int run = FRun;
    FScreenshotDone = false;
    FSnapshotAsked = false;
    FSnapshotDone = false;
    FSnapshotJson.clear();
    const auto askSnapshot = [this, run] {
        if (!Current(run) || std::exchange(FSnapshotAsked, true))
            return;
        FBrowser->RunScript(QString::fromUtf8(kPageSnapshotScript), [this, run](const QVariant &answer) {
            if (!Current(run))
                return;
            // No answer is no page: said so, rather than measured as an empty one.
            clPage &measured = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
            if (!answer.isValid() && measured.Load_Error().isEmpty())
                measured.setLoad_Error(QStringLiteral("the browser did not hand over the page's content"));
            FSnapshotDone = true;
            FSnapshotJson = answer.toString().toUtf8();
            AfterPageRead(run);
        });
    };
    const QDir pictures(QDir(FFolder.Staging()).filePath(QLatin1String(REPORT_FILES_FOLDER)));
    const QString screenshot = pictures.filePath(Page_Thumbnail_Name(FCurrent_Page));
    const QString picture = pictures.filePath(Page_Picture_Name(FCurrent_Page));
    FBrowser->SaveScreenshotWhenPainted(
        screenshot,
        [this, run, askSnapshot, picture](bool saved) {
            if (!Current(run))
                return;
            // The sharp picture the report shows, beside the small thumbnail:
            // written on another thread while the page is measured.
            if (saved)
                FPictureWrites.push_back(std::async(std::launch::async, [rendering = FBrowser->Render(), picture] {
                    return Save_Scaled_Jpeg(rendering, picture, QSize(PAGE_PICTURE_WIDTH, PAGE_PICTURE_HEIGHT), 85);
                }));
            FScreenshotDone = true;
            askSnapshot(); // no picture came: the page is read all the same
            AfterPageRead(run);
        },
        askSnapshot);
}

void TFm_Analyse::AfterPageRead(int run)
{
    if (!Current(run) || !FScreenshotDone || !FSnapshotDone)
        return;
    const QByteArray snapshot = std::exchange(FSnapshotJson, QByteArray());
    MeasureCurrentPage(snapshot);
}

void TFm_Analyse::MeasureCurrentPage(const QByteArray &snapshotJson)
{
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    FBrowserServed = FBrowserServed || page.Load_Error().isEmpty();
    const TPageSnapshot snapshot = PageSnapshotFromJson(snapshotJson);
    FAudits.SetSnapshot(FCurrent_Page, snapshot.Audit);
    page.setOutboundLinks(Count_Outbound_Links(snapshot));
    const TPlaceTexts texts = Place_Texts(snapshot, page.URL());
    for (qsizetype k = 0; k < FKeyword_List.size(); ++k)
        for (int tag = tttNone; tag <= tttBodyTop; ++tag)
            Analyse_Page_Content(page, texts, FKeyword_List[k], FColor_List[k], TTagType(tag), int(k));
    page.wsTitle_Written = Written_Place_Text(snapshot, tttTitle);
    AfterCurrentPageMeasured();
}

void TFm_Analyse::AfterCurrentPageMeasured()
{
    FPageLimit.stop();
    FProgress.SetDownloadingProgress(FCurrent_Page + 1);
    FHandlingDocument = false;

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
            page->setValidation_Result({TValidationResult::NoAnswer});
        FProgress.SetValidatingProgress(int(FPage_List.size()));
        FinishRun();
        return;
    }
    FBrowserDownloadMode = bdmPageValidation;
    FDocumentReadyTimeout.stop();
    FDocumentLoadTimeout = false;
    if (LocalValidation()) {
        StartLocalPageValidation();
        return;
    }
    if (FOptions.ValidationLimitMs > 0)
        FValidationLimit.start(FOptions.ValidationLimitMs);
    InitializeCurrentPageValidation(*FBrowser, FOptions.Validation, FPage_List.at(FCurrent_Page));
}

void TFm_Analyse::StartLocalPageValidation()
{
    if (!FLocalChecker->IsReady() && !FLocalChecker->HasFailed()) {
        FWaitingForChecker = true; // OnLocalCheckerAnswer goes on
        return;
    }
    FWaitingForChecker = false;
    if (FLocalChecker->HasFailed()) {
        PageNotChecked(FLocalChecker->Problem());
        return;
    }
    const TReceivedPage &received = FReceived[size_t(FCurrent_Page)];
    const TCheckerPost post = LocalCheckerPost(FPage_List.at(FCurrent_Page), received.Bytes, received.ContentType,
                                               received.TooLarge, kCheckerMaxPageBytes);
    if (!post.Problem.isEmpty()) {
        PageNotChecked(QStringLiteral("%1 was not checked for markup errors: %2.")
                           .arg(FPage_List.at(FCurrent_Page), post.Problem));
        return;
    }
    if (!FLocalChecker->MarkUsed()) {
        PageNotChecked(LocalCheckerProblem(QStringLiteral("it stopped during the analysis"),
                                           QStringLiteral("see %1; the next analysis starts it anew")
                                               .arg(FLocalChecker->Place().LogFile)));
        return;
    }
    if (FOptions.ValidationLimitMs > 0)
        FValidationLimit.start(FOptions.ValidationLimitMs);
    // Straight to the checker and back: the browser is not needed to read a
    // page made for reading.
    FCheckerRequest = std::make_unique<TCheckerRequest>();
    connect(FCheckerRequest.get(), &TCheckerRequest::Finished, this, &TFm_Analyse::FinishLocalPageValidation);
    FCheckerRequest->Start(FLocalChecker->Port(), post.Body, post.ContentType);
}

void TFm_Analyse::FinishLocalPageValidation()
{
    // Called from the request's own signal: it goes once that is over.
    TCheckerRequest *request = FCheckerRequest.release();
    if (!request)
        return;
    request->deleteLater();
    if (FAnalyse_Stop)
        return;
    if (!request->Error().isEmpty()) {
        PageNotChecked(LocalCheckerProblem(QStringLiteral("it did not answer (%1)").arg(request->Error()),
                                           QStringLiteral("see %1; the next analysis starts it anew")
                                               .arg(FLocalChecker->Place().LogFile)));
        return;
    }
    const QString answer = QString::fromUtf8(request->Answer().Body);
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setValidation_Result(TValidationVerdict::FromFindings(FLocalChecker->CheckAddress(),
                                                               LocalAnswerFindings(answer)).Result());
    // Every page's answer is kept: the checker's address is gone with it.
    page.setValidation_URL(SaveLocalValidationAnswer(answer, FFolder.Staging(), FCurrent_Page,
                                                     FLocalChecker->Place().StyleSheet));
    AfterCurrentPageValidated();
}

void TFm_Analyse::OnLocalCheckerAnswer()
{
    if (FWaitingForChecker && !FAnalyse_Stop)
        StartLocalPageValidation();
}

void TFm_Analyse::PageNotChecked(const QString &message)
{
    FAnalyse_Result->Page[size_t(FCurrent_Page)]->setValidation_Result({TValidationResult::NotChecked});
    if (!FMessagesShown.contains(message)) {
        FMessagesShown.append(message);
        FMessages.ShowInformation(message);
    }
    AfterCurrentPageValidated();
}

void TFm_Analyse::FinishCurrentPageValidation()
{
    // A validator that could not be had has not checked the page: that is
    // not "Page not found", whatever the browser shows in its place.
    if (FBrowser->LastLoadFailed()) {
        const QString why = FBrowser->LastLoadError().isEmpty() ? QStringLiteral("no answer") : FBrowser->LastLoadError();
        StoreNotChecked(AnalysisText(TAnalysisText::strValidation_Unreachable).arg(why));
        return;
    }
    if (FBrowser->LastHttpStatus() >= 400) {
        StoreNotChecked(AnalysisText(TAnalysisText::strValidation_Answered_Error).arg(FBrowser->LastHttpStatus()));
        return;
    }
    FHandlingDocument = true;
    const int run = FRun;
    Get_Validation_Satus(*FBrowser, [this, run](const TValidationVerdict &verdict) {
        if (Current(run))
            StoreValidationVerdict(verdict);
    });
}

void TFm_Analyse::StoreNotChecked(const QString &cause)
{
    TValidationResult result{TValidationResult::NotChecked};
    result.Cause = cause;
    FAnalyse_Result->Page[size_t(FCurrent_Page)]->setValidation_Result(result);
    AfterCurrentPageValidated();
}

void TFm_Analyse::StoreValidationVerdict(const TValidationVerdict &verdict)
{
    clPage &page = *FAnalyse_Result->Page[size_t(FCurrent_Page)];
    page.setValidation_Result(verdict.Result());
    if (!IsLocalFile(FPage_List.at(FCurrent_Page))) {
        AfterCurrentPageValidated();
        return;
    }
    const int run = FRun;
    SaveValidationAnswer(*FBrowser, FOptions.Validation, FFolder.Staging(), FCurrent_Page,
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
    FAnalyse_Result->Browser = FBrowser->BrowserVersion();
    FAnalyse_Result->Analysed = FStarted;
    FAnalyse_Result->Validated = !FSwitchedOff.Validation;
    FAnalyse_Result->Searched = !FSwitchedOff.Search;
    FAnalyse_Result->Ranked = !FSwitchedOff.Rank;
    FAnalyse_Result->EnginesSearched.clear();
    if (!FSwitchedOff.Search)
        for (TSearchEngine family : Engine_Display_Order)
            FAnalyse_Result->EnginesSearched += FEnginesSL[family];
    FBrowser->Stop();
    if (FReleaseBrowser) {
        // Nothing of this run needs the browser any more.
        FBrowser->disconnect(this);
        FBrowser->Kill();
        FEndedBrowser = std::move(FBrowser);
    }
    FDocumentReadyTimeout.stop();
    FHandlingDocument = true; // no further document events belong to this run
    if ((FLookupsDelivered && !FLookupsDelivered()) || !FAudits.AllDelivered()) {
        FWaitingForLookups = true; // BackgroundLookupDelivered() goes on
        return;
    }
    WriteReportAndClose();
}

void TFm_Analyse::BackgroundLookupDelivered()
{
    if (!FWaitingForLookups || FAnalyse_Stop)
        return;
    if ((FLookupsDelivered && !FLookupsDelivered()) || !FAudits.AllDelivered())
        return;
    FWaitingForLookups = false;
    WriteReportAndClose();
}

void TFm_Analyse::WaitForPictures()
{
    for (std::future<bool> &write : FPictureWrites)
        write.wait();
    FPictureWrites.clear();
}

void TFm_Analyse::WriteReportAndClose()
{
    WaitForPictures(); // the pictures are in the folder the report commits
    FAudits.StoreInto(*FAnalyse_Result);
    if (!FAnalyse_Result->Page.empty() && FAnalyse_Result->Page.front()->Is_Error_Answer())
        FErrorAnswerStatus = FAnalyse_Result->Page.front()->Http_Status();
    if (FReportWriter) {
        try {
            FReportPath = FReportWriter(*FAnalyse_Result, FFolder.Staging());
        } catch (const std::exception &error) {
            // Runs inside the browser's event handlers: report it here
            // rather than let it unwind through the event loop.
            FMessages.ShowStop(QString::fromUtf8(error.what()));
            FOutcome = TAnalysisOutcome::ReportFailed;
            FormClose();
            return;
        }
        QString error;
        const QString staged = With_Trailing_Slash(FFolder.Staging());
        if (!FFolder.Commit(error)) {
            FMessages.ShowStop(error);
            FOutcome = TAnalysisOutcome::ReportFailed;
            FormClose();
            return;
        }
        if (FReportPath.startsWith(staged))
            FReportPath = With_Trailing_Slash(FFolder.Target()) + FReportPath.mid(staged.size());
        FProgress.SetReportProgress(true);
    }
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
    FOutcome = TAnalysisOutcome::Cancelled;
    if (FBrowser)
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
    if (FAnalyse_Result) {
        FAnalyse_Result->Clean_Mem();
        FAnalyse_Result.reset();
    }
    FColor_List.clear();
    FAudits.Reset(0); // probes still under way stop here
    FCheckerRequest.reset();
    FLocalChecker.reset();
    FWaitingForChecker = false;
    FReceived.clear();
    FAnalyse_Stop = true;
    TAnalysisOutcome outcome;
    outcome.Kind = FOutcome;
    if (FLockWorkingDirectory) {
        outcome.WorkingDirectory = FFolder.Target();
        if (FOutcome == TAnalysisOutcome::Finished)
            outcome.ReportPath = FReportPath;
    }
    if (FOutcome == TAnalysisOutcome::Finished)
        outcome.ErrorAnswerStatus = FErrorAnswerStatus;
    FLockRetry.stop();
    WaitForPictures(); // nothing writes into the folder once it is let go
    FFolder.Release();
    // A run that got a working directory hands it to the project's file.
    if (FLockWorkingDirectory && !FOptions.ProjectFile.isEmpty())
        Lock_Working_Directory(FOptions.ProjectFile);
    FLockWorkingDirectory = false;
    // Told from the event loop, so that a caller never hears of the end of a
    // run from inside the call that started it.
    QMetaObject::invokeMethod(this, [this, outcome] { emit RunFinished(outcome); }, Qt::QueuedConnection);
}
