#pragma once
// When a project is due for measuring again: one rule for the per-user
// monitored list and for a project file's own monitoring keys, compared in
// UTC. The list keeps its measuring times as local date-times (days since
// 30 December 1899, base/settings/date_time.h), so they are converted here,
// as they are read; the file's keys are UTC already.
#include <QDateTime>

#include "base/settings/date_time.h"

class TMonitoredProjects;

// Who asks. The tray monitor looks every few minutes, so a project is due a
// whole day after its last measurement. A scheduled run ("monitor --due"
// from a daily timer, CronJob or scrontab) starts at about the same time each
// day, a few seconds earlier or later: a project measured by yesterday's run
// is due in today's.
enum class TDueRhythm { Continuous, Scheduled };

// A measurement is due this many whole hours after the last one started.
inline constexpr int kHoursUntilDue = 24;
inline constexpr int kScheduledHoursUntilDue = 20;

// Due at `now`: never measured (`lastMeasured` invalid), or measured at least
// 24 whole hours (20 for a scheduled run) before (or after, for a clock that
// was wrong) `now`.
bool Is_Measurement_Due(const QDateTime &lastMeasured, const QDateTime &now,
                        TDueRhythm rhythm = TDueRhythm::Continuous);

// A measuring time of the list as UTC; invalid for 0 (never) and for a
// stored value that is no date-time.
QDateTime Listed_Measuring_Time(TDateTime stamp);

// Whether the project at `index` of the loaded list is due at `now`.
bool Is_Listed_Project_Due(const TMonitoredProjects &list, int index, const QDateTime &now,
                           TDueRhythm rhythm = TDueRhythm::Continuous);
