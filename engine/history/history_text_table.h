#pragma once
// The named texts of the position history, the Monitoring page and the
// project list of the welcome page, by id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class THistoryText : int {
#define PW_HISTORY_TEXT(id, english) id,
#include "engine/history/history_text_table.inc"
#undef PW_HISTORY_TEXT
};

// The loaded language's text, or the English default.
QString HistoryText(THistoryText id);

// Every id with its English default, in the order of THistoryText.
std::span<const TNamedText> History_Text_Table();
