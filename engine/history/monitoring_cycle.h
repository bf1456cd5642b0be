#pragma once
// One step of rank monitoring, shared by the tray monitor and
// "pagewright-cli monitor --due": the first monitored project that is due is
// measured (its measuring time stamped as the measurement starts), and
// MeasurementFinished follows once all three search families are stored.
#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

#include "base/settings/date_time.h"
#include "engine/history/project_measurement.h"
#include "engine/search/search_settings.h"

class TMonitoringCycle : public QObject {
    Q_OBJECT
public:
    explicit TMonitoringCycle(const TSearchSettings &settings, QObject *parent = nullptr);
    ~TMonitoringCycle() override;

    // Re-reads the monitored list and starts measuring the first project that
    // is due (passing over those in `skip`). Returns its path; empty when none
    // is due or a measurement is still running. Throws TRegistryError when
    // the list cannot be read.
    //
    // A project whose measuring time could not be stamped (the settings
    // cannot be written) still looks due; it is passed over for the day a
    // stamp would have given it, so that it is not searched again and again.
    QString StartNextDue(const QStringList &skip = {});
    // Measures one project now, stamping it if it is on the monitored list
    // (unless the caller has stamped it already).
    void StartProject(const QString &projectFile, bool stampList = true);
    bool Measuring() const { return FInfo != nullptr; }
    // Measurements keep their results for the receiver of MeasurementFinished
    // to store (TProjectMeasurement::DeferStoring).
    void SetDeferStoring(bool defer) { FDeferStoring = defer; }
    // Why stamping the measuring time failed, when it did.
    QString StampError() const { return FStampError; }

signals:
    // `info` holds what was measured and stored; it is released after the signal.
    void MeasurementFinished(const QString &projectFile, const TProjectMeasurement &info);

private:
    void familyFinished();

    TSearchSettings FSettings;
    std::unique_ptr<TProjectMeasurement> FInfo;
    QString FProject;
    QString FStampError;
    bool FDeferStoring = false;
    // Projects whose stamp failed, with the time of the measurement.
    QHash<QString, TDateTime> FUnstamped;
};
