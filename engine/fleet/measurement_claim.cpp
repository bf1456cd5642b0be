#include "engine/fleet/measurement_claim.h"

#include "base/ini/ini_file.h"
#include "base/settings/date_time.h"
#include "engine/fleet/project_monitor_key.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"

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
    TClaimResult result = TClaimResult::NotDue;
    bool exists = false;
    try {
        // The project's lock is held while the list is checked and stamped;
        // the project file itself is not written.
        Update_Ini_File(projectFile, [&](TIniDocument &) {
            exists = true;
            try {
                TMonitoredProjects &list = MonitoredProjects();
                list.Load();
                const TDateTime stamp = DateTimeFromQDateTime(now.toLocalTime());
                const int index = list.IndexOf(projectFile);
                if (index < 0 || !list.IsDue(index, stamp))
                    return false;
                list.UpdateMeasureTime(projectFile, stamp);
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
