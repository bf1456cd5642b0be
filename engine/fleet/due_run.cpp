#include "engine/fleet/due_run.h"

#include <QEventLoop>

#include <future>
#include <optional>

#include "engine/fleet/due_projects.h"
#include "engine/fleet/measurement_claim.h"
#include "engine/history/monitoring_cycle.h"
#include "base/settings/registry_error.h"

namespace {

// A measured project whose results are being written.
struct TWriting {
    TDueMeasurement Measurement;
    std::future<TStoredPositions> Stored;
};

// Measures a claimed project (already stamped) and starts writing its
// results on a thread of its own, so that the next project is claimed and
// measured meanwhile.
TWriting measureClaimed(TMonitoringCycle &cycle, TDueMeasurement measurement)
{
    TWriting writing;
    QEventLoop loop;
    const auto connection = QObject::connect(
        &cycle, &TMonitoringCycle::MeasurementFinished, &loop, [&](const QString &, const TProjectMeasurement &info) {
            measurement.NothingToMeasure = info.NothingToMeasure();
            writing.Stored = std::async(std::launch::async, Store_Measured_Positions, info.FProjectFile,
                                        info.AllowedUrls, info.AllowedKeywords, info.DeferredResults(),
                                        QDate::currentDate());
            loop.quit();
        });
    cycle.StartProject(measurement.Project);
    loop.exec();
    QObject::disconnect(connection);
    writing.Measurement = std::move(measurement);
    return writing;
}

void finishWriting(TWriting &writing, const std::function<void(const TDueMeasurement &)> &report)
{
    const TStoredPositions stored = writing.Stored.get();
    writing.Measurement.Positions = stored.Measured;
    if (!stored.WriteError.isEmpty())
        writing.Measurement.Errors.append(stored.WriteError);
    report(writing.Measurement);
}

} // namespace

QString Run_Due_Measurements(const TDueRunOptions &options, const std::function<void(const TDueMeasurement &)> &report)
{
    const bool folder = !options.ProjectsFolder.isEmpty();
    // Runs are started by a schedule, once a day at about the same time.
    constexpr TDueRhythm rhythm = TDueRhythm::Scheduled;
    QStringList candidates;
    QList<TUnreadableProject> unreadable;
    try {
        candidates = folder ? Due_Folder_Projects(options.ProjectsFolder, options.Shard, QDateTime::currentDateTimeUtc(),
                                                  rhythm, &unreadable)
                            : Due_Listed_Projects(options.Shard, QDateTime::currentDateTimeUtc(), rhythm);
    } catch (const TRegistryError &error) {
        return QString::fromStdString(error.what());
    }
    // Each project that cannot be read is reported; the others are measured.
    for (const TUnreadableProject &project : unreadable) {
        TDueMeasurement measurement;
        measurement.Project = project.Project;
        measurement.Errors.append(project.Reason);
        report(measurement);
    }
    TMonitoringCycle cycle(options.Search);
    cycle.SetDeferStoring(true);
    std::optional<TWriting> writing; // the previous project's results
    for (const QString &project : candidates) {
        TDueMeasurement measurement;
        measurement.Project = project;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QString error;
        const TClaimResult claim = folder ? Claim_Folder_Project(project, now, error, rhythm)
                                          : Claim_Listed_Project(project, now, error, rhythm);
        if (claim == TClaimResult::NotDue || claim == TClaimResult::Gone)
            continue;
        if (claim == TClaimResult::Failed) {
            measurement.Errors.append(error);
            if (writing) {
                finishWriting(*writing, report);
                writing.reset();
            }
            report(measurement);
            continue;
        }
        measurement.Measured = now;
        TWriting next = measureClaimed(cycle, std::move(measurement));
        // Reported in order: the one before is done writing by now, or nearly.
        if (writing)
            finishWriting(*writing, report);
        writing = std::move(next);
    }
    if (writing)
        finishWriting(*writing, report);
    return {};
}
