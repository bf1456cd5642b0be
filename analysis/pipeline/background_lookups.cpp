/*
 * Runs the lookups that follow page measurement: one search-position worker thread for each of
 * three engine families and one popularity worker. Each worker's finished signal reaches a handler
 * on this object's thread. The handler copies the worker's results into the run's
 * clAnalyse_Result, sets that worker's delivered flag, and calls BackgroundLookupDelivered.
 * AllDelivered is true once all four flags are set. A run counter makes handlers from workers of
 * an earlier run do nothing.
 */
#include "analysis/pipeline/background_lookups.h"

#include "analysis/pipeline/analyse_progress.h"
#include "analysis/pipeline/analyse_window.h"
#include "monitoring/search/search_pos_detection_thread.h"
#include "web/engine_catalogue.h"
#include "web/popularity/alexa_thread.h"

TBackgroundLookups::TBackgroundLookups(TBackgroundLookupOptions options, QObject *parent)
    : QObject(parent)
    , FOptions(std::move(options))
{
}

TBackgroundLookups::~TBackgroundLookups()
{
    // Waits for current and abandoned workers, since a QThread must not be destroyed while it is
    // still running.
    for (QThread *worker : std::initializer_list<QThread *>{FGoogleThread.get(), FYahooThread.get(),
                                                            FBingThread.get(), FAlexaThread.get()})
        if (worker)
            worker->wait();
    for (auto &worker : FAbandoned)
        worker->wait();
}

void TBackgroundLookups::AttachTo(TFm_Analyse &analysis)
{
    analysis.SetBackgroundLookups([this](TFm_Analyse &run) { Start(run); }, [this] { return AllDelivered(); });
}

bool TBackgroundLookups::AllDelivered() const
{
    return FGooglePosFinished && FYahooPosFinished && FBingPosFinished && FAlexaFinished;
}

void TBackgroundLookups::Start(TFm_Analyse &analysis)
{
    // Handlers capture the run number; after this increment, workers of an earlier run fail the
    // run == FRun test.
    ++FRun;
    // Workers of an earlier, cancelled run may still be busy: keep them alive
    // until they end, their results go nowhere.
    for (auto *slot : {&FGoogleThread, &FYahooThread, &FBingThread})
        if (*slot)
            FAbandoned.push_back(std::move(*slot));
    if (FAlexaThread)
        FAbandoned.push_back(std::move(FAlexaThread));
    // Reset before any worker starts, so AllDelivered is false until all four of this run's
    // workers report.
    FFamiliesFinished = 0;
    FGooglePosFinished = FYahooPosFinished = FBingPosFinished = FAlexaFinished = false;

    const QString catalogue = FOptions.CataloguePath.isEmpty() ? Engine_Catalogue_Path() : FOptions.CataloguePath;
    const int run = FRun;
    struct Family {
        TSearchEngine engine;
        const QString section;
        const QStringList &engines;
        std::unique_ptr<TSearchPosDetectionThread> &slot;
    };
    // Each family reads its search parameters from its own catalogue section and fills its own
    // thread slot.
    const Family families[] = {
        {seGoogle, ENGINE_INI_NAMES[0], analysis.GoogleEnginesSL(), FGoogleThread},
        {seYahoo, ENGINE_INI_NAMES[2], analysis.YahooEnginesSL(), FYahooThread},
        {seBing, ENGINE_INI_NAMES[1], analysis.BingEnginesSL(), FBingThread},
    };
    for (const Family &family : families) {
        // Without searching, a worker with no engine delivers empty results at once.
        const QStringList engines = FOptions.Search ? family.engines : QStringList();
        QStringList params;
        ReadSearchParams(params, family.section, engines, catalogue);
        family.slot = std::make_unique<TSearchPosDetectionThread>(analysis.Page_List(), analysis.Keyword_List(),
                                                                  family.engine, true, engines, params,
                                                                  FOptions.SearchSettings);
        TSearchPosDetectionThread *worker = family.slot.get();
        // QThread::finished comes from the worker thread, so this handler is queued to this
        // object's thread and reads the results after the worker has ended.
        connect(worker, &QThread::finished, this, [this, worker, &analysis, run] {
            OnSearchPosDetectionTerminated(worker, &analysis, run);
        });
        worker->start();
    }

    TPopularitySettings popularity = FOptions.Popularity;
    // With rank lookups off, the popularity worker still runs, so FAlexaFinished is set as usual.
    if (!FOptions.Rank)
        popularity.Host.clear(); // no host: no request, every page gets 0 and 0
    FAlexaThread = std::make_unique<TAlexaThread>(analysis.Page_List(), popularity);
    TAlexaThread *alexa = FAlexaThread.get();
    connect(alexa, &QThread::finished, this, [this, alexa, &analysis, run] { OnAlexaTerminated(alexa, &analysis, run); });
    alexa->start();
}

void TBackgroundLookups::OnSearchPosDetectionTerminated(TSearchPosDetectionThread *worker, TFm_Analyse *analysis,
                                                        int run)
{
    // Results of a stale run, a stopped analysis, or a run without a result are dropped, and no
    // flag is set.
    if (run != FRun || analysis->Analyse_Stop() || !analysis->Analyse_Result())
        return;
    clAnalyse_Result &result = *analysis->Analyse_Result();
    // Positions are read as [entry][keyword][page]. For each entry that has a value for keyword k
    // and page u, one result is appended; two such entries give the keyword two results.
    for (size_t u = 0; u < result.Page.size(); ++u) {
        for (size_t k = 0; k < result.Page[u]->Keywords.size(); ++k) {
            clKeyword &keyword = *result.Page[u]->Keywords[k];
            TSearchResultArray &positions = worker->SearchEngine == seGoogle ? keyword.Google_Pos
                : worker->SearchEngine == seYahoo                            ? keyword.Yahoo_Pos
                                                                             : keyword.Bing_Pos;
            positions.clear();
            for (const QList<TSearchResultArray> &byKeyword : worker->Positions)
                if (qsizetype(k) < byKeyword.size() && qsizetype(u) < byKeyword[qsizetype(k)].size())
                    positions.append(byKeyword[qsizetype(k)][qsizetype(u)]);
        }
    }
    (worker->SearchEngine == seGoogle ? FGooglePosFinished
     : worker->SearchEngine == seYahoo ? FYahooPosFinished
                                       : FBingPosFinished) = true;
    // Counts delivered families (1 to 3) for the progress display.
    analysis->Progress().SetSearchPosProgress(++FFamiliesFinished);
    // Called after the flag is set, so AllDelivered already counts this family.
    analysis->BackgroundLookupDelivered();
}

void TBackgroundLookups::OnAlexaTerminated(TAlexaThread *worker, TFm_Analyse *analysis, int run)
{
    if (run != FRun || analysis->Analyse_Stop() || !analysis->Analyse_Result())
        return;
    clAnalyse_Result &result = *analysis->Analyse_Result();
    for (size_t u = 0; u < result.Page.size(); ++u) {
        clPage &page = *result.Page[u];
        // A page without a reply is parsed from an empty string.
        const QString reply = qsizetype(u) < worker->ResXMLs.size() ? worker->ResXMLs[qsizetype(u)] : QString();
        const TPopularityFigures figures = ParsePopularityReply(reply);
        page.setAlexaRank(figures.Rank);
        page.setInboundLinks(figures.Backlinks);
    }
    FAlexaFinished = true;
    // All pages are delivered at once, so progress jumps straight to the page count.
    analysis->Progress().SetAlexaProgress(int(result.Page.size()));
    analysis->BackgroundLookupDelivered();
}
