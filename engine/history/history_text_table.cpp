/*
 * Builds the table of history texts from the .inc list, one entry per id in enum order, and looks
 * texts up through a per-thread cache.
 */
#include "engine/history/history_text_table.h"

#include <array>

namespace {

constexpr std::array HistoryTexts{
#define PW_HISTORY_TEXT(id, english) TNamedText{#id, english},
#include "engine/history/history_text_table.inc"
#undef PW_HISTORY_TEXT
};

} // namespace

QString HistoryText(THistoryText id)
{
    thread_local TNamedTextCache<HistoryTexts.size()> cache;
    return cache.Text(HistoryTexts, std::size_t(id));
}

std::span<const TNamedText> History_Text_Table()
{
    return HistoryTexts;
}
