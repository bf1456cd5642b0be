#pragma once
// The suggestion register: each kind of suggestion listed once per run.
#include "engine/report/report_context.h"

#include <QString>

// Lists `Suggestion` under `SugType` unless a general suggestion of that key
// is already listed; `SuggestionBulb` always becomes the bulb for
// `SuggestionTip` pointing at "General".
void AddGeneralSuggestion(TReportContext &context, QString &SuggestionBulb, const QString &SugType,
                          const QString &Suggestion, const QString &SuggestionTip);
// Lists `Suggestion` for keyword `Index_of_Keyword` under the key
// SugType + SugTag unless that key is already listed for the keyword;
// `SuggestionBulb` always becomes the bulb for `SuggestionTip` pointing at
// `Keyword_Tag_ID` ("Keyword" and the keyword index). An index outside the
// user's page's keywords lists nothing.
void AddKeywordSuggestion(TReportContext &context, QString &SuggestionBulb, int Index_of_Keyword,
                          const QString &Keyword_Tag_ID, const QString &SuggestionTip,
                          const QString &Suggestion, const QString &SugType, const QString &SugTag);
