/*
 * Builds the keyword density table and the density chart section. For each keyword and each row of
 * Density_Table_Order, four cell builders read the measurement of pages 0 to 2 through
 * Pointer_To_Current_Tag: word count, keyword count, weight and prominence. Each formats its value
 * and, for page 0 only, may raise a general or keyword suggestion whose bulb goes into the cell.
 * Add_Keyword_Density_Analysis stores every cell as template variables named column, page number,
 * then "_row|keyword". Add_Keyword_Density_Charts uses SectionNeedsChart, Chart_Group_Scale and
 * GetChartData to produce bar widths, colours and one suggestion per charted row. Keyword
 * suggestion lists are ensured before any cell can raise one.
 */
#include "engine/report/section_keywords.h"

#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/report/section_texts.h"
#include "engine/report/report_addresses.h"
#include "engine/report/report_numbers.h"
#include "engine/report/report_places.h"
#include "engine/report/report_snippets.h"
#include "engine/report/report_templates.h"
#include "engine/report/report_text.h"
#include "engine/report/suggestion_register.h"
#include "base/template/simple_template_engine.h"
#include "base/url/url_functions.h"

#include <cmath>

namespace {

// The body weight (percent) from which a keyword counts as stuffed.
constexpr double Keyword_Stuffing_Threshold = 5;

// Whether the user's page already uses the keyword at or above the stuffing
// threshold in its body: then no place is advised to use it more, which
// would contradict the warning to use it less.
bool Above_Stuffing_Threshold(const TReportContext &context, int keyword)
{
    // Only page 0's body is read. A body weight of 5 gives true and 4.9 gives false; a missing
    // keyword gives false.
    const clKeyword *own = context.KeywordAt(0, keyword);
    return own && Frequency_Of(own->Value(tttBody)) >= Keyword_Stuffing_Threshold;
}

// The warning for a body weight at or above the threshold, naming both.
QString Too_High_Warning(const TReportContext &context, double weight)
{
    // Both numbers go through Remove_Zero. A weight of 6.25 yields the warning followed by a
    // sentence naming 6.25 and 5.
    return Sugg_Keyword_Weight_Too_High_In_Body() + QLatin1Char(' ')
           + ReportText(TReportText::Sugg_Keyword_Stuffing_Threshold)
                 .arg(Remove_Zero(context, weight), Remove_Zero(context, Keyword_Stuffing_Threshold));
}

// The weight and prominence suggestions: %1 the measure (a link to what it
// means, or its plain name in a tip), %2 the place.
QString Increase_To_Match(const QString &measure, const QString &place)
{
    return ReportText(TReportText::Sugg_Increase_To_Match_Competitors).arg(measure, place);
}

QString Increase_In_Place(const QString &measure, const QString &place)
{
    return ReportText(TReportText::Sugg_Increase_In_Place).arg(measure, place);
}

QString Weight_Word()
{
    return ReportText(TReportText::strKeywordWeightWord);
}

QString Prominence_Word()
{
    return ReportText(TReportText::strKeywordProminenceWord);
}

QString What_Is_Keyword_Weight()
{
    return ReportText(TReportText::strWhatIsKeywordWeight);
}

QString What_Is_Keyword_Prominence()
{
    return ReportText(TReportText::strWhatIsKeywordProminence);
}

const clValue *Value(const TReportContext &context, int tag, int keyword, int page)
{
    return Pointer_To_Current_Tag(context, tag, keyword, page);
}

bool Has_Competitor(const TReportContext &context, int index)
{
    // A competitor column exists exactly when the context has a page at that index (1 or 2).
    return context.PageAt(index) != nullptr;
}

void Raise_Keyword(TReportContext &context, TCheckResult &cell, int keyword, const QString &tip,
                   const QString &text, const QString &tagName, const char *kind)
{
    // Every keyword suggestion uses the anchor "Keyword" plus the index, so its "more" link jumps
    // to that keyword's list; `kind` becomes the suggestion key.
    AddKeywordSuggestion(context, cell.Bulb, keyword, Keyword_Anchor(keyword), tip, text, tagName,
                         QString::fromLatin1(kind));
}

// Keyword count suggestions: key and text of each place.
bool Missing_Keyword_Suggestion(TTagType tag, const char **key, QString *text)
{
    // H2-H6, the domain, meta keywords and any other place fall to the default and get no
    // missing-keyword suggestion.
    switch (tag) {
    case tttURL: *key = "no_keyword_in_url"; *text = Sugg_Not_Keyword_In_Url(); return true;
    case tttTitle: *key = "no_keyword_in_title"; *text = Sugg_Not_Keyword_In_Title(); return true;
    case tttMetaDescription:
        *key = "no_keyword_in_meta_desc"; *text = Sugg_Not_Keyword_In_Meta_Description(); return true;
    case tttH1: *key = "no_keyword_in_h1"; *text = Sugg_Not_Keyword_In_H1(); return true;
    case tttBold: *key = "no_keyword_in_bold"; *text = Sugg_Not_Keyword_In_Bold(); return true;
    case tttBody: *key = "no_keyword_in_body"; *text = Sugg_Not_Keyword_In_Body(); return true;
    case tttImgAlt: *key = "no_keyword_in_img_alt"; *text = Sugg_Not_Keyword_In_Img_alt(); return true;
    case tttBodyTop: *key = "no_keyword_in_body_top"; *text = Sugg_Not_Keyword_In_Page_Top(); return true;
    default: return false;
    }
}

bool Is_One_Of(TTagType tag, std::initializer_list<TTagType> tags)
{
    for (TTagType t : tags)
        if (t == tag)
            return true;
    return false;
}

} // namespace

