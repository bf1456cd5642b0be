#pragma once
// The named texts of the options and project settings dialogs, by id (see
// named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TDialogText : int {
#define PW_DIALOG_TEXT(id, english) id,
#include "ui/dialogs/dialog_text_table.inc"
#undef PW_DIALOG_TEXT
};

// The loaded language's text, or the English default.
QString DialogText(TDialogText id);

// Every id with its English default, in the order of TDialogText.
std::span<const TNamedText> Dialog_Text_Table();
