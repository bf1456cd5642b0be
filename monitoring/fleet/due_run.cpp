/*
 * Measures due projects one at a time. It lists the candidates from a folder or from the
 * registered list, claims each one so its measure time is stamped, runs a monitoring cycle for it
 * and reports the outcome through the callback. The cycle works asynchronously, so a local event
 * loop waits for its finish signal before the next project starts. A listing error ends the run
 * with its message, while claim failures are reported per project and the run continues.
 */
#include "monitoring/fleet/due_run.h"

#include <QEventLoop>

#include "monitoring/fleet/due_projects.h"
#include "monitoring/fleet/measurement_claim.h"
#include "monitoring/history/monitoring_cycle.h"
#include "monitoring/registry_error.h"

namespace {

void measureClaimed(TMonitoringCycle &cycle, TDueMeasurement &measurement)
{
    // The lambda captures measurement and loop by reference. It fills in positions, errors and a
    // note when the project has no page or no keyword, then ends the loop.
    QEventLoop loop;
    const auto connection = QObject::connect(&cycle, &TMonitoringCycle::MeasurementFinished, &loop,
                                             [&](const QString &, const TProjectMonitoringInfo &info) {
                                                 measurement.Positions = info.Measured;
                                                 measurement.Errors += info.WriteErrors;
                                                 if (info.AllowedUrls.isEmpty())
                                                     measurement.NothingToMeasure = QStringLiteral("the project has no page; nothing was measured");
                                                 else if (info.AllowedKeywords.isEmpty())
                                                     measurement.NothingToMeasure = QStringLiteral("the project has no keyword; nothing was measured");
                                                 loop.quit();
                                             });
    // Already stamped by the claim.
    cycle.StartProject(measurement.Project, false);
    // Returns only after the cycle emits MeasurementFinished.
    loop.exec();
    QObject::disconnect(connection);
}

} // namespace

QString Run_Due_Measurements(const TDueRunOptions &options, const std::function<void(const TDueMeasurement &)> &report)
{
    const bool folder = !options.ProjectsFolder.isEmpty();
    QStringList candidates;
    try {
        candidates = folder ? Due_Folder_Projects(options.ProjectsFolder, options.Shard, QDateTime::currentDateTimeUtc())
                            : Due_Listed_Projects(options.Shard, QDateTime::currentDateTimeUtc());
    } catch (const TRegistryError &error) {
        return QString::fromStdString(error.what());
    }
    // One cycle is reused for all projects of the run.
    TMonitoringCycle cycle(options.Search);
    // One write per project for the results (the claim is the other).
    cycle.SetStoreTogether(true);
    for (const QString &project : candidates) {
        TDueMeasurement measurement;
        measurement.Project = project;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QString error;
        const TClaimResult claim = folder ? Claim_Folder_Project(project, now, error)
                                          : Claim_Listed_Project(project, now, error);
        // Projects that are not due, or whose file is gone, are skipped without a report.
        if (claim == TClaimResult::NotDue || claim == TClaimResult::Gone)
            continue;
        if (claim == TClaimResult::Failed) {
            measurement.Errors.append(error);
            report(measurement);
            continue;
        }
        // The measured time is the same instant the claim was made with.
        measurement.Measured = now;
        measureClaimed(cycle, measurement);
        report(measurement);
    }
    // An empty string means the run got through its list; per-project errors travel in the
    // reports.
    return {};
}
