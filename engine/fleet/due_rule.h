#pragma once
// When a project is due for measuring again: one rule for the per-user
// monitored list and for a project file's own monitoring keys, compared in
// UTC. The list keeps its measuring times as local date-times (days since
// 30 December 1899, base/settings/date_time.h), so they are converted here,
// as they are read; the file's keys are UTC already.
#include <QDateTime>

#include "base/settings/date_time.h"

class TMonitoredProjects;

// A measurement is due this many whole hours after the last one started.
inline constexpr int kHoursUntilDue = 24;

// Due at `now`: never measured (`lastMeasured` invalid), or measured at least
// 24 whole hours before (or after, for a clock that was wrong) `now`.
bool Is_Measurement_Due(const QDateTime &lastMeasured, const QDateTime &now);

// A measuring time of the list as UTC; invalid for 0 (never) and for a
// stored value that is no date-time.
QDateTime Listed_Measuring_Time(TDateTime stamp);

// Whether the project at `index` of the loaded list is due at `now`.
bool Is_Listed_Project_Due(const TMonitoredProjects &list, int index, const QDateTime &now);
