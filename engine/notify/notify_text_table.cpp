/*
 * Expands the shared .inc list into an id/English table in the same order as TNotifyText; lookups
 * go through a cache kept per thread.
 */
#include "engine/notify/notify_text_table.h"

#include <array>

namespace {

constexpr std::array NotifyTexts{
#define PW_NOTIFY_TEXT(id, english) TNamedText{#id, english},
#include "engine/notify/notify_text_table.inc"
#undef PW_NOTIFY_TEXT
};

} // namespace

QString NotifyText(TNotifyText id)
{
    thread_local TNamedTextCache<NotifyTexts.size()> cache;
    return cache.Text(NotifyTexts, std::size_t(id));
}

std::span<const TNamedText> Notify_Text_Table()
{
    return NotifyTexts;
}
