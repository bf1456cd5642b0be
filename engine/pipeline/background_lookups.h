#pragma once
// The four background lookups of a run: one search position worker per engine
// family and one popularity worker. They start once every page is measured,
// run while the pages are validated, and hand their results to the run's
// result model on the user-interface thread.
#include <QObject>

#include <array>
#include <memory>
#include <vector>

#include "engine/model/search_engine_enum.h"
#include "engine/pipeline/lookup_options.h"

class QThread;
class TAlexaThread;
class TFm_Analyse;
class TSearchPosDetectionThread;

class TBackgroundLookups : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundLookups(TBackgroundLookupOptions options, QObject *parent = nullptr);
    // Waits for workers still running (a cancelled run leaves them alone).
    ~TBackgroundLookups() override;

    // The options of the runs from now on.
    void SetOptions(TBackgroundLookupOptions options) { FOptions = std::move(options); }

    // Installs itself as the run's background lookups.
    void AttachTo(TFm_Analyse &analysis);

    // Starts the workers for the run now going on in `analysis`.
    void Start(TFm_Analyse &analysis);
    bool AllDelivered() const;

private:
    void OnSearchPosDetectionTerminated(TSearchPosDetectionThread *worker, TFm_Analyse *analysis, int run);
    void OnAlexaTerminated(TAlexaThread *worker, TFm_Analyse *analysis, int run);

    TBackgroundLookupOptions FOptions;
    // One search position worker per engine family, indexed by TSearchEngine.
    std::array<std::unique_ptr<TSearchPosDetectionThread>, TSearchEngineCount> FPosThreads;
    std::unique_ptr<TAlexaThread> FAlexaThread;
    // Workers of cancelled runs, kept until they end.
    std::vector<std::unique_ptr<QThread>> FAbandoned;
    std::array<bool, TSearchEngineCount> FPosFinished{true, true, true};
    bool FAlexaFinished = true;
    int FFamiliesFinished = 0;
    int FRun = 0;
};
