/*
 * Expands the .inc list into a compile-time array of ids and English defaults, and serves each
 * text through a per-thread cache.
 */
#include "base/text/analysis_text_table.h"

#include <array>

namespace {

constexpr std::array AnalysisTexts{
#define PW_ANALYSIS_TEXT(id, english) TNamedText{#id, english},
#include "base/text/analysis_text_table.inc"
#undef PW_ANALYSIS_TEXT
};

} // namespace

QString AnalysisText(TAnalysisText id)
{
    thread_local TNamedTextCache<AnalysisTexts.size()> cache;
    // The enum and the array come from the same .inc list in the same order, so an enum value is
    // its entry's index.
    return cache.Text(AnalysisTexts, std::size_t(id));
}

std::span<const TNamedText> Analysis_Text_Table()
{
    return AnalysisTexts;
}
