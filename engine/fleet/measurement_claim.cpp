#include "engine/fleet/measurement_claim.h"

#include "base/ini/ini_file.h"
#include "base/settings/date_time.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "engine/fleet/due_projects.h"
#include "engine/fleet/due_rule.h"
#include "engine/fleet/project_monitor_key.h"

namespace {

// Stamps a listed project (only when it is due, if so asked) while its
// file's lock is held; the project file itself is not written.
TClaimResult stampListed(const QString &projectFile, const QDateTime &now, bool onlyWhenDue, QString &error)
{
    TClaimResult result = TClaimResult::NotDue;
    bool exists = false;
    try {
        Update_Ini_File(projectFile, [&](TIniDocument &) {
            exists = true;
            try {
                TMonitoredProjects &list = MonitoredProjects();
                list.Load();
                const int index = list.IndexOf(projectFile);
                if (index < 0 || (onlyWhenDue && !Is_Listed_Project_Due(list, index, now)))
                    return false;
                list.UpdateMeasureTime(projectFile, DateTimeFromQDateTime(now));
                result = TClaimResult::Claimed;
            } catch (const TRegistryError &failure) {
                error = QString::fromStdString(failure.what());
                result = TClaimResult::Failed;
            }
            return false;
        }, {.MustExist = true});
        if (!exists)
            return TClaimResult::Gone;
    } catch (const IniFileError &failure) {
        error = QString::fromStdString(failure.what());
        return TClaimResult::Failed;
    }
    return result;
}

} // namespace

TClaimResult Claim_Folder_Project(const QString &projectFile, const QDateTime &now, QString &error)
{
    bool exists = false, claimed = false;
    try {
        // Nothing is written unless the project is claimed.
        Update_Ini_File(projectFile, [&](TIniDocument &document) {
            exists = true;
            claimed = Read_Project_Monitor_Key(document).IsDue(now);
            if (claimed)
                Write_Project_Last_Measured(document, now);
            return claimed;
        }, {.MustExist = true});
        if (!exists)
            return TClaimResult::Gone;
    } catch (const IniFileError &failure) {
        error = QString::fromStdString(failure.what());
        return TClaimResult::Failed;
    }
    return claimed ? TClaimResult::Claimed : TClaimResult::NotDue;
}

TClaimResult Claim_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error)
{
    return stampListed(projectFile, now, true, error);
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
    return stampListed(projectFile, now, false, error);
}
