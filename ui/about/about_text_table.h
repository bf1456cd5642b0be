#pragma once
// The named texts of the About box, by id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TAboutText : int {
#define PW_ABOUT_TEXT(id, english) id,
#include "ui/about/about_text_table.inc"
#undef PW_ABOUT_TEXT
};

// The loaded language's text, or the English default.
QString AboutText(TAboutText id);

// Every id with its English default, in the order of TAboutText.
std::span<const TNamedText> About_Text_Table();
