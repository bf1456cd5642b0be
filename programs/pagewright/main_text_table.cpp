/*
 * Builds the table of named main-window texts from the .inc list, in enum order, and looks texts
 * up through a per-thread cache indexed by the enum value.
 */
#include "programs/pagewright/main_text_table.h"

#include <array>

namespace {

constexpr std::array MainTexts{
#define PW_MAIN_TEXT(id, english) TNamedText{#id, english},
#include "programs/pagewright/main_text_table.inc"
#undef PW_MAIN_TEXT
};

} // namespace

QString MainText(TMainText id)
{
    thread_local TNamedTextCache<MainTexts.size()> cache;
    return cache.Text(MainTexts, std::size_t(id));
}

std::span<const TNamedText> Main_Text_Table()
{
    return MainTexts;
}
