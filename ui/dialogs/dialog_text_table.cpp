/*
 * Holds the dialogs' texts in an array built from the same entry list as TDialogText, so each id
 * is its index; lookups use a per-thread cache.
 */
#include "ui/dialogs/dialog_text_table.h"

#include <array>

namespace {

constexpr std::array DialogTexts{
#define PW_DIALOG_TEXT(id, english) TNamedText{#id, english},
#include "ui/dialogs/dialog_text_table.inc"
#undef PW_DIALOG_TEXT
};

} // namespace

QString DialogText(TDialogText id)
{
    thread_local TNamedTextCache<DialogTexts.size()> cache;
    return cache.Text(DialogTexts, std::size_t(id));
}

std::span<const TNamedText> Dialog_Text_Table()
{
    return DialogTexts;
}

