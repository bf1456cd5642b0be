/*
 * Builds the technical checks block. Each audit in the fixed Technical_Rows table gets one row,
 * and a readability row follows; each row holds one verdict cell per page column, plus a
 * suggestion bulb taken from the user's page. The table pairs every TAuditId with its caption and
 * its suggestion text, and lookups index it by size_t(id). Cells are read from each page's
 * precomputed audits. A failure on page 0 registers a general suggestion through
 * AddGeneralSuggestion, which lists each key once. The filled engine is then run on "Report
 * technical.txt".
 */
#include "engine/report/section_technical.h"

#include "engine/model/page_audits.h"
#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/report/section_texts.h"
#include "engine/report/report_numbers.h"
#include "engine/report/report_snippets.h"
#include "engine/report/report_templates.h"
#include "engine/report/report_text.h"
#include "engine/report/suggestion_register.h"
#include "base/template/simple_template_engine.h"

#include <array>

namespace {

// The report's part of the checks' table (engine/model/page_audits.h): one
// row per TAuditId, in enum order, which is the order of the block's rows.
struct TTechnicalRow {
    TAuditId Id;
    TReportText Label;
    TReportText Suggestion;
};

constexpr std::array<TTechnicalRow, TAuditIdCount> Technical_Rows{{
    {TAuditId::HttpStatus, TReportText::strAuditHttpStatus, TReportText::Sugg_Audit_Http_Status},
    {TAuditId::Indexable, TReportText::strAuditIndexable, TReportText::Sugg_Audit_Indexable},
    {TAuditId::RobotsTxt, TReportText::strAuditRobotsTxt, TReportText::Sugg_Audit_Robots_Txt},
    {TAuditId::Canonical, TReportText::strAuditCanonical, TReportText::Sugg_Audit_Canonical},
    {TAuditId::Hreflang, TReportText::strAuditHreflang, TReportText::Sugg_Audit_Hreflang},
    {TAuditId::LinkText, TReportText::strAuditLinkText, TReportText::Sugg_Audit_Link_Text},
    {TAuditId::CrawlableLinks, TReportText::strAuditCrawlableLinks, TReportText::Sugg_Audit_Crawlable_Links},
    {TAuditId::ImageAlt, TReportText::strAuditImageAlt, TReportText::Sugg_Audit_Image_Alt},
    {TAuditId::Title, TReportText::strAuditTitle, TReportText::Sugg_Audit_Title},
    {TAuditId::MetaDescription, TReportText::strAuditMetaDescription, TReportText::Sugg_Audit_Meta_Description},
    {TAuditId::Viewport, TReportText::strAuditViewport, TReportText::Sugg_Audit_Viewport},
    {TAuditId::StructuredData, TReportText::strAuditStructuredData, TReportText::Sugg_Audit_Structured_Data},
}};

// The lookups below use size_t(id) as the row index, so the rows must stay in TAuditId order. This
// assertion checks that order at compile time.
static_assert(audit_table_detail::Rows_Match_Ids(Technical_Rows), "Technical_Rows must be indexed by TAuditId");

// The pop-up of a cell: the tip's markup (each detail as text, one a line),
// written into the link's title attribute. The tip is that attribute's value
// read as markup, so each layer gets its own escaping: a detail that quotes
// an element ("<img src=...>") shows the element.
QString Details_Tip(const QStringList &details)
{
    // Each detail is escaped once by itself, then the joined string is escaped again. When the
    // attribute is read as markup, "<br>" becomes a line break, while a detail's own "<" stays
    // visible text. For example, "<img>" becomes "&lt;img&gt;" and then "&amp;lt;img&amp;gt;".
    QStringList lines;
    for (const QString &detail : details)
        lines.append(Html_Escape_Text(detail));
    return Html_Escape_Text(lines.join(QStringLiteral("<br>")));
}

// The verdict word, with the details (page texts) as its pop-up.
TCheckResult Verdict_Cell(TAuditVerdict verdict, const QString &shown, const QStringList &details)
{
    TCheckResult cell;
    switch (verdict) {
    case TAuditVerdict::Pass: cell.Image = Positive_or_negative_image(1); break;
    case TAuditVerdict::Fail: cell.Image = Positive_or_negative_image(0); break;
    // A NotApplicable verdict leaves Image empty, so the cell shows only the word.
    case TAuditVerdict::NotApplicable: break;
    }
    const QString text = Html_Escape_Text(shown);
    // Without details, the escaped word is shown plainly, with no pop-up link.
    cell.Value = details.isEmpty() ? text : Link_with_popup_message(text, Details_Tip(details));
    return cell;
}

QString Verdict_Word(TAuditVerdict verdict)
{
    switch (verdict) {
    case TAuditVerdict::Pass: return ReportText(TReportText::strAuditPassed);
    case TAuditVerdict::Fail: return ReportText(TReportText::strAuditFailed);
    case TAuditVerdict::NotApplicable: break;
    }
    // Any verdict that is neither Pass nor Fail falls through to the "not applicable" text.
    return ReportText(TReportText::strAuditNotApplicable);
}

} // namespace

