/*
 * Builds a constexpr table of id names and English texts from the same X-macro list as the
 * TProjectText enum, so an id's value indexes its entry.
 */
#include "engine/project/project_text_table.h"

#include <array>

namespace {

constexpr std::array ProjectTexts{
#define PW_PROJECT_TEXT(id, english) TNamedText{#id, english},
#include "engine/project/project_text_table.inc"
#undef PW_PROJECT_TEXT
};

} // namespace

QString ProjectText(TProjectText id)
{
    thread_local TNamedTextCache<ProjectTexts.size()> cache;
    return cache.Text(ProjectTexts, std::size_t(id));
}

std::span<const TNamedText> Project_Text_Table()
{
    return ProjectTexts;
}
