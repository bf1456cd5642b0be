// The real section builders, kept apart from the frame so that programs that
// report pull in every section while the frame's tests can run stand-ins.
#include "engine/report/report_builder.h"

TReportSectionBuilders Report_Section_Builders()
{
    TReportSectionBuilders sections;
    sections.Quality = &Add_Quality_and_Performance;
    sections.KeywordDensity = &Add_Keyword_Density_Analysis;
    sections.DensityCharts = &Add_Keyword_Density_Charts;
    sections.WordCloud = &Add_Word_Cloud_View;
    sections.Spider = &Add_Search_Spider_View;
    sections.Suggestions = &Add_Suggestion_for_improvement;
    sections.Technical = &Add_Technical_Checks;
    return sections;
}