quint32 Get_Word_Count(const TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page)
{
    return Word_Count_Of(Value(context, Index_of_Tag, Index_of_Keyword, Index_of_Page));
}

TCheckResult Set_Word_Count(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page)
{
    TCheckResult cell;
    const quint32 count = Get_Word_Count(context, Index_of_Tag, Index_of_Keyword, Index_of_Page);
    // Columns other than page 0 only show the number; suggestions are raised for the user's page
    // alone.
    cell.Value = QString::number(count);
    if (Index_of_Page != 0)
        return cell;

    const char *key = nullptr;
    QString text;
    // Empty bold and empty image alt reuse the not-keyword texts. The body needs at least 200
    // words, so a 150-word body raises need_more_words_in_page.
    switch (Report_Place(Index_of_Tag)) {
    case tttTitle: if (count == 0) { key = "empty_title"; text = Sugg_Empty_Title(); } break;
    case tttMetaDescription:
        if (count == 0) { key = "empty_meta_description"; text = Sugg_Empty_Meta_Description_General(); } break;
    case tttH1: if (count == 0) { key = "empty_h1"; text = Sugg_Empty_H1(); } break;
    case tttBold: if (count == 0) { key = "empty_bold"; text = Sugg_Not_Keyword_In_Bold(); } break;
    case tttBody: if (count < 200) { key = "need_more_words_in_page"; text = Sugg_Need_More_Words_In_Page(); } break;
    case tttImgAlt: if (count == 0) { key = "empty_img_alt"; text = Sugg_Not_Keyword_In_Img_alt(); } break;
    default: break;
    }
    if (key) {
        // The space separates the number from the bulb that AddGeneralSuggestion writes into
        // cell.Bulb.
        cell.Value += QLatin1Char(' ');
        AddGeneralSuggestion(context, cell.Bulb, QString::fromLatin1(key), text, text);
    }
    return cell;
}

