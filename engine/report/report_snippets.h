#pragma once
// Small pieces of report HTML the sections share.
#include "engine/report/report_context.h"

#include <QString>

// The positive (1) or negative (0) check image followed by two spaces.
QString Positive_or_negative_image(int Positive);
// A word with a pop-up explanation.
QString Link_with_popup_message(const QString &Link_Text, const QString &Message_Text);
// The suggestion bulb with its tip and a "more" link to anchor `ID`
// ("General", or "Keyword" and the keyword index).
QString Suggestion_in_popup_message(const QString &Message_Text, const QString &ID);
