/*
 * Claims a project for measurement by checking, inside an update of its project file, whether it
 * is due, and stamping the measure time when it is. Folder projects keep their schedule in the
 * file itself. Listed projects keep it in the monitored-projects list, and the file update only
 * frames the check and tells whether the file exists. Gone, Failed, Claimed and NotDue tell the
 * caller what happened.
 */
#include "monitoring/fleet/measurement_claim.h"

#include "analysis/ini/ini_file.h"
#include "monitoring/date_time.h"
#include "monitoring/fleet/project_monitor_key.h"
#include "monitoring/monitored_projects.h"
#include "monitoring/registry_error.h"

TClaimResult Claim_Folder_Project(const QString &projectFile, const QDateTime &now, QString &error)
{
    bool claimed = false;
    try {
        const bool exists = TIniFile(projectFile).UpdateExisting([&](TIniDocument &document) {
            // The due check and the stamp both work on the same document inside one update.
            claimed = Read_Project_Monitor_Key(document).IsDue(now);
            if (claimed)
                Write_Project_Last_Measured(document, now);
        });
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
    try {
        const bool exists = TIniFile(projectFile).UpdateExisting([&](TIniDocument &) {
            try {
                TMonitoredProjects &list = MonitoredProjects();
                // The list is reloaded before every claim, so it reflects the registry at that
                // moment.
                list.Load();
                // The list works in local time, so now is converted to local time first.
                const TDateTime stamp = DateTimeFromQDateTime(now.toLocalTime());
                const int index = list.IndexOf(projectFile);
                // A project missing from the list counts as not due.
                if (index < 0 || !list.IsDue(index, stamp))
                    return;
                list.UpdateMeasureTime(projectFile, stamp);
                result = TClaimResult::Claimed;
            } catch (const TRegistryError &failure) {
                error = QString::fromStdString(failure.what());
                result = TClaimResult::Failed;
            }
        });
        if (!exists)
            return TClaimResult::Gone;
    } catch (const IniFileError &failure) {
        error = QString::fromStdString(failure.what());
        return TClaimResult::Failed;
    }
    return result;
}