TCheckResult Set_Keyword_Count(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page)
{
    TCheckResult cell;
    const clValue *value = Value(context, Index_of_Tag, Index_of_Keyword, Index_of_Page);
    const quint32 count = Keyword_Count_Of(value);
    cell.Value = QString::number(count);
    const TTagType tag = Report_Place(Index_of_Tag);
    // A suggestion is raised only on page 0, for a place that has words but no keyword hit, and
    // never for H2-H6. A place with no words at all is left to the word count column.
    if (Index_of_Page != 0 || Word_Count_Of(value) == 0 || count > 0 || tag == tttH2H6)
        return cell;

    // Words but no keyword.
    cell.Value = QStringLiteral("0 ");
    const char *key = nullptr;
    QString text;
    if (!Missing_Keyword_Suggestion(tag, &key, &text))
        return cell;
    if (tag == tttURL) {
        const clPage *page = context.PageAt(0);
        if (page && page->wsURL.trimmed().contains(QLatin1String("file://")))
            return cell;
    }
    // The tip and the text are the same sentence, with no place name.
    Raise_Keyword(context, cell, Index_of_Keyword, text, text, QString(), key);
    return cell;
}

bool Competitor_Clearly_Ahead(const TReportContext &context, int Index_of_Tag, int Index_of_Keyword)
{
    // A competitor is clearly ahead when its frequency times CompetitiveMargin exceeds the user's.
    // With own 2 and competitor 3, that holds whenever 3 × CompetitiveMargin > 2. Both checks
    // below are this same inequality; a missing competitor never counts.
    const double own = Frequency_Of(Value(context, Index_of_Tag, Index_of_Keyword, 0));
    if (Has_Competitor(context, 1)
        && Frequency_Of(Value(context, Index_of_Tag, Index_of_Keyword, 1)) * CompetitiveMargin > own)
        return true;
    return Has_Competitor(context, 2)
           && own < Frequency_Of(Value(context, Index_of_Tag, Index_of_Keyword, 2)) * CompetitiveMargin;
}

// The place name is followed by "</b>" in this linked text form, while callers build the plain tip
// without it.
QString Weight_Less_Than_Competitor_Text(int Index_of_Tag)
{
    const QString link = Link_with_popup_message(Weight_Word(), What_Is_Keyword_Weight());
    return Increase_To_Match(link, Tag_List2(Index_of_Tag) + QStringLiteral("</b>"));
}

TCheckResult Set_Keyword_Weight(TReportContext &context, int Index_of_Tag, int Index_of_Keyword, int Index_of_Page)
{
    TCheckResult cell;
    const clValue *value = Value(context, Index_of_Tag, Index_of_Keyword, Index_of_Page);
    const double w = Frequency_Of(value);
    // The weight goes through Remove_Zero and is followed by " % ", whose trailing space keeps
    // room for a bulb.
    cell.Value = Remove_Zero(context, w) + QStringLiteral(" % ");
    const TTagType place = Report_Place(Index_of_Tag);
    // Only page 0 is judged. A place where the keyword is absent is skipped, except H2-H6, which
    // goes on even at count 0.
    if (Index_of_Page != 0 || (Keyword_Count_Of(value) == 0 && place != tttH2H6))
        return cell;

    const int tag = Index_of_Tag;
    const QString tagName = Tag_List2(tag);
    const bool competitors = Has_Competitor(context, 1) || Has_Competitor(context, 2);
    // The branches are tried in order and the first match wins. Both body branches need more than
    // 99 words: 200 words at 4% gives "quite high", and at 6% gives "too high". At exactly 3%
    // neither fires and the chain continues.
    if (place == tttBody && Word_Count_Of(value) > 99 && w > 3 && w < Keyword_Stuffing_Threshold) {
        const QString text = Sugg_Keyword_Weight_Quite_High_In_Body();
        Raise_Keyword(context, cell, Index_of_Keyword, text, text, QString(), "keyword_weight_quite_high_in_body");
    } else if (place == tttBody && Word_Count_Of(value) > 99 && w >= Keyword_Stuffing_Threshold) {
        const QString text = Too_High_Warning(context, w);
        Raise_Keyword(context, cell, Index_of_Keyword, text, text, QString(), "keyword_weight_too_high_in_body");
    } else if (place == tttH2H6 && w > 0) {
        // H2 - H6 in use: nothing to suggest.
    } else if (Above_Stuffing_Threshold(context, Index_of_Keyword)) {
        // Already used too much: a competitor using it more is no reason to add.
    } else if (competitors || w >= 10) {
        if (!Competitor_Clearly_Ahead(context, tag, Index_of_Keyword))
            return cell;
        // Only these places get the competitor weight suggestion. Body top has its own text, and
        // URL, meta description and the rest get none.
        if (Is_One_Of(place, {tttTitle, tttH1, tttH2H6, tttBold, tttBody, tttImgAlt})) {
            const QString tip = Increase_To_Match(Weight_Word(), tagName);
            Raise_Keyword(context, cell, Index_of_Keyword, tip, Weight_Less_Than_Competitor_Text(tag), tagName,
                          "keyword_weight_less_than_comp");
        } else if (place == tttBodyTop) {
            const QString text = Sugg_Keyword_Weight_Body_Top();
            Raise_Keyword(context, cell, Index_of_Keyword, text, text, QString(),
                          "keyword_weight_in_body_top_less_than_comp");
        }
    } else if (place == tttTitle || place == tttH1) {
        const QString link = Link_with_popup_message(Weight_Word(), What_Is_Keyword_Weight());
        const QString text = Increase_In_Place(link, tagName + QStringLiteral("</b>"));
        const QString tip = Increase_In_Place(Weight_Word(), tagName);
        Raise_Keyword(context, cell, Index_of_Keyword, tip, text, tagName, "keyword_weight_too_low");
    }
    return cell;
}

