/*
 * Builds the report header's account of the run as an HTML definition list. Report_Run_Facts walks
 * every page of the analysis result once: it gathers each escaped address without credentials,
 * counts pages whose validation was not checked, and counts search positions and their failures
 * across the Google, Yahoo and Bing families. Keywords come from the first page only. lookupState
 * turns each look-up's ran flag and failure count into one sentence, and entry wraps an escaped
 * label and ready HTML into a dt/dd pair. A missing analysis time drops its entry, and an empty
 * keyword or engine list shows the "none" text.
 */
#include "engine/report/report_run_facts.h"

#include "engine/report/report_text.h"
#include "engine/report/report_text_table.h"
#include "base/url/url_functions.h"

#include <QStringList>

namespace {

// Only the label is escaped here; callers must pass `html` already escaped, as every call in
// Report_Run_Facts does.
QString entry(TReportText term, const QString &html)
{
    return QStringLiteral("<dt>") + Html_Escape_Text(ReportText(term)) + QStringLiteral("</dt><dd>") + html
           + QStringLiteral("</dd>\n");
}

// One look-up's state: done, switched off, or failed for `failed` of `all`.
QString lookupState(TReportText name, bool ran, int failed, int all)
{
    const QString what = ReportText(name);
    if (!ran)
        return ReportText(TReportText::strLookupOff).arg(what);
    // The off state is checked first, so a look-up that did not run never reports failures.
    // Ranking passes 0 failures, so it is only ever done or off.
    if (failed > 0)
        return ReportText(TReportText::strLookupFailed).arg(what).arg(failed).arg(all);
    return ReportText(TReportText::strLookupDone).arg(what);
}

} // namespace

QString Report_Run_Facts(const TReportContext &context)
{
    const clAnalyse_Result &result = context.GAnalyse_Result;
    QStringList pages, keywords;
    int notValidated = 0, searches = 0, failedSearches = 0;
    // The index `p` is kept because page 0 is treated specially below.
    for (size_t p = 0; p < result.Page.size(); ++p) {
        const clPage &page = *result.Page[p];
        pages.append(Html_Escape_Text(AddressWithoutCredentials(page.URL())));
        if (page.Validation_Result().Kind == TValidationResult::NotChecked)
            ++notValidated;
        for (const auto &keyword : page.Keywords) {
            // Keywords are listed once, from page 0; the other pages' keyword lists only feed the
            // search counts.
            if (p == 0)
                keywords.append(Html_Escape_Text(keyword->Keyword()));
            // Every position of every family counts as one search, and one with Error set counts
            // as failed. For example, one page with 2 keywords and one position per family gives 6
            // searches.
            for (TSearchEngine family : {seGoogle, seYahoo, seBing})
                for (const TSearchResult &position : keyword->Pos(family)) {
                    ++searches;
                    failedSearches += position.Error ? 1 : 0;
                }
        }
    }
    const QString none = Html_Escape_Text(ReportText(TReportText::strRunNone));
    QStringList engines;
    for (const QString &engine : result.EnginesSearched)
        engines.append(Html_Escape_Text(engine));
    // Validation counts as failed for the pages left NotChecked, out of all pages.
    const QStringList lookups = {
        lookupState(TReportText::strLookupValidation, result.Validated, notValidated, int(result.Page.size())),
        lookupState(TReportText::strLookupSearch, result.Searched, failedSearches, searches),
        lookupState(TReportText::strLookupRank, result.Ranked, 0, 0)};
    QString html = QStringLiteral("<dl class=\"pw-run\">\n");
    // A missing or invalid analysis time leaves out the whole entry rather than showing an empty
    // value.
    if (result.Analysed.isValid())
        html += entry(TReportText::strRunAnalysed, result.Analysed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    html += entry(TReportText::strRunPages, pages.join(QStringLiteral("<br>")));
    html += entry(TReportText::strRunKeywords, keywords.isEmpty() ? none : keywords.join(QStringLiteral(", ")));
    html += entry(TReportText::strRunEngines, engines.isEmpty() ? none : engines.join(QStringLiteral(", ")));
    // The three sentences are plain text, so they are joined first and escaped as one string.
    html += entry(TReportText::strRunLookups, Html_Escape_Text(lookups.join(QStringLiteral("; "))));
    return html + QStringLiteral("</dl>");
}
