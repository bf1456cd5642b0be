/*
 * Creates one search-position worker thread per engine family and gives each the engine domains
 * selected for that family, plus the parameters read for them from the catalogue. Each worker's
 * finished signal is wired to the caller's callback on the receiver's thread, then the worker is
 * started. The workers are returned in an array indexed by engine.
 */
#include "engine/search/search_workers.h"

#include "engine/search/search_pos_detection_thread.h"
#include "engine/model/engine_catalogue.h"

std::array<TSearchPosDetectionThread *, TSearchEngineCount>
Start_Search_Workers(const QStringList &urls, const QStringList &keywords, const TEngineSelections &engines,
                     const TSearchSettings &settings, const QString &cataloguePath, QObject *receiver,
                     const std::function<void(TSearchPosDetectionThread *)> &finished, QObject *parent)
{
    std::array<TSearchPosDetectionThread *, TSearchEngineCount> workers{};
    for (const TEngineFamily &family : Engine_Families) {
        // `engines` is indexed by the family's engine, the same index the returned array uses.
        const QStringList &selection = engines[family.Engine];
        QStringList params;
        ReadSearchParams(params, QLatin1String(family.IniName), selection, cataloguePath);
        auto *worker = new TSearchPosDetectionThread(urls, keywords, family.Engine, true, selection, params,
                                                     settings, parent);
        // Queued to the receiver's thread: the worker has ended when it runs.
        QObject::connect(worker, &QThread::finished, receiver, [worker, finished] { finished(worker); });
        workers[family.Engine] = worker;
        worker->start();
    }
    return workers;
}