TCheckResult Set_Keyword_Prominence(TReportContext &context, int Index_of_Tag, int Index_of_Keyword,
                                    int Index_of_Page)
{
    TCheckResult cell;
    const clValue *value = Value(context, Index_of_Tag, Index_of_Keyword, Index_of_Page);
    const double p = Prominence_Of(value);
    const QString shown = Remove_Zero(context, p);
    cell.Value = shown + QStringLiteral(" %");
    // Unlike the weight, H2-H6 gets no exception here: no keyword hit means no suggestion.
    if (Index_of_Page != 0 || Keyword_Count_Of(value) == 0)
        return cell;

    const int tag = Index_of_Tag;
    const TTagType place = Report_Place(tag);
    const QString tagName = Tag_List2(tag);
    const bool competitors = Has_Competitor(context, 1) || Has_Competitor(context, 2);
    const QString link = Link_with_popup_message(Prominence_Word(), What_Is_Keyword_Prominence());
    // Without competitors, prominence under 50 raises a suggestion for title or H1 only. For
    // example, 40 in the title raises it, while 40 in the body returns plainly.
    if (!competitors && p < 50) {
        if (place != tttTitle && place != tttH1)
            return cell;
        const QString text = Increase_In_Place(link, tagName);
        const QString tip = Increase_In_Place(Prominence_Word(), tagName);
        Raise_Keyword(context, cell, Index_of_Keyword, tip, text, tagName, "keyword_prominence_too_low");
    } else {
        // Only strictly higher competitor prominence counts as behind; an equal value does not.
        const bool behind = (Has_Competitor(context, 1) && Prominence_Of(Value(context, tag, Index_of_Keyword, 1)) > p)
                            || (Has_Competitor(context, 2) && Prominence_Of(Value(context, tag, Index_of_Keyword, 2)) > p);
        // This list includes body top, unlike the weight suggestion's list.
        if (!behind || !Is_One_Of(place, {tttTitle, tttH1, tttH2H6, tttBold, tttBody, tttImgAlt, tttBodyTop}))
            return cell;
        const QString text = Increase_To_Match(link, tagName);
        const QString tip = Increase_To_Match(Prominence_Word(), tagName);
        Raise_Keyword(context, cell, Index_of_Keyword, tip, text, tagName, "keyword_prominence_less_than_comp");
    }
    // The trailing space is added only after a bulb was raised; the early returns keep "x %".
    cell.Value = shown + QStringLiteral(" % ");
    return cell;
}

