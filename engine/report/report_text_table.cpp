/*
 * Builds the report's text table from the .inc list, one entry per id in enum order, and looks
 * texts up through a per-thread cache.
 */
#include "engine/report/report_text_table.h"

#include <array>

namespace {

constexpr std::array ReportTexts{
#define PW_REPORT_TEXT(id, english) TNamedText{#id, english},
#include "engine/report/report_text_table.inc"
#undef PW_REPORT_TEXT
};

} // namespace

QString ReportText(TReportText id)
{
    thread_local TNamedTextCache<ReportTexts.size()> cache;
    return cache.Text(ReportTexts, std::size_t(id));
}

std::span<const TNamedText> Report_Text_Table()
{
    return ReportTexts;
}
