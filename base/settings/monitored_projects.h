#pragma once
// The list of monitored projects and when each was last measured, shared
// by the main program (which adds and removes projects) and the programs
// that measure them (the tray program and "pagewright-cli monitor", which
// stamp the time as they claim a project, engine/fleet/measurement_claim.h),
// kept under "Settings" in the shared store as "monitored<i>" (path) and
// "monitored-time<i>" (8-byte date-time, local time), i = 0, 1, 2, ...
// without gaps.
//
// Every change (add, remove, stamping a time) re-reads the list and writes
// it back while holding a lock shared by both programs, so neither program
// ever writes back a stale copy over the other's change.

#include "base/settings/date_time.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMonitoredProjects {
public:
    // Project file paths in the order they were added.
    QStringList Items;
    // Parallel to Items: when each was last measured; 0 for never.
    QList<TDateTime> LastChecked;

    // What the last Load found amiss (a stored time that is not one), one
    // line each, naming the settings file and the value.
    QStringList Warnings;

    // Replaces the lists with the stored ones, skipping projects whose file
    // is gone. A stored time that is not an 8-byte binary value counts as
    // never measured and is named in Warnings.
    void Load();
    // Writes the lists over the stored ones (under the lock). Throws
    // TRegistryError when the store cannot be written.
    void Save();

    bool IsMonitored(const QString& ProjectPath) const;
    // The position of ProjectPath in Items, or -1.
    int IndexOf(const QString& ProjectPath) const;

    // Reloads, appends the project as never measured unless it is already
    // there, and saves in any case.
    void AddMonitored(const QString& ProjectPath);
    // Reloads, removes the project if present, and saves in any case.
    void RemoveMonitored(const QString& ProjectPath);

    // Reloads and, if the project is listed, stamps it with Now and saves.
    void UpdateMeasureTime(const QString& ProjectPath, TDateTime Now);
};

// The program's one instance, created on first use and freed at exit.
TMonitoredProjects& MonitoredProjects();

// Whether two project paths name the same project. Paths are matched
// without regard to letter case, except that two spellings naming two
// different existing files are different projects (Linux file names are
// case-sensitive).
bool Same_Project_Path(const QString& a, const QString& b);
