#pragma once
// The "Technical checks" block: one row per technical check and one for
// readability, the user's page and the competitors side by side. A failed
// check on the user's page raises a general suggestion with a bulb.
#include "engine/report/report_context.h"
#include "engine/report/section_common.h"

#include <QString>

// One cell: the check image (none when the check does not apply), the
// verdict with its details as a pop-up, and on the user's page the bulb.
TCheckResult Set_Technical_Check(TReportContext &context, TAuditId id, int Index_of_Page);
TCheckResult Set_Readability(TReportContext &context, int Index_of_Page);
// The check's caption in the loaded language ("Descriptive link texts").
QString Technical_Check_Label(TAuditId id);
// The block itself is Add_Technical_Checks (engine/report/report_sections.h).