// ---- The density table ----

namespace {

// The URL row is hidden when no page shows a path; the IMG ALT row when no
// page has image alt texts.
bool Url_Row_Hidden(const TReportContext &context)
{
    // All three page columns are checked whether or not the page exists. The row is hidden only
    // when every one shows an empty string or "/".
    for (int page = 0; page <= 2; ++page) {
        const QString shown = Set_Domain_name_or_URL(context, Report_Index(tttURL), page, false);
        if (!shown.isEmpty() && shown != QLatin1String("/"))
            return false;
    }
    return true;
}

bool Img_Alt_Row_Hidden(const TReportContext &context, int keyword)
{
    // The row is hidden per keyword, only when all three pages have zero image-alt words for it.
    for (int page = 0; page <= 2; ++page)
        if (Get_Word_Count(context, Report_Index(tttImgAlt), keyword, page) != 0)
            return false;
    return true;
}

} // namespace

QString Add_Keyword_Density_Analysis(TReportContext &Context, int Number_of_Pages, const QString &Title,
                                     const QString &Subtitle)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };

    set(QStringLiteral("strKeyword"), Label_Keyword());
    set(QStringLiteral("strWordCount"), ReportText(TReportText::strWordCount));
    set(QStringLiteral("strKeywordCount"), ReportText(TReportText::strKeywordCount));
    set(QStringLiteral("strKeywordWeight"), ReportText(TReportText::strKeywordWeight));
    set(QStringLiteral("strKeywordProminence"), ReportText(TReportText::strKeywordProminence));
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    Set_Page_Column_Variables(engine, Number_of_Pages);

    // Keyword suggestion lists must exist before the cell builders below raise keyword
    // suggestions.
    Context.EnsureKeywordSuggestionLists();
    const int highestKeyword = Context.Highest_Keyword_Index();
    // Columns are capped at page 2, so Number_of_Pages 5 still fills pages 0 to 2.
    const int lastPage = std::min(Number_of_Pages, 2);
    set(QStringLiteral("keywordcount"), QString::number(highestKeyword));
    set(QStringLiteral("sectioncountdec"), QStringLiteral("8"));
    set(QStringLiteral("rowspan"), QStringLiteral("54"));
    // Row titles are numbered by table row, not by place index.
    for (int row = 0; row < int(Density_Table_Order.size()); ++row)
        set(QStringLiteral("title") + QString::number(row), Tag_List(Report_Index(Density_Table_Order[size_t(row)])));

    // The URL row's visibility depends only on the pages, so it is computed once for all keywords.
    const bool urlHidden = Url_Row_Hidden(Context);
    for (int k = 0; k <= highestKeyword; ++k) {
        set(QStringLiteral("keyword") + QString::number(k), Keyword_Display(Context, k));
        for (int row = 0; row < int(Density_Table_Order.size()); ++row) {
            const TTagType place = Density_Table_Order[size_t(row)];
            const int tag = Report_Index(place);
            // The suffix is "row|keyword"; row 3 of keyword 1 gives "3|1", so page 0's weight
            // lands in "keywordweight1_3|1".
            const QString cell = QString::number(row) + QLatin1Char('|') + QString::number(k);
            set(QStringLiteral("clean_title") + cell, QStringLiteral("y"));
            // Every row gets clean_title "y"; only a visible URL row clears it below.
            if (place == tttURL) {
                if (!urlHidden)
                    set(QStringLiteral("clean_title") + cell, QString());
                // Each URL cell shows the domain or address of its page, filled for each page up
                // to lastPage.
                for (int page = 0; page <= lastPage; ++page)
                    set(QStringLiteral("domain_or_url") + QString::number(page + 1) + QLatin1Char('_') + cell,
                        Set_Domain_name_or_URL(Context, tag, page, true));
            }
            // The URL row hides for every keyword at once; the IMG ALT row hides per keyword.
            if ((place == tttURL && urlHidden) || (place == tttImgAlt && Img_Alt_Row_Hidden(Context, k)))
                set(QStringLiteral("hiddensection") + cell, QStringLiteral("1"));

            using TCell = TCheckResult (*)(TReportContext &, int, int, int);
            // There are four columns in template order, each built for every shown page.
            const std::array<std::pair<const char *, TCell>, 4> columns{{
                {"wordcount", &Set_Word_Count},
                {"keywordcount", &Set_Keyword_Count},
                {"keywordweight", &Set_Keyword_Weight},
                {"keywordprom", &Set_Keyword_Prominence},
            }};
            for (const auto &[name, build] : columns) {
                for (int page = 0; page <= lastPage; ++page) {
                    // Calling page 0 of each builder raises its suggestions. Suggestions are
                    // therefore raised keyword by keyword, row by row, then column by column.
                    const TCheckResult result = build(Context, tag, k, page);
                    set(QLatin1String(name) + QString::number(page + 1) + QLatin1Char('_') + cell, result.Value);
                    // Only the user's page has a bulb variable; other pages return an empty Bulb
                    // anyway.
                    if (page == 0)
                        set(QLatin1String(name) + QStringLiteral("_suggestion_") + cell, result.Bulb);
                }
            }
        }
    }
    Set_Title_Variables(engine, Title, Subtitle);
    return Run_Report_Template(Context, engine, QStringLiteral("Report keywords.txt"));
}

