#pragma once
// The keyword density table's cells and the density chart data. Cells take
// a report tag index, a keyword index and a page index; competitor cells
// show the plain value and never raise anything.
#include "engine/report/report_context.h"
#include "engine/report/section_common.h"

#include <QString>

#include <array>

// A competitor is clearly ahead on weight when its weight times this
// exceeds the user's.
inline constexpr double CompetitiveMargin = 0.75;

// Rows of the table and the charts: the places in display order.
inline constexpr const std::array<TTagType, DENSITY_ROW_COUNT> &Density_Table_Order = Density_Places;

quint32 Get_Word_Count(const TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page);

TCheckResult Set_Word_Count(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page);
TCheckResult Set_Keyword_Count(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page);
TCheckResult Set_Keyword_Weight(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page);
TCheckResult Set_Keyword_Prominence(TReportContext &context, int Index_of_Tag, int Index_of_Keyword,
                                    int Index_of_Page);

// True when a competitor's weight of the keyword in the place is clearly
// ahead of the user's.
bool Competitor_Clearly_Ahead(const TReportContext &context, int Index_of_Tag, int Index_of_Keyword);

// The "keyword_weight_less_than_comp" suggestion text for the place.
QString Weight_Less_Than_Competitor_Text(int Index_of_Tag);

// ---- Density charts ----

bool SectionNeedsChart(const TReportContext &context, int Index_of_Keyword, int Index_of_Tag);
int CountSectionsWithChartNeeded(const TReportContext &context, int Index_of_Keyword);

struct TChartData {
    std::array<QString, 3> Width;   // bar lengths in pixels; empty for a missing page or no scale
    std::array<QString, 3> Percent; // weights as shown, with "%"; empty for a missing page
    QString Color;                  // "green" or "red"
    QString Suggestion;             // text for the chart (not registered)
};
// `GroupScale` above 0 sizes the bars against it (the highest weight charted
// for the keyword, so that bars of different rows compare); otherwise
// against the row's own scale.
TChartData GetChartData(const TReportContext &context, int Index_of_Keyword, int Index_of_Tag,
                        double GroupScale = 0);
// The highest weight of any page in any charted row of the keyword: one
// scale for the keyword's chart group.
double Chart_Group_Scale(const TReportContext &context, int Index_of_Keyword);
