/*
 * Holds the About box's texts in an array built from the same entry list as TAboutText, so each
 * id's value is its index there.
 */
#include "ui/about/about_text_table.h"

#include <array>

namespace {

constexpr std::array AboutTexts{
#define PW_ABOUT_TEXT(id, english) TNamedText{#id, english},
#include "ui/about/about_text_table.inc"
#undef PW_ABOUT_TEXT
};

} // namespace

QString AboutText(TAboutText id)
{
    thread_local TNamedTextCache<AboutTexts.size()> cache;
    return cache.Text(AboutTexts, std::size_t(id));
}

std::span<const TNamedText> About_Text_Table()
{
    return AboutTexts;
}
