// The suggestions section: every suggestion the other sections raised,
// general ones first, then per keyword, in the order first raised.
#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/report/section_common.h"
#include "engine/report/section_texts.h"
#include "engine/report/report_templates.h"
#include "base/template/simple_template_engine.h"

// Fills the template variables of the suggestions block and runs "Report suggestions.txt". General
// suggestions are numbered from 1 and empty texts are skipped, so the numbers have no gaps and
// general_suggestions_count counts only non-empty ones. For example, entries "A", "" and "B" give
// general_suggestion_1 = A, general_suggestion_2 = B and a count of 2. The second parameter is
// unused.
QString Add_Suggestion_for_improvement(TReportContext &Context, int /*Nummbers_of_Keywords*/)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };
    set(QStringLiteral("strSuggestionsForImprovement"),
        ReportText(TReportText::strSuggestionsForImprovement));
    set(QStringLiteral("strSuggestionsSubtitle"),
        ReportText(TReportText::strSuggestionsSubtitle));
    set(QStringLiteral("strGeneral"), ReportText(TReportText::strGeneral));
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());

    const TSuggestionList &general = Context.GSuggestions_General;
    // With no general suggestions, has_general_suggestions and general_suggestions_count are left
    // unset rather than set to empty or zero.
    if (!general.isEmpty()) {
        set(QStringLiteral("has_general_suggestions"), QStringLiteral("y"));
        int count = 0;
        for (const TGeneralSuggestion &entry : general) {
            if (entry.Suggestion.isEmpty())
                continue;
            ++count;
            set(QStringLiteral("general_suggestion_") + QString::number(count), entry.Suggestion);
        }
        set(QStringLiteral("general_suggestions_count"), QString::number(count));
    }

    const int highestKeyword = Context.Highest_Keyword_Index();
    set(QStringLiteral("keyword_high"), QString::number(highestKeyword));
    // Keyword indexes run from 0 through highestKeyword inclusive.
    for (int k = 0; k <= highestKeyword; ++k) {
        const QString key = QString::number(k);
        set(QStringLiteral("keyword") + key, Keyword_Display(Context, k));
        const TSuggestionList none;
        // A keyword with no list of its own (an index past the end of GSuggestions_Keyword)
        // borrows an empty local list, so it shows a count of 0 and no entries.
        const TSuggestionList &list = k < Context.GSuggestions_Keyword.size() ? Context.GSuggestions_Keyword[k] : none;
        set(QStringLiteral("keyword_suggestions_count_") + key, QString::number(list.size()));
        if (!list.isEmpty())
            set(QStringLiteral("has_keyword_suggestions_") + key, QStringLiteral("y"));
        // The name puts the suggestion number first and the keyword index after "|", so the second
        // suggestion of keyword 0 is keyword_suggestion_2|0. Unlike the general list, empty texts
        // are not skipped here.
        for (qsizetype j = 0; j < list.size(); ++j)
            set(QStringLiteral("keyword_suggestion_") + QString::number(j + 1) + QLatin1Char('|') + key,
                list[j].Suggestion);
    }
    return Run_Report_Template(Context, engine, QStringLiteral("Report suggestions.txt"));
}
