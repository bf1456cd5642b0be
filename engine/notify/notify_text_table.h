#pragma once
// The named texts of the notification windows, by id (see named_text.h).
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TNotifyText : int {
#define PW_NOTIFY_TEXT(id, english) id,
#include "engine/notify/notify_text_table.inc"
#undef PW_NOTIFY_TEXT
};

// The loaded language's text, or the English default.
QString NotifyText(TNotifyText id);

// Every id with its English default, in the order of TNotifyText.
std::span<const TNamedText> Notify_Text_Table();
