// The suggestion register: each kind of suggestion listed once, in the order raised.
#include "engine/report/report_context.h"
#include "engine/report/report_snippets.h"
#include "engine/report/suggestion_register.h"

namespace {

// A linear scan comparing SugType, so each add costs one pass over the list.
bool HasKey(const TSuggestionList &list, const QString &key)
{
    for (const TGeneralSuggestion &entry : list) {
        if (entry.SugType == key)
            return true;
    }
    return false;
}

} // namespace

void AddGeneralSuggestion(TReportContext &context, QString &SuggestionBulb, const QString &SugType,
                          const QString &Suggestion, const QString &SuggestionTip)
{
    // Duplicates are found by SugType alone, so the first text listed under a key stays even if a
    // later call passes a different one. The bulb is still rebuilt on every call.
    if (!HasKey(context.GSuggestions_General, SugType))
        context.GSuggestions_General.append({SugType, Suggestion});
    SuggestionBulb = Suggestion_in_popup_message(SuggestionTip, QStringLiteral("General"));
}

void AddKeywordSuggestion(TReportContext &context, QString &SuggestionBulb, int Index_of_Keyword,
                          const QString &Keyword_Tag_ID, const QString &SuggestionTip,
                          const QString &Suggestion, const QString &SugType, const QString &SugTag)
{
    // The per-keyword lists are created before the index is checked. An out-of-range index lists
    // nothing but still yields a bulb.
    context.EnsureKeywordSuggestionLists();
    if (Index_of_Keyword >= 0 && Index_of_Keyword < context.GSuggestions_Keyword.size()) {
        TSuggestionList &list = context.GSuggestions_Keyword[Index_of_Keyword];
        // The key joins SugType and SugTag, so one SugType used with tags "a" and "b" gives two
        // separate entries.
        const QString key = SugType + SugTag;
        if (!HasKey(list, key))
            list.append({key, Suggestion});
    }
    SuggestionBulb = Suggestion_in_popup_message(SuggestionTip, Keyword_Tag_ID);
}
