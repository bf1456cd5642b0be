#include "engine/history/monitoring_cycle.h"

#include <QTimer>

TMonitoringCycle::TMonitoringCycle(const TSearchSettings &settings, QObject *parent)
    : QObject(parent),
      FSettings(settings)
{
}

TMonitoringCycle::~TMonitoringCycle() = default;

void TMonitoringCycle::StartProject(const QString &projectFile)
{
    FProject = projectFile;
    FInfo.reset(StartProjectMeasurement(projectFile, FSettings, FDeferStoring));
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
