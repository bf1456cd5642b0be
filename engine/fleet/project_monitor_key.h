#pragma once
// Monitoring switched on in the project file itself, for a shared folder of
// projects that machines without a per-user monitored list measure: section
// "Monitoring" with "Enabled" (1 on, 0 off) and "Last Measured" (when the
// last measurement started, ISO 8601 in UTC so that machines in different
// time zones agree). The section goes before the position history, so that
// picking the due projects of a large folder reads only the head of each file.
#include <QDateTime>
#include <QString>

#include "engine/fleet/due_rule.h"

class TIniDocument;

inline constexpr char PROJECT_SECTION_MONITORING[] = "Monitoring";
inline constexpr char PROJECT_KEY_MONITOR_ENABLED[] = "Enabled";
inline constexpr char PROJECT_KEY_LAST_MEASURED[] = "Last Measured";

struct TProjectMonitorKey {
    bool Enabled = false;
    QDateTime LastMeasured; // invalid: never (or unreadable)

    // Due at `now`: switched on, and due by the one rule (due_rule.h).
    bool IsDue(const QDateTime &now, TDueRhythm rhythm = TDueRhythm::Continuous) const;
};

TProjectMonitorKey Read_Project_Monitor_Key(const TIniDocument &document);
// Only the keys of the section, read from the file without parsing the rest
// (a missing or unreadable file is switched off). Only a regular file is
// read, and at most kMaxPeekedProjectBytes of it: a FIFO or a device behind
// the name would block or never end. `problem`, when given, says why a file
// that is there could not be read; it stays empty for a missing file.
inline constexpr qint64 kMaxPeekedProjectBytes = qint64(64) * 1024 * 1024;
TProjectMonitorKey Peek_Project_Monitor_Key(const QString &projectFile, QString *problem = nullptr);
// Why the project file that is there cannot be read as one (no regular file,
// no permission); empty when it can, or when it is not there at all.
QString Project_File_Read_Problem(const QString &projectFile);

// Switches monitoring on or off in the parsed file, adding the section
// before the position history when it is new.
void Write_Project_Monitor_Enabled(TIniDocument &document, bool enabled);
void Write_Project_Last_Measured(TIniDocument &document, const QDateTime &when);

// Switches monitoring on or off in the project file, in one locked write.
// Returns why it failed; empty when done.
QString Set_Project_Monitoring(const QString &projectFile, bool enabled);
