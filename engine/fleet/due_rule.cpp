#include "engine/fleet/due_rule.h"

#include <cstdlib>

#include "base/settings/monitored_projects.h"

bool Is_Measurement_Due(const QDateTime &lastMeasured, const QDateTime &now, TDueRhythm rhythm)
{
    if (!lastMeasured.isValid())
        return true;
    // Whole milliseconds: a list time 24 hours back is 24 hours, never a
    // hair less because of rounding in the stored double.
    const qint64 msecs = std::llabs(lastMeasured.toUTC().msecsTo(now.toUTC()));
    const int hours = rhythm == TDueRhythm::Scheduled ? kScheduledHoursUntilDue : kHoursUntilDue;
    return msecs >= qint64(hours) * 3600 * 1000;
}

QDateTime Listed_Measuring_Time(TDateTime stamp)
{
    if (stamp == 0)
        return QDateTime();
    return QDateTimeFromDateTime(stamp).toUTC();
}

bool Is_Listed_Project_Due(const TMonitoredProjects &list, int index, const QDateTime &now, TDueRhythm rhythm)
{
    const TDateTime stamp = index < list.LastChecked.size() ? list.LastChecked.at(index) : 0;
    return Is_Measurement_Due(Listed_Measuring_Time(stamp), now, rhythm);
}