// ---- Density charts ----

bool SectionNeedsChart(const TReportContext &context, int Index_of_Keyword, int Index_of_Tag)
{
    // Domain, URL, meta keywords and tttNone are never charted.
    const TTagType tag = Report_Place(Index_of_Tag);
    if (tag == tttNone || tag == tttDomain || tag == tttURL || tag == tttMetaKeywords)
        return false;
    // A page counts only if it exists and has at least one keyword hit in this place.
    const auto occurs = [&](int page) {
        return context.PageAt(page) && Keyword_Count_Of(Value(context, Index_of_Tag, Index_of_Keyword, page)) > 0;
    };
    // A row is charted when the user's page has the keyword and competitor 1 exists, or when
    // either competitor has it. A keyword used only by the user with no competitors gets no chart.
    return (occurs(0) && Has_Competitor(context, 1)) || occurs(1) || occurs(2);
}

int CountSectionsWithChartNeeded(const TReportContext &context, int Index_of_Keyword)
{
    int count = 0;
    // Every place index from 0 is counted, not only those in Density_Table_Order.
    for (int tag = 0; tag < REPORT_PLACE_COUNT; ++tag)
        if (SectionNeedsChart(context, Index_of_Keyword, tag))
            ++count;
    return count;
}

// All bars of one keyword share a scale: the highest frequency over its charted places and
// existing pages. If the highest is 12, a 6% bar gets width 6/12 × 150 = 75 + 3 = 78.
double Chart_Group_Scale(const TReportContext &context, int Index_of_Keyword)
{
    double highest = 0;
    for (int tag = 0; tag < REPORT_PLACE_COUNT; ++tag) {
        if (!SectionNeedsChart(context, Index_of_Keyword, tag))
            continue;
        for (int page = 0; page < 3; ++page)
            if (context.PageAt(page))
                highest = std::max(highest, Frequency_Of(Value(context, tag, Index_of_Keyword, page)));
    }
    return highest;
}

