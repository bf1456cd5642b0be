#pragma once
// One project's position history: read from the project file for the
// Monitoring page, and extended by a measurement (three search workers, one
// per engine family) whose results are appended to the file.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <utility>

#include "monitoring/history/chart_data.h"
#include "monitoring/search/search_engine.h"
#include "monitoring/search/search_settings.h"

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

class TProjectMonitoringInfo : public QObject {
    Q_OBJECT
public:
    // Reads the project and its history; a missing file gives empty lists
    // and no charts.
    explicit TProjectMonitoringInfo(const QString &projectFile, QObject *parent = nullptr);
    // Waits for workers that are still searching.
    ~TProjectMonitoringInfo() override;

    QList<TChartData> Charts; // in order of first appearance in the file
    QString FProjectFile;
    QStringList AllowedUrls;     // the page, then the competitors, non-empty ones only
    QStringList AllowedEngines;  // every selected engine domain (Google, Bing, Yahoo)
    QStringList AllowedKeywords; // the non-empty keywords in order
    QStringList GoogleEnginesSL;
    QStringList BingEnginesSL;
    QStringList YahooEnginesSL;
    bool MonGooglePosFinished = false;
    bool MonBingPosFinished = false;
    bool MonYahooPosFinished = false;

    int ChartCount() const { return int(Charts.size()); }
    QString GetKeyword(int Idx) const { return Charts[Idx].Keyword; }
    QString GetEngine(int Idx) const { return Charts[Idx].Engine; }

    // The chart's data variables ("var d1 = [...];" per page) with the points
    // of the last month before `now`; a page counts as found when its last
    // charted value is a position.
    QString GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound) const;
    QString GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound, const QDateTime &now) const;
    // The chart's series list: one entry per page that counts as found.
    QString GetChartJsDataArr(int idx, const QList<bool> &FoundData) const;
    // The chart axis's date format from the system's short date format.
    static QString GetChartJsDateFormat();
    static QString GetChartJsDateFormat(const QString &shortDateFormat);

    // Replaces the measurements of (keyword, engine, url), adding the chart
    // and the line where needed.
    void AddOrSet(const QString &keyword, const QString &engine, const TChartMeasurements &measurements,
                  const QString &url);

    // The engine domains of a family.
    const QStringList &FamilyEngines(TSearchEngine family) const;
    bool AllFinished() const { return MonGooglePosFinished && MonBingPosFinished && MonYahooPosFinished; }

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
    // The line of (keyword, engine, url) read so far, if any.
    TChartUrlData *findLine(const QString &keyword, const QString &engine, const QString &url);
    // Adds the days of a later set of an already read triple that the
    // first set does not have.
    static void mergeLaterSet(TChartUrlData &line, const TChartMeasurements &later);

    QList<TFamilyResults> FDeferred; // delivered, not stored (DeferStoring)
};

// Starts a measurement of the project: three workers (Google, Yahoo, Bing)
// over its pages, keywords and engine domains, reading two result pages each.
// The caller owns the object and releases it once AllFinished(); each worker
// is released when its results are stored (see DeferStoring).
TProjectMonitoringInfo *StartProjectMonitoring(const QString &projectFile,
                                               const TSearchSettings &settings = TSearchSettings(),
                                               bool deferStoring = false);
