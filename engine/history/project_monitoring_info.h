#pragma once
// One project's position history as the charts show it: read from the
// project file for the Monitoring page and `charts`. A measurement that
// extends it is TProjectMeasurement (project_measurement.h).
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "engine/history/chart_data.h"

struct TProjectData;

// What a project's history is kept for: the non-empty page boxes (the page,
// then the competitors) and keyword boxes, in order.
QStringList Monitored_Pages(const TProjectData &project);
QStringList Monitored_Keywords(const TProjectData &project);

// Why monitoring a project can never give a position: it has no page, its
// page is a file on this computer (no search engine lists one), it has no
// keyword, or it asks no search engine.
enum class TMonitoringObstacle { None, NoPage, LocalPage, NoKeyword, NoEngine };
TMonitoringObstacle Monitoring_Obstacle(const TProjectData &project);
// The obstacle in the command line's words ("the project's page is a local
// file, which no search engine lists"); empty for None.
QString Monitoring_Obstacle_Text(TMonitoringObstacle obstacle);

class TProjectMonitoringInfo {
public:
    // Reads the project and its history; a missing file gives empty lists
    // and no charts.
    explicit TProjectMonitoringInfo(const QString &projectFile);

    QList<TChartData> Charts; // in order of first appearance in the file
    QString FProjectFile;
    QStringList AllowedUrls;     // the page, then the competitors, non-empty ones only
    QStringList AllowedEngines;  // every selected engine domain (Google, Bing, Yahoo)
    QStringList AllowedKeywords; // the non-empty keywords in order

    int ChartCount() const { return int(Charts.size()); }
    QString GetKeyword(int Idx) const { return Charts[Idx].Keyword; }
    QString GetEngine(int Idx) const { return Charts[Idx].Engine; }

    // The chart's data variables ("var d1 = [...];" per page) with the points
    // of the last month before `now`; a failed search is a gap (null), and a
    // page counts as found when its last measurement that did not fail is a
    // position.
    QString GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound) const;
    QString GetChartJsDataVar(int idx, bool &AnyDataFound, QList<bool> &DataFound, const QDateTime &now) const;
    // What the last month before `now` holds besides positions: the days on
    // which a search of the chart failed (ascending), and per page whether
    // any of its searches did not fail.
    struct TChartChecks {
        QList<QDate> FailedDays;
        QList<bool> Checked;
    };
    TChartChecks GetChartChecks(int idx, const QDateTime &now) const;
    // The failed days as script dates ("new Date(2026, 11, 13), ..."), for
    // the chart's marks.
    static QString GetChartJsDays(const QList<QDate> &days);
    // The chart's series list: one entry per page that counts as found.
    QString GetChartJsDataArr(int idx, const QList<bool> &FoundData) const;
    // The chart axis's date format from the system's short date format.
    static QString GetChartJsDateFormat();
    static QString GetChartJsDateFormat(const QString &shortDateFormat);

    // Replaces the measurements of (keyword, engine, url), adding the chart
    // and the line where needed.
    void AddOrSet(const QString &keyword, const QString &engine, const TChartMeasurements &measurements,
                  const QString &url);

private:
    // The line of (keyword, engine, url) read so far, if any.
    TChartUrlData *findLine(const QString &keyword, const QString &engine, const QString &url);
    // Adds the days of a later set of an already read triple that the
    // first set does not have.
    static void mergeLaterSet(TChartUrlData &line, const TChartMeasurements &later);
};
