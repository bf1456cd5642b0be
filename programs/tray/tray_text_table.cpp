/*
 * Builds one TNamedText per PW_TRAY_TEXT entry in the same order as TTrayText, so an id indexes
 * its row; lookups go through a per-thread cache.
 */
#include "programs/tray/tray_text_table.h"

#include <array>

namespace {

constexpr std::array TrayTexts{
#define PW_TRAY_TEXT(id, english) TNamedText{#id, english},
#include "programs/tray/tray_text_table.inc"
#undef PW_TRAY_TEXT
};

} // namespace

QString TrayText(TTrayText id)
{
    thread_local TNamedTextCache<TrayTexts.size()> cache;
    return cache.Text(TrayTexts, std::size_t(id));
}

std::span<const TNamedText> Tray_Text_Table()
{
    return TrayTexts;
}
