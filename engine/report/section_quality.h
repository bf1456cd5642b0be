#pragma once
// The quality and performance section's checks. Each takes a page index (0
// the user's page, 1 and 2 the competitors) and gives back the check image,
// the displayed value and the suggestion bulb; only checks on the user's page
// raise suggestions. The section itself is Add_Quality_and_Performance
// (engine/report/report_sections.h).
#include "engine/validation/validation_verdict.h"
#include "engine/report/report_context.h"
#include "engine/report/section_common.h"

#include <QString>

// The status marker of a validation that found errors.
inline constexpr const auto &Invalid = strValidation_Errors_Marker;
// Where a site's popularity is shown.
inline constexpr char Rank_Site_Info_Address[] = "http://www.alexa.com/siteinfo/";

TCheckResult Set_Page_Word_Count(TReportContext &context, int Index_of_Page);
TCheckResult Set_Meta_Description_Word_Count(TReportContext &context, int Index_of_Page);
TCheckResult Set_Page_load_Time(TReportContext &context, int Index_of_Page);

struct TValidationCheck : TCheckResult {
    QString Address; // the saved or the service's result page; empty when none applies
    QString Status;  // the status as shown
};
TValidationCheck Set_W3C_Validation_Results(TReportContext &context, int Index_of_Page);

TCheckResult Set_Page_inbound_links(TReportContext &context, int Index_of_Page);
TCheckResult Set_Page_Link_Count(TReportContext &context, int Index_of_Page);
// The popularity rank display: a link with the rank, or "N/A ".
QString Set_Alexa_Rank(const TReportContext &context, int Index_of_Page);
// The display of one search position of the page.
QString Set_Google_Position(const TReportContext &context, int Index_of_Page, const TSearchResult &result);
// Whether keyword `Index_of_Keyword` occurs in place `Index_of_Tag`
// (report tag index) of the page: the image, and on the user's page the bulb.
TCheckResult Set_Keyword_Presence(TReportContext &context, int Index_of_Tag, int Index_of_Keyword,
                                  int Index_of_Page);
