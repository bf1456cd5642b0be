#pragma once
// The site audit as a report page, "Site Audit.html", with its style sheet in
// "Site Audit files/": the summary as charts, one section per issue id with
// its first addresses, and a table of the pages. In the interface language;
// every text from the site is escaped; the page loads nothing from outside
// and runs no script.
#include "engine/crawl/crawl_site.h"

#include <QString>

inline constexpr char SITE_AUDIT_REPORT_FILE[] = "Site Audit.html";
// Rows of one issue's section and of the pages' table (the CSV files hold all).
inline constexpr int Site_Audit_Issue_Rows = 1000;
inline constexpr int Site_Audit_Page_Rows = 100000;

// Writes the report into `folder` (made when missing). False with `error`
// saying why when a file cannot be written.
bool Write_Site_Audit_Report(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &folder,
                             QString &error);
