#pragma once
// The report's named texts: every label and message the report builder puts
// into a page, by id. The ids and English defaults are listed once, in
// report_text_table.inc; call sites name only the id:
//
//     ReportText(TReportText::strTitleFullReport)
//
// The validation statuses are the analysis texts (analysis_text_table.h).
#include "base/text/named_text.h"

#include <QString>

#include <cstddef>
#include <span>

enum class TReportText : int {
#define PW_REPORT_TEXT(id, english) id,
#include "engine/report/report_text_table.inc"
#undef PW_REPORT_TEXT
};

// The loaded language's text, or the English default.
QString ReportText(TReportText id);

// Every id with its English default, in the order of TReportText.
std::span<const TNamedText> Report_Text_Table();
