#pragma once
// One worker's share of a monitoring round: the due projects of its shard,
// from a folder of projects or the per-user list, each claimed under its
// lock and then measured, one after another (the searches of one project
// run in parallel, one worker per engine family).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "engine/fleet/project_shard.h"
#include "engine/history/project_measurement.h"
#include "engine/search/search_settings.h"

struct TDueRunOptions {
    QString ProjectsFolder; // empty: the per-user monitored list
    TProjectShard Shard;
    TSearchSettings Search;
};

// What happened to one claimed project.
struct TDueMeasurement {
    QString Project;
    QDateTime Measured; // when its measurement started (the stamp); invalid when it never started
    QList<TMeasuredPosition> Positions;
    QStringList Errors; // why something was not stored, or why it was not measured
    QString NothingToMeasure; // set when the project has no page or no keyword
};

// Measures the due projects of the shard, reporting each as it is done.
// Needs a QCoreApplication: the search workers report through the event
// loop. Returns why the projects could not be picked (the per-user list
// unreadable); empty otherwise.
QString Run_Due_Measurements(const TDueRunOptions &options, const std::function<void(const TDueMeasurement &)> &report);