TChartData GetChartData(const TReportContext &context, int Index_of_Keyword, int Index_of_Tag, double GroupScale)
{
    TChartData chart;
    const int tag = Index_of_Tag;
    const TTagType place = Report_Place(tag);
    // All three pages are read; a missing page has no measurement and reads as 0.
    double f[3];
    for (int page = 0; page < 3; ++page)
        f[page] = Frequency_Of(Value(context, tag, Index_of_Keyword, page));

    // The colour turns red when competitor 1 is ahead. The competitor 2 check compares against the
    // scale so far, which after the first check may already be competitor 1's frequency.
    chart.Color = QStringLiteral("green");
    double scale = f[0];
    if (Has_Competitor(context, 1) && f[0] < f[1] * CompetitiveMargin) {
        chart.Color = QStringLiteral("red");
        scale = f[1];
    }
    if (Has_Competitor(context, 2) && f[2] * CompetitiveMargin > scale) {
        chart.Color = QStringLiteral("red");
        scale = f[2];
    }
    // A positive group scale replaces the row's own scale; callers pass Chart_Group_Scale.
    if (GroupScale > 0)
        scale = GroupScale;
    for (int page = 0; page < 3; ++page) {
        if (!context.PageAt(page))
            continue;
        // Spaced as in the tables; the space does not break.
        chart.Percent[size_t(page)] = Remove_Zero(context, f[page]) + QStringLiteral("\u00A0%");
        // std::nearbyint rounds half to even under the default rounding mode, and 3 is added so an
        // empty bar keeps some width. For f = 1.5 and scale 6, 37.5 rounds to 38, giving a width
        // of 41. With scale 0 the width stays empty.
        if (scale > 0) // rounded half to even, as the bars always were
            chart.Width[size_t(page)] = QString::number(qint64(std::nearbyint(f[page] / scale * 150)) + 3);
    }

    // Absence is judged on page 0 only.
    const bool absent = Keyword_Count_Of(Value(context, tag, Index_of_Keyword, 0)) == 0;
    const QString red = QStringLiteral("red");
    const QString green = QStringLiteral("green");
    // The first matching branch wins. A branch that sets no colour keeps the one from the
    // comparison above, as with bold, image alt and body top. Unlike the table cell, the body
    // checks here ignore the body's word count. An absent keyword in the body is caught before the
    // stuffing warning.
    if (absent && place == tttTitle) {
        chart.Suggestion = Sugg_Not_Keyword_In_Title(); chart.Color = red;
    } else if (absent && place == tttMetaDescription) {
        chart.Suggestion = Sugg_Not_Keyword_In_Meta_Description(); chart.Color = red;
    } else if (!absent && place == tttMetaDescription) {
        chart.Color = green;
    } else if (absent && place == tttH1) {
        chart.Suggestion = Sugg_Not_Keyword_In_H1(); chart.Color = red;
    } else if (!absent && place == tttH2H6) {
        chart.Color = green;
    } else if (absent && place == tttBold) {
        chart.Suggestion = Sugg_Not_Keyword_In_Bold();
    } else if (absent && place == tttBody) {
        chart.Suggestion = Sugg_Not_Keyword_In_Body(); chart.Color = red;
    } else if (place == tttBody && f[0] >= Keyword_Stuffing_Threshold) {
        chart.Suggestion = Too_High_Warning(context, f[0]); chart.Color = red;
    } else if (place == tttBody && f[0] > 3 && f[0] < Keyword_Stuffing_Threshold) {
        chart.Suggestion = Sugg_Keyword_Weight_Quite_High_In_Body(); chart.Color = red;
    } else if (absent && place == tttImgAlt) {
        chart.Suggestion = Sugg_Not_Keyword_In_Img_alt();
    } else if (absent && place == tttBodyTop) {
        chart.Suggestion = Sugg_Not_Keyword_In_Page_Top();
    } else if (Competitor_Clearly_Ahead(context, tag, Index_of_Keyword)
               && Is_One_Of(place, {tttTitle, tttH1, tttH2H6, tttBold, tttBody, tttImgAlt})
               && !Above_Stuffing_Threshold(context, Index_of_Keyword)) {
        chart.Suggestion = Weight_Less_Than_Competitor_Text(tag);
    }
    return chart;
}

