#pragma once
// The named texts of project files and the welcome page's project list, by
// id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TProjectText : int {
#define PW_PROJECT_TEXT(id, english) id,
#include "engine/project/project_text_table.inc"
#undef PW_PROJECT_TEXT
};

// The loaded language's text, or the English default.
QString ProjectText(TProjectText id);

// Every id with its English default, in the order of TProjectText.
std::span<const TNamedText> Project_Text_Table();
