#pragma once
// The Monitoring page: one chart per keyword and engine domain with a line
// per page over the last month, written from the template
// "Templates/monitoring charts.txt" beside a copy of the data folder's chart
// scripts ("Monitoring/").
#include <QDateTime>
#include <QString>

#include <stdexcept>

class TProjectMonitoringInfo;
class TSimpleTemplateEngine;

inline constexpr char MONITORING_FOLDER_NAME[] = "Monitoring";
inline constexpr char MONITORING_PAGE_NAME[] = "Monitoring Charts.html";

class TMonitoringReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The template's variables for a history: "chartcount", "time_format" and,
// per chart n, "data_var|n", "data_arr|n", "failed_days|n" (the days whose
// searches failed, as script dates), "chart_title|n", "chart_hide|n" and
// "chart_label|n" (which pages were not found, and which days could not be
// checked: a failed search is never shown as "not found").
void Set_Monitoring_Variables(TSimpleTemplateEngine &engine, const TProjectMonitoringInfo &info,
                              const QDateTime &now, const QString &timeFormat);

// Writes "Monitoring Charts.html" (UTF-8) and the chart scripts into
// `folder` and returns the page's path. Throws TMonitoringReportError when
// the folder or the page cannot be written or the template fails.
QString Write_Monitoring_Page(const QString &projectFile, const QString &folder);

// The page in the working directory's "Monitoring" folder (the current
// working directory, created when there is none). Throws
// TMonitoringReportError ("Cannot create the working directory" and why) when
// no working directory can be had.
QString GenerateMonitoringReport(const QString &projectFile);