QString Add_Keyword_Density_Charts(TReportContext &Context, int Number_of_Pages, const QString &Title,
                                   const QString &Subtitle, bool SkipIfNoCharts)
{
    const int highestKeyword = Context.Highest_Keyword_Index();
    const int lastPage = std::min(Number_of_Pages, 2);
    // Charted rows are counted first, so the skip below returns before any template work.
    int chartedRows = 0;
    for (int k = 0; k <= highestKeyword; ++k)
        chartedRows += CountSectionsWithChartNeeded(Context, k);
    // With SkipIfNoCharts and no charted row anywhere, the whole section is an empty string.
    if (SkipIfNoCharts && chartedRows == 0)
        return QString();

    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };
    set(QStringLiteral("strKeyword"), Label_Keyword());
    set(QStringLiteral("strKeywordDensity"), ReportText(TReportText::strKeywordDensity));
    set(QStringLiteral("strSuggestion"), ReportText(TReportText::strSuggestion));
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    set(QStringLiteral("strYourWebPage"), ReportText(TReportText::strYourWebPage));
    set(QStringLiteral("strCompetitor"), ReportText(TReportText::strCompetitor));
    // The density table's narrow columns carry the short form.
    set(QStringLiteral("strCompetitorShort"), ReportText(TReportText::strCompetitorShort));
    set(QStringLiteral("keywordcount"), QString::number(highestKeyword));
    set(QStringLiteral("sectioncount"), QString::number(Density_Table_Order.size() - 1));
    // Domain headings are set only for existing pages, escaped, as domain1 to domain3.
    for (int page = 0; page <= lastPage; ++page)
        if (const clPage *p = Context.PageAt(page))
            set(Page_Var("domain", page), Html_Escape_Text(ExtractDomainName(p->wsURL)));

    for (int k = 0; k <= highestKeyword; ++k) {
        const QString key = QString::number(k);
        set(QStringLiteral("keyword") + key, Keyword_Display(Context, k));
        set(QStringLiteral("rowspan") + key, QString::number(5 * CountSectionsWithChartNeeded(Context, k)));
        // This marks the keyword's first charted row, the only one given the left line.
        bool first = true;
        const double groupScale = Chart_Group_Scale(Context, k);
        // Rows in the density table's order, numbered as its rows are.
        for (int row = 0; row < int(Density_Table_Order.size()); ++row) {
            const int tag = Report_Index(Density_Table_Order[size_t(row)]);
            // Uncharted rows are skipped but keep the table's row numbers, so the numbers may have
            // gaps.
            if (!SectionNeedsChart(Context, k, tag))
                continue;
            const QString cell = QString::number(row) + QLatin1Char('|') + key;
            const TChartData chart = GetChartData(Context, k, tag, groupScale);
            set(QStringLiteral("visiblesec") + cell, QStringLiteral("y"));
            set(QStringLiteral("title") + QString::number(row), Tag_List(tag));
            // All three columns are set even for a missing page; their width and percent are then
            // empty.
            for (int page = 0; page < 3; ++page) {
                const QString column = QString::number(page + 1) + QLatin1Char('_') + cell;
                set(QStringLiteral("chwidth") + column, chart.Width[size_t(page)]);
                set(QStringLiteral("chperc") + column, chart.Percent[size_t(page)]);
            }
            set(QStringLiteral("chcolor") + cell, chart.Color);
            set(QStringLiteral("suggestion") + cell, chart.Suggestion);
            if (first)
                set(QStringLiteral("visibleleftline") + cell, QStringLiteral("y"));
            first = false;
        }
    }
    Set_Title_Variables(engine, Title, Subtitle);
    // "Needs competitors" wins over "needs keywords" when both apply.
    if (Number_of_Pages < 1)
        set(QStringLiteral("message"), ReportText(TReportText::strChartsNeedCompetitors));
    else if (chartedRows == 0)
        set(QStringLiteral("message"), ReportText(TReportText::strChartsNeedKeywords));
    return Run_Report_Template(Context, engine, QStringLiteral("Report charts.txt"));
}
