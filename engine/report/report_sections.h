#pragma once
// The report's sections. Each builds one HTML fragment from its template in
// the Templates folder, reading the run's result through the context and
// raising suggestions into its register. `Number_of_Pages` (and its misspelt
// twin `Nummbers_of_Pages`) is the highest page index: 0 without competitors,
// 1 or 2 with them. An empty Title and Subtitle leave the template's `title`
// and `subtitle` unset.
#include "engine/report/report_context.h"

#include <QString>

// "Report quality.txt".
QString Add_Quality_and_Performance(TReportContext &Context, int Number_of_Pages,
                                    const QString &Title, const QString &Subtitle);
// "Report keywords.txt".
QString Add_Keyword_Density_Analysis(TReportContext &Context, int Number_of_Pages,
                                     const QString &Title, const QString &Subtitle);
// "Report charts.txt"; with SkipIfNoCharts nothing at all when no row of any
// keyword is charted.
QString Add_Keyword_Density_Charts(TReportContext &Context, int Number_of_Pages,
                                   const QString &Title, const QString &Subtitle,
                                   bool SkipIfNoCharts);
// "Report wordcloud.txt".
QString Add_Word_Cloud_View(TReportContext &Context, int Nummbers_of_Pages, const QString &Title,
                            const QString &Subtitle);
// "Report spider.txt".
QString Add_Search_Spider_View(TReportContext &Context, int Nummbers_of_Pages,
                               const QString &Title, const QString &Subtitle);
// "Report suggestions.txt", from the register as it stands.
QString Add_Suggestion_for_improvement(TReportContext &Context, int Nummbers_of_Keywords);

// "Report technical.txt": the technical checks and readability of every page.
QString Add_Technical_Checks(TReportContext &Context, int Number_of_Pages);

// The six builders as one table, so that the frame can be run with other
// builders (tests use stand-ins).
struct TReportSectionBuilders {
    QString (*Quality)(TReportContext &, int, const QString &, const QString &) = nullptr;
    QString (*KeywordDensity)(TReportContext &, int, const QString &, const QString &) = nullptr;
    QString (*DensityCharts)(TReportContext &, int, const QString &, const QString &, bool) = nullptr;
    QString (*WordCloud)(TReportContext &, int, const QString &, const QString &) = nullptr;
    QString (*Spider)(TReportContext &, int, const QString &, const QString &) = nullptr;
    QString (*Suggestions)(TReportContext &, int) = nullptr;
    // Optional: the technical checks after the quality section (none when null).
    QString (*Technical)(TReportContext &, int) = nullptr;
};

// The table of the real builders above.
TReportSectionBuilders Report_Section_Builders();
