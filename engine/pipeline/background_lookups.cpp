/*
 * Starts a run's search position workers and its popularity worker, and fills the run's result
 * model from each as its thread finishes. Start raises a run counter that each completion handler
 * compares with its own, so deliveries from an earlier, cancelled run change nothing. Workers
 * still running at that point move to an abandoned list. Each handler writes the pages' figures,
 * marks its worker as delivered and calls BackgroundLookupDelivered, which leads the analysis to
 * ask AllDelivered whether the report may go on.
 */
#include "engine/pipeline/background_lookups.h"

#include "engine/model/engine_families.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/pipeline/analysis_run.h"
#include "engine/search/search_pos_detection_thread.h"
#include "engine/search/search_workers.h"
#include "engine/model/engine_catalogue.h"
#include "engine/popularity/alexa_thread.h"

#include <algorithm>

TBackgroundLookups::TBackgroundLookups(TBackgroundLookupOptions options, QObject *parent)
    : QObject(parent)
    , FOptions(std::move(options))
{
}

TBackgroundLookups::~TBackgroundLookups()
{
    // Every thread is waited for, abandoned ones included, so no QThread object is destroyed while
    // it still runs.
    for (auto &worker : FPosThreads)
        if (worker)
            worker->wait();
    if (FAlexaThread)
        FAlexaThread->wait();
    for (auto &worker : FAbandoned)
        worker->wait();
}

void TBackgroundLookups::AttachTo(TFm_Analyse &analysis)
{
    // Both closures capture this, so this object has to outlive the analysis' use of them.
    analysis.SetBackgroundLookups([this](TFm_Analyse &run) { Start(run); }, [this] { return AllDelivered(); });
}

bool TBackgroundLookups::AllDelivered() const
{
    return std::all_of(FPosFinished.begin(), FPosFinished.end(), [](bool finished) { return finished; })
           && FAlexaFinished;
}

void TBackgroundLookups::Start(TFm_Analyse &analysis)
{
    // The handlers capture this value; a later Start makes the ones already connected stale.
    ++FRun;
    // Workers of an earlier, cancelled run may still be busy: keep them alive
    // until they end, their results go nowhere.
    for (auto &slot : FPosThreads)
        if (slot)
            FAbandoned.push_back(std::move(slot));
    if (FAlexaThread)
        FAbandoned.push_back(std::move(FAlexaThread));
    FFamiliesFinished = 0;
    // The flags start as true, so AllDelivered holds before any run; here every family and the
    // popularity worker become pending.
    FPosFinished.fill(false);
    FAlexaFinished = false;

    const QString catalogue = FOptions.CataloguePath.isEmpty() ? Engine_Catalogue_Path() : FOptions.CataloguePath;
    const int run = FRun;
    // Without searching, a worker with no engine delivers empty results at once.
    const TEngineSelections engines = FOptions.Search ? analysis.EnginesSL() : TEngineSelections();
    // Every request of the run goes the way its browser's go.
    TSearchSettings search = FOptions.SearchSettings;
    search.Http.Proxy = analysis.Proxy();
    const auto workers = Start_Search_Workers(analysis.Page_List(), analysis.Keyword_List(), engines,
                                              search, catalogue, this,
                                              [this, &analysis, run](TSearchPosDetectionThread *worker) {
                                                  // The analysis is captured by address; the run check
                                                  // and Analyse_Stop keep a stale or stopped run from
                                                  // being written.
                                                  OnSearchPosDetectionTerminated(worker, &analysis, run);
                                              });
    for (size_t family = 0; family < workers.size(); ++family)
        FPosThreads[family].reset(workers[family]);

    TPopularitySettings popularity = FOptions.Popularity;
    if (!FOptions.Rank)
        popularity.Host.clear(); // no host: no request, every page gets 0 and 0
    THttpRequestOptions popularityHttp = HttpProfileOptions(THttpProfile::Popularity);
    popularityHttp.Proxy = analysis.Proxy();
    FAlexaThread = std::make_unique<TAlexaThread>(analysis.Page_List(), popularity, popularityHttp);
    TAlexaThread *alexa = FAlexaThread.get();
    connect(alexa, &QThread::finished, this, [this, alexa, &analysis, run] { OnAlexaTerminated(alexa, &analysis, run); });
    alexa->start();
}

void TBackgroundLookups::OnSearchPosDetectionTerminated(TSearchPosDetectionThread *worker, TFm_Analyse *analysis,
                                                        int run)
{
    // A late delivery of a cancelled run, or one after the result was released, is dropped; its
    // flag stays as it is.
    if (run != FRun || analysis->Analyse_Stop() || !analysis->Analyse_Result())
        return;
    clAnalyse_Result &result = *analysis->Analyse_Result();
    for (size_t u = 0; u < result.Page.size(); ++u) {
        for (size_t k = 0; k < result.Page[u]->Keywords.size(); ++k) {
            clKeyword &keyword = *result.Page[u]->Keywords[k];
            TSearchResultArray &positions = keyword.Pos(worker->SearchEngine);
            positions.clear();
            // Each list in Positions gives one entry per keyword and page: with two lists, keyword
            // 1 of page 0 gets Positions[0][1][0] and then Positions[1][1][0], and an index out of
            // range is skipped.
            for (const QList<TSearchResultArray> &byKeyword : worker->Positions)
                if (qsizetype(k) < byKeyword.size() && qsizetype(u) < byKeyword[qsizetype(k)].size())
                    positions.append(byKeyword[qsizetype(k)][qsizetype(u)]);
        }
    }
    FPosFinished[worker->SearchEngine] = true;
    // Counts families, not pages: the second family to finish sets the progress to 2.
    analysis->Progress().SetSearchPosProgress(++FFamiliesFinished);
    analysis->BackgroundLookupDelivered();
}

void TBackgroundLookups::OnAlexaTerminated(TAlexaThread *worker, TFm_Analyse *analysis, int run)
{
    if (run != FRun || analysis->Analyse_Stop() || !analysis->Analyse_Result())
        return;
    clAnalyse_Result &result = *analysis->Analyse_Result();
    for (size_t u = 0; u < result.Page.size(); ++u) {
        clPage &page = *result.Page[u];
        // A page with no reply is parsed from an empty string.
        const QString reply = qsizetype(u) < worker->ResXMLs.size() ? worker->ResXMLs[qsizetype(u)] : QString();
        const TPopularityFigures figures = ParsePopularityReply(reply);
        page.setAlexaRank(figures.Rank);
        page.setInboundLinks(figures.Backlinks);
    }
    FAlexaFinished = true;
    // The one popularity worker covers every page, so its progress jumps straight to the page
    // count.
    analysis->Progress().SetAlexaProgress(int(result.Page.size()));
    analysis->BackgroundLookupDelivered();
}
