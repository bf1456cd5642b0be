#include "engine/history/monitoring_cycle.h"

#include <QTimer>

#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"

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
    const TDateTime now = Now_DateTime();
    QStringList passOver = skip;
    for (auto it = FUnstamped.begin(); it != FUnstamped.end();) {
        if (WholeHoursBetween(now, it.value()) >= kHoursUntilDue) {
            it = FUnstamped.erase(it);
            continue;
        }
        passOver.append(it.key());
        ++it;
    }
    const int index = list.FindProjectThatNeedsMeasuring(now, passOver);
    if (index < 0)
        return {};
    const QString project = list.Items[index];
    StartProject(project);
    return project;
}

void TMonitoringCycle::StartProject(const QString &projectFile, bool stampList)
{
    FProject = projectFile;
    FInfo.reset(StartProjectMeasurement(projectFile, FSettings, FDeferStoring));
    // Stamped as the measurement starts: a run that ends early counts as measured.
    FStampError.clear();
    try {
        if (stampList) {
            MonitoredProjects().UpdateMeasureTime(projectFile);
            FUnstamped.remove(projectFile);
        }
    } catch (const TRegistryError &error) {
        FStampError = QString::fromStdString(error.what());
        FUnstamped.insert(projectFile, Now_DateTime());
    }
    connect(FInfo.get(), &TProjectMeasurement::FamilyFinished, this, &TMonitoringCycle::familyFinished);
    if (FInfo->AllFinished()) // nothing to search: the workers ended at once
        QTimer::singleShot(0, this, &TMonitoringCycle::familyFinished);
}

void TMonitoringCycle::familyFinished()
{
    if (!FInfo || !FInfo->AllFinished())
        return;
    // Released later: this runs inside the last worker's completion handler.
    TProjectMeasurement *info = FInfo.release();
    info->disconnect(this);
    emit MeasurementFinished(FProject, *info);
    info->deleteLater();
}
