/*
 * Runs project measurements one after another. StartNextDue reloads the monitored-project list and
 * starts the first project that needs measuring and is not in skip. StartProject starts its
 * workers and stamps the list, and familyFinished emits MeasurementFinished once every family is
 * done. FInfo holds the running measurement until then.
 */
#include "monitoring/history/monitoring_cycle.h"

#include <QTimer>

#include "monitoring/monitored_projects.h"
#include "monitoring/registry_error.h"

TMonitoringCycle::TMonitoringCycle(const TSearchSettings &settings, QObject *parent)
    : QObject(parent),
      FSettings(settings)
{
}

TMonitoringCycle::~TMonitoringCycle() = default;

QString TMonitoringCycle::StartNextDue(const QStringList &skip)
{
    if (Measuring())
        return {};
    TMonitoredProjects &list = MonitoredProjects();
    list.Load();
    const int index = list.FindProjectThatNeedsMeasuring(Now_DateTime(), skip);
    if (index < 0)
        return {};
    const QString project = list.Items[index];
    StartProject(project);
    return project;
}

void TMonitoringCycle::StartProject(const QString &projectFile, bool stampList)
{
    FProject = projectFile;
    FInfo.reset(StartProjectMonitoring(projectFile, FSettings, FDeferStoring));
    // Stamped as the measurement starts: a run that ends early counts as measured.
    FStampError.clear();
    try {
        if (stampList)
            MonitoredProjects().UpdateMeasureTime(projectFile);
    } catch (const TRegistryError &error) {
        FStampError = QString::fromStdString(error.what());
    }
    connect(FInfo.get(), &TProjectMonitoringInfo::FamilyFinished, this, &TMonitoringCycle::familyFinished);
    if (FInfo->AllFinished()) // nothing to search: the workers ended at once
        QTimer::singleShot(0, this, &TMonitoringCycle::familyFinished);
}

void TMonitoringCycle::familyFinished()
{
    // Only the call made after the last family gets past this check. FInfo is empty afterwards, so
    // a second call does nothing.
    if (!FInfo || !FInfo->AllFinished())
        return;
    // Released later: this runs inside the last worker's completion handler.
    TProjectMonitoringInfo *info = FInfo.release();
    info->disconnect(this);
    emit MeasurementFinished(FProject, *info);
    info->deleteLater();
}
