#pragma once
// A measurement of one project's positions: one search worker per engine
// family over the project's pages, keywords and engine domains, whose results
// are appended to the project's history in the file.
#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/model/engine_families.h"
#include "engine/model/result_model.h"
#include "engine/history/chart_data.h"
#include "engine/search/search_engine.h"
#include "engine/search/search_settings.h"

class TSearchPosDetectionThread;

// One position a measurement stored.
struct TMeasuredPosition {
    QString Keyword;
    QString Engine;
    QString Url;
    std::int32_t Position; // as stored: the position, 0 not found, -1 failed
};

// What one family's worker delivered, with the engine domains it searched.
struct TFamilyResults {
    QStringList Engines;
    QList<QList<TSearchResultArray>> Positions; // by engine domain, then keyword, then page
};

// What storing delivered positions gave: every position (stored, or meant
// to be when the file was gone or could not be written) and why the write
// failed, if it did.
struct TStoredPositions {
    QList<TMeasuredPosition> Measured;
    QString WriteError;
};

// Appends the positions to the project's history as `day`'s, every family in
// one locked write (nothing is written when the file is gone). Works on its
// arguments only, so it may run on any thread.
TStoredPositions Store_Measured_Positions(const QString &projectFile, const QStringList &urls,
                                          const QStringList &keywords, const QList<TFamilyResults> &families,
                                          const QDate &day);

class TProjectMeasurement : public QObject {
    Q_OBJECT
public:
    // Reads what the project measures; a missing file gives empty lists.
    explicit TProjectMeasurement(const QString &projectFile, QObject *parent = nullptr);
    // Waits for workers that are still searching.
    ~TProjectMeasurement() override;

    QString FProjectFile;
    QStringList AllowedUrls;     // the page, then the competitors, non-empty ones only
    QStringList AllowedKeywords; // the non-empty keywords in order
    TEngineSelections EnginesSL; // indexed by TSearchEngine
    // Whether each family's worker has delivered, indexed by TSearchEngine.
    std::array<bool, TSearchEngineCount> PosFinished{};

    // The engine domains of a family.
    const QStringList &FamilyEngines(TSearchEngine family) const { return EnginesSL[family]; }
    // Why the project cannot be measured ("the project has no page; nothing
    // was measured"): no page, no keyword or no search engine; empty when it can.
    QString NothingToMeasure() const;
    bool AllFinished() const
    {
        return std::all_of(PosFinished.begin(), PosFinished.end(), [](bool finished) { return finished; });
    }

    // Completion of a family's worker: its positions are appended to the
    // project file as today's, in one locked write (nothing is written when
    // the file is gone), and the family's finished flag is set. Why the
    // write failed is kept in WriteErrors.
    void OnSearchPosDetectionTerminated(TSearchPosDetectionThread *worker);
    // The same for positions delivered some other way, dated `day`.
    void StorePositions(TSearchEngine family, const QList<QList<TSearchResultArray>> &positions, const QDate &day);

    // Keep the families' positions instead of storing each as it arrives;
    // the owner reads them from DeferredResults() once AllFinished() and
    // stores them in one write (Store_Measured_Positions), so that a batch
    // measuring many projects can write one while it measures the next.
    // Set before the workers can finish.
    bool DeferStoring = false;
    const QList<TFamilyResults> &DeferredResults() const { return FDeferred; }

    QStringList WriteErrors;
    // Every position the measurement stored (or would have, when the file
    // was gone), family by family.
    QList<TMeasuredPosition> Measured;

signals:
    // After a family's results were handled; AllFinished() tells whether it was the last.
    void FamilyFinished(TSearchEngine family);

private:
    void setFinished(TSearchEngine family);

    QList<TFamilyResults> FDeferred; // delivered, not stored (DeferStoring)
};

// Starts a measurement of the project: three workers (Google, Yahoo, Bing)
// over its pages, keywords and engine domains, reading two result pages each.
// The caller owns the object and releases it once AllFinished(); each worker
// is released when its results are stored (see DeferStoring).
TProjectMeasurement *StartProjectMeasurement(const QString &projectFile,
                                             const TSearchSettings &settings = TSearchSettings(),
                                             bool deferStoring = false);
