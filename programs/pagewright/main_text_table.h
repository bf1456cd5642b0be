#pragma once
// The named texts of the main window, its progress window and its messages,
// by id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TMainText : int {
#define PW_MAIN_TEXT(id, english) id,
#include "programs/pagewright/main_text_table.inc"
#undef PW_MAIN_TEXT
};

// The loaded language's text, or the English default.
QString MainText(TMainText id);

// Every id with its English default, in the order of TMainText.
std::span<const TNamedText> Main_Text_Table();
