#pragma once
// The named texts of the tray monitor, by id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TTrayText : int {
#define PW_TRAY_TEXT(id, english) id,
#include "programs/tray/tray_text_table.inc"
#undef PW_TRAY_TEXT
};

// The loaded language's text, or the English default.
QString TrayText(TTrayText id);

// Every id with its English default, in the order of TTrayText.
std::span<const TNamedText> Tray_Text_Table();
