#pragma once
// The analysis's named texts (input checks, validation statuses), by id. The
// ids and English defaults are listed once, in analysis_text_table.inc; call
// sites name only the id: AnalysisText(TAnalysisText::strAddKeyword).
#include "base/text/named_text.h"

#include <QString>

#include <cstddef>
#include <span>

enum class TAnalysisText : int {
#define PW_ANALYSIS_TEXT(id, english) id,
#include "base/text/analysis_text_table.inc"
#undef PW_ANALYSIS_TEXT
};

// The loaded language's text, or the English default.
QString AnalysisText(TAnalysisText id);

// Every id with its English default, in the order of TAnalysisText.
std::span<const TNamedText> Analysis_Text_Table();
