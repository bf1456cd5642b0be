#include "engine/fleet/measurement_claim.h"

#include "base/ini/ini_file.h"
#include "base/settings/date_time.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "engine/fleet/due_projects.h"
#include "engine/fleet/due_rule.h"
#include "engine/fleet/project_monitor_key.h"

#include <functional>
#include <utility>

namespace {

// Runs `decide` on the project file while its lock is held; it returns its
// claim and whether the file is to be written. Gone when the file is not
// there, Failed (with the reason in `error`) when it cannot be read or written.
TClaimResult underProjectLock(const QString &projectFile, QString &error,
                              const std::function<std::pair<TClaimResult, bool>(TIniDocument &)> &decide)
{
    // A FIFO or a device under the project's name would block the read for good.
    error = Project_File_Read_Problem(projectFile);
    if (!error.isEmpty())
        return TClaimResult::Failed;
    bool exists = false;
    TClaimResult result = TClaimResult::NotDue;
    try {
        Update_Ini_File(projectFile, [&](TIniDocument &document) {
            exists = true;
            const auto [claim, write] = decide(document);
            result = claim;
            return write;
        }, {.MustExist = true});
    } catch (const IniFileError &failure) {
        error = QString::fromStdString(failure.what());
        return TClaimResult::Failed;
    }
    return exists ? result : TClaimResult::Gone;
}

// Stamps a listed project (only when it is due, if so asked) while its
// file's lock is held; the project file itself is not written.
TClaimResult stampListed(const QString &projectFile, const QDateTime &now, bool onlyWhenDue, TDueRhythm rhythm,
                         QString &error)
{
    return underProjectLock(projectFile, error, [&](TIniDocument &) {
        try {
            TMonitoredProjects &list = MonitoredProjects();
            list.Load();
            const int index = list.IndexOf(projectFile);
            if (index < 0 || (onlyWhenDue && !Is_Listed_Project_Due(list, index, now, rhythm)))
                return std::pair{TClaimResult::NotDue, false};
            list.UpdateMeasureTime(projectFile, DateTimeFromQDateTime(now));
            return std::pair{TClaimResult::Claimed, false};
        } catch (const TRegistryError &failure) {
            error = QString::fromStdString(failure.what());
            return std::pair{TClaimResult::Failed, false};
        }
    });
}

} // namespace

TClaimResult Claim_Folder_Project(const QString &projectFile, const QDateTime &now, QString &error, TDueRhythm rhythm)
{
    // Nothing is written unless the project is claimed.
    return underProjectLock(projectFile, error, [&](TIniDocument &document) {
        if (!Read_Project_Monitor_Key(document).IsDue(now, rhythm))
            return std::pair{TClaimResult::NotDue, false};
        Write_Project_Last_Measured(document, now);
        return std::pair{TClaimResult::Claimed, true};
    });
}

TClaimResult Claim_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error, TDueRhythm rhythm)
{
    return stampListed(projectFile, now, true, rhythm, error);
}

TListedClaim Claim_Next_Listed_Project(const QDateTime &now, const QStringList &passOver)
{
    TListedClaim claim;
    for (const QString &project : Due_Listed_Projects(TProjectShard(), now)) {
        if (passOver.contains(project))
            continue;
        QString error;
        switch (Claim_Listed_Project(project, now, error)) {
        case TClaimResult::Claimed:
            claim.Project = project;
            return claim;
        case TClaimResult::Failed:
            claim.Failures.append({project, error});
            break;
        case TClaimResult::NotDue:
        case TClaimResult::Gone:
            break;
        }
    }
    return claim;
}

TClaimResult Stamp_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error)
{
    return stampListed(projectFile, now, false, TDueRhythm::Continuous, error);
}
