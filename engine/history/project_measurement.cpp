/*
 * Measures a project's search positions and stores them in its history. A TProjectMeasurement
 * loads the pages, keywords and engines to monitor, and StartProjectMeasurement starts the search
 * workers for them. Each worker's end calls OnSearchPosDetectionTerminated, which either stores
 * that family's positions at once under the current date or keeps them for the caller, then marks
 * the family finished and emits FamilyFinished. Store_Measured_Positions turns results into stored
 * numbers and writes a day's positions in one update of the file.
 */
#include "engine/history/project_measurement.h"

#include "base/ini/ini_file.h"
#include "engine/project/project_file.h"
#include "engine/history/history_sets.h"
#include "engine/history/project_monitoring_info.h"
#include "engine/search/search_pos_detection_thread.h"
#include "engine/search/search_workers.h"
#include "engine/model/engine_catalogue.h"

namespace {

std::int32_t storedPosition(const TSearchResult &result)
{
    // An error wins over everything else: -1 for a failed search, 0 when not found, else the
    // overall position.
    return result.Error ? kPositionFailed : !result.Found ? kPositionNotFound : result.OverallPosition();
}

} // namespace

TProjectMeasurement::TProjectMeasurement(const QString &projectFile, QObject *parent)
    : QObject(parent),
      FProjectFile(projectFile)
{
    const TProjectData project = Load_Project_File(projectFile);
    AllowedUrls = Monitored_Pages(project);
    AllowedKeywords = Monitored_Keywords(project);
    // Read_Project gives every family its default when the file names none.
    EnginesSL = project.SelectedEngines;
}

QString TProjectMeasurement::NothingToMeasure() const
{
    // Checked in order and only the first gap is named; an empty result means there is something
    // to measure. Engine lists that are all empty count as no search engine.
    const char *missing = nullptr;
    if (AllowedUrls.isEmpty())
        missing = "page";
    else if (AllowedKeywords.isEmpty())
        missing = "keyword";
    else if (std::all_of(EnginesSL.begin(), EnginesSL.end(), [](const QStringList &engines) { return engines.isEmpty(); }))
        missing = "search engine";
    return missing ? QStringLiteral("the project has no %1; nothing was measured").arg(QLatin1String(missing))
                   : QString();
}

TProjectMeasurement::~TProjectMeasurement()
{
    // A worker still searching is asked to stop and finishes its current
    // request first; what it found is not stored.
    const auto workers = findChildren<TSearchPosDetectionThread *>();
    // The workers are disconnected first, so no further signal from them reaches this object while
    // it is destroyed. All of them are asked to stop before any is waited on, so they wind down
    // together rather than one after another.
    for (TSearchPosDetectionThread *worker : workers) {
        worker->disconnect(this);
        worker->requestInterruption();
    }
    for (TSearchPosDetectionThread *worker : workers)
        worker->wait();
}

TStoredPositions Store_Measured_Positions(const QString &projectFile, const QStringList &urls,
                                          const QStringList &keywords, const QList<TFamilyResults> &families,
                                          const QDate &day)
{
    TStoredPositions stored;
    const QString dateKey = History_Date_Key(day);
    // Calls `visit` with (keyword, engine, page, position) for every position that names one of each.
    auto forEach = [&](const auto &visit) {
        for (const TFamilyResults &family : families) {
            const auto &positions = family.Positions;
            for (qsizetype i = 0; i < positions.size() && i < family.Engines.size(); ++i)
                for (qsizetype j = 0; j < positions[i].size() && j < keywords.size(); ++j)
                    for (qsizetype u = 0; u < positions[i][j].size() && u < urls.size(); ++u)
                        visit(keywords[j], family.Engines[i], urls[u], storedPosition(positions[i][j][u]));
        }
    };
    // Measured is filled before the write, so it lists the positions even when the write fails.
    forEach([&](const QString &keyword, const QString &engine, const QString &url, std::int32_t position) {
        stored.Measured.append({keyword, engine, url, position});
    });
    try {
        // One update of the existing file holds the whole day's write. A failure is kept in
        // WriteError rather than thrown, so the caller still gets Measured.
        TIniFile(projectFile).UpdateExisting([&](TIniDocument &document) {
            THistorySetIndex sets(document);
            forEach([&](const QString &keyword, const QString &engine, const QString &url, std::int32_t position) {
                // Every position is written under the same date key, so a second measurement on
                // the same day overwrites that day's value.
                document.WriteStringAt(sets.Find(keyword, engine, url), dateKey, QString::number(position));
            });
        });
    } catch (const IniFileError &error) {
        stored.WriteError = QString::fromStdString(error.what());
    }
    return stored;
}

void TProjectMeasurement::StorePositions(TSearchEngine family, const QList<QList<TSearchResultArray>> &positions,
                                         const QDate &day)
{
    TStoredPositions stored =
        Store_Measured_Positions(FProjectFile, AllowedUrls, AllowedKeywords, {{FamilyEngines(family), positions}}, day);
    Measured += stored.Measured;
    if (!stored.WriteError.isEmpty())
        WriteErrors.append(stored.WriteError);
}

void TProjectMeasurement::OnSearchPosDetectionTerminated(TSearchPosDetectionThread *worker)
{
    const TSearchEngine family = worker->SearchEngine;
    // Deferred results keep the engines paired with the raw positions for the receiver of
    // MeasurementFinished to store.
    if (DeferStoring)
        FDeferred.append({FamilyEngines(family), worker->Positions});
    else
        StorePositions(family, worker->Positions, QDate::currentDate());
    setFinished(family);
}

void TProjectMeasurement::setFinished(TSearchEngine family)
{
    PosFinished[family] = true;
    emit FamilyFinished(family);
}

TProjectMeasurement *StartProjectMeasurement(const QString &projectFile, const TSearchSettings &settings,
                                             bool deferStoring)
{
    auto *measurement = new TProjectMeasurement(projectFile);
    measurement->DeferStoring = deferStoring;
    // Every family is marked unfinished before any worker starts, since AllFinished reads these
    // flags.
    measurement->PosFinished.fill(false);
    Start_Search_Workers(measurement->AllowedUrls, measurement->AllowedKeywords, measurement->EnginesSL, settings,
                         Engine_Catalogue_Path(), measurement,
                         [measurement](TSearchPosDetectionThread *worker) {
                             measurement->OnSearchPosDetectionTerminated(worker);
                             // The worker is deleted later because this runs from its own
                             // completion.
                             worker->deleteLater();
                         },
                         measurement);
    return measurement;
}