QString Technical_Check_Label(TAuditId id)
{
    return ReportText(Technical_Rows[size_t(id)].Label);
}

TCheckResult Set_Technical_Check(TReportContext &context, TAuditId id, int Index_of_Page)
{
    const clPage *page = context.PageAt(Index_of_Page);
    // A missing page, or one whose audits were not measured, yields a default TCheckResult: no
    // image, value or bulb.
    if (!page || !page->Audits.Measured)
        return {};
    const TAuditResult &audit = page->Audits[id];
    TCheckResult cell = Verdict_Cell(audit.Verdict, Verdict_Word(audit.Verdict), audit.Details);
    // Only the user's page (index 0) raises a suggestion; a competitor's failure shows only its
    // image. The key "audit_" plus the audit's name lists each check once, however often this
    // runs. The same text serves as both the listed entry and the bulb's tip.
    if (Index_of_Page == 0 && audit.Verdict == TAuditVerdict::Fail) {
        const QString text = ReportText(Technical_Rows[size_t(id)].Suggestion);
        AddGeneralSuggestion(context, cell.Bulb, QStringLiteral("audit_") + QLatin1String(Audit_Id_Name(id)), text,
                             text);
    }
    return cell;
}

TCheckResult Set_Readability(TReportContext &context, int Index_of_Page)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page || !page->Audits.Measured)
        return {};
    const TReadability &readability = page->Audits.Readability;
    QString shown = Verdict_Word(readability.Verdict);
    // FleschReadingEase is optional. When it is set, the score, formatted by Remove_Zero, is
    // filled into the strReadingEase pattern and appended in parentheses after the verdict word.
    if (readability.FleschReadingEase)
        shown += QStringLiteral(" (")
                 + ReportText(TReportText::strReadingEase).arg(Remove_Zero(context, *readability.FleschReadingEase))
                 + QLatin1Char(')');
    TCheckResult cell = Verdict_Cell(readability.Verdict, shown, readability.Details);
    if (Index_of_Page == 0 && readability.Verdict == TAuditVerdict::Fail) {
        const QString text = ReportText(TReportText::Sugg_Audit_Readability);
        AddGeneralSuggestion(context, cell.Bulb, QStringLiteral("audit_readability"), text, text);
    }
    return cell;
}

QString Add_Technical_Checks(TReportContext &Context, int Number_of_Pages)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };
    set(QStringLiteral("strTechnicalChecks"), ReportText(TReportText::strTechnicalChecks));
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    Set_Page_Column_Variables(engine, Number_of_Pages);

    // Columns run from page 0 through min(Number_of_Pages, 2) inclusive. Number_of_Pages 5 gives
    // pages 0, 1 and 2; Number_of_Pages 1 gives pages 0 and 1.
    const int lastPage = std::min(Number_of_Pages, 2);
    // Writes the label and one cell per page, each under a name ending in "|row". The bulb is read
    // only from page 0, the only page whose checks raise suggestions.
    auto setRow = [&](int row, const QString &label, auto check) {
        const QString suffix = QLatin1Char('|') + QString::number(row);
        set(QStringLiteral("audit_label") + suffix, label);
        for (int page = 0; page <= lastPage; ++page) {
            const TCheckResult cell = check(page);
            set(Page_Var("audit", page) + suffix, cell.Image + cell.Value);
            if (page == 0)
                set(QStringLiteral("audit_suggestion") + suffix, cell.Bulb);
        }
    };
    // Rows are numbered from 1 in table order, and readability comes last, so auditcount equals
    // the table size plus one.
    int row = 0;
    for (const TTechnicalRow &technical : Technical_Rows)
        setRow(++row, ReportText(technical.Label),
               [&](int page) { return Set_Technical_Check(Context, technical.Id, page); });
    setRow(++row, ReportText(TReportText::strAuditReadability), [&](int page) { return Set_Readability(Context, page); });
    set(QStringLiteral("auditcount"), QString::number(row));
    return Run_Report_Template(Context, engine, QStringLiteral("Report technical.txt"));
}
