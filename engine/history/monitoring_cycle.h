#pragma once
// One step of rank monitoring, shared by the tray monitor and
// "pagewright-cli monitor": a project is measured, and MeasurementFinished
// follows once all three search families are done. Which project, and its
// measuring time, is decided beforehand (engine/fleet/measurement_claim.h).
#include <QObject>
#include <QString>

#include <memory>

#include "engine/history/project_measurement.h"
#include "engine/search/search_settings.h"

class TMonitoringCycle : public QObject {
    Q_OBJECT
public:
    explicit TMonitoringCycle(const TSearchSettings &settings, QObject *parent = nullptr);
    ~TMonitoringCycle() override;

    // Starts measuring the project.
    void StartProject(const QString &projectFile);
    bool Measuring() const { return FInfo != nullptr; }
    // Measurements keep their results for the receiver of MeasurementFinished
    // to store (TProjectMeasurement::DeferStoring).
    void SetDeferStoring(bool defer) { FDeferStoring = defer; }

signals:
    // `info` holds what was measured and stored; it is released after the signal.
    void MeasurementFinished(const QString &projectFile, const TProjectMeasurement &info);

private:
    void familyFinished();

    TSearchSettings FSettings;
    std::unique_ptr<TProjectMeasurement> FInfo;
    QString FProject;
    bool FDeferStoring = false;
};
