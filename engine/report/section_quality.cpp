/*
 * Builds the quality and performance report section by filling template variables and rendering
 * "Report quality.txt". The section covers six per-page checks (word count, meta description
 * length, load time, validation, inbound and outbound links), the rank, search positions and
 * keyword presence. Each check returns an image and a displayed value. A check run on page 0 can
 * also add a suggestion to the context, which fills the check's bulb. Add_Quality_and_Performance
 * drives the checks from the Page_Checks table, checks outer and pages inner, so suggestions are
 * registered in table order. It then goes through the keywords, doing search position rows before
 * presence places for each one.
 */
#include "engine/report/section_quality.h"

#include "engine/model/engine_families.h"
#include "engine/report/report_sections.h"
#include "engine/report/report_text_table.h"
#include "engine/report/section_texts.h"
#include "engine/report/report_addresses.h"
#include "engine/report/report_places.h"
#include "engine/report/report_snippets.h"
#include "engine/report/report_templates.h"
#include "engine/report/report_text.h"
#include "engine/report/suggestion_register.h"
#include "base/template/simple_template_engine.h"
#include "base/url/url_functions.h"

#include <array>

namespace {

// For example, 350 gives "350 " followed by the localized word for words.
QString Words_Display(quint32 count)
{
    return QString::number(count) + QLatin1Char(' ') + ReportText(TReportText::strWords);
}

// Counts are read from keyword 0's value for the tag, since word counts of a place are the same
// for every keyword; a page without keyword 0 gives null.
const clValue *First_Keyword_Value(const TReportContext &context, TTagType tag, int page)
{
    const clKeyword *keyword = context.KeywordAt(page, 0);
    return keyword ? keyword->Value(tag) : nullptr;
}

// Image 1 is the positive mark and 0 the negative one.
QString Positive()
{
    return Positive_or_negative_image(1);
}

QString Negative()
{
    return Positive_or_negative_image(0);
}

// A general suggestion whose text and tip are the same.
void Raise_General(TReportContext &context, TCheckResult &check, const char *key, const QString &text)
{
    // The same text is passed as both the suggestion text and its tip.
    AddGeneralSuggestion(context, check.Bulb, QString::fromLatin1(key), text, text);
}

// Presence places in the order they are evaluated.
struct TPresencePlace {
    const char *Name;   // the x of has_in_x_n|k
    TTagType Tag;
    const char *SugKey; // empty: raises nothing
};
// Order here fixes the order of presence evaluation and the has_in_<Name> variable names; the
// h2to6 entry still gets an image but never a suggestion.
constexpr std::array<TPresencePlace, 8> Presence_Places{{
    {"title", tttTitle, "no_keyword_in_title"},
    {"meta_description", tttMetaDescription, "no_keyword_in_meta_desc"},
    {"h1", tttH1, "no_keyword_in_h1"},
    {"h2to6", tttH2H6, ""},
    {"bodytop", tttBodyTop, "no_keyword_in_body_top"},
    {"body", tttBody, "no_keyword_in_body"},
    {"bold", tttBold, "no_keyword_in_bold"},
    {"alt", tttImgAlt, "no_keyword_in_img_alt"},
}};

// Only places with a suggestion key have a text; any other tag yields an empty string, but
// Set_Keyword_Presence skips those entries before calling this.
QString Presence_Suggestion_Text(TTagType tag)
{
    switch (tag) {
    case tttTitle: return Sugg_Not_Keyword_In_Title();
    case tttMetaDescription: return Sugg_Not_Keyword_In_Meta_Description();
    case tttH1: return Sugg_Not_Keyword_In_H1();
    case tttBodyTop: return Sugg_Not_Keyword_In_Page_Top();
    case tttBody: return Sugg_Not_Keyword_In_Body();
    case tttBold: return Sugg_Not_Keyword_In_Bold();
    case tttImgAlt: return Sugg_Not_Keyword_In_Img_alt();
    default: return QString();
    }
}

} // namespace

// The threshold is 200 words inclusive: 199 words is negative, and only page 0 raises the
// suggestion.
TCheckResult Set_Page_Word_Count(TReportContext &context, int Index_of_Page)
{
    TCheckResult check;
    const quint32 count = Word_Count_Of(First_Keyword_Value(context, tttBody, Index_of_Page));
    check.Value = Words_Display(count);
    if (count >= 200) {
        check.Image = Positive();
    } else {
        check.Image = Negative();
        if (Index_of_Page == 0)
            Raise_General(context, check, "need_more_words_in_page", Sugg_Need_More_Words_In_Page());
    }
    return check;
}

// The accepted range is 10 to 40 words inclusive. For example, 0 raises the empty text, 7 the
// too-short text and 41 the too-long text. Competitor pages return with the negative image only.
TCheckResult Set_Meta_Description_Word_Count(TReportContext &context, int Index_of_Page)
{
    TCheckResult check;
    const quint32 count = Word_Count_Of(First_Keyword_Value(context, tttMetaDescription, Index_of_Page));
    check.Value = Words_Display(count);
    if (count >= 10 && count <= 40) {
        check.Image = Positive();
        return check;
    }
    check.Image = Negative();
    if (Index_of_Page != 0)
        return check;
    if (count == 0)
        Raise_General(context, check, "empty_meta_description", Sugg_Empty_Meta_Description_General());
    else if (count < 10)
        Raise_General(context, check, "too_short_meta_description", Sugg_Short_Meta_Description());
    else
        Raise_General(context, check, "too_long_meta_description", Sugg_Long_Meta_Description());
    return check;
}

// Negative download times are clamped to 0; a missing page displays "0".
TCheckResult Set_Page_load_Time(TReportContext &context, int Index_of_Page)
{
    TCheckResult check;
    const clPage *page = context.PageAt(Index_of_Page);
    const qint64 ms = page ? qMax<qint64>(0, page->iDownload_ms) : 0;
    check.Value = (page ? Download_Time_Text(ms) : QStringLiteral("0")) + QLatin1Char(' ')
        + ReportText(TReportText::strSeconds);
    // Up to five whole seconds is fine.
    if (ms / 1000 <= 5) {
        check.Image = Positive();
    } else {
        check.Image = Negative();
        if (Index_of_Page == 0)
            Raise_General(context, check, "too_long_download_time", Sugg_Page_Download_Time());
    }
    return check;
}

// A missing page yields an empty check with no image, value or address.
TValidationCheck Set_W3C_Validation_Results(TReportContext &context, int Index_of_Page)
{
    TValidationCheck check;
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return check;
    const TValidationVerdict verdict = TValidationVerdict::FromResult(page->Validation);
    // Status keeps the plain display text, and Value receives its HTML-escaped form at the end.
    check.Status = Validation_Display_Text(page->Validation); // with the cause of a page not checked
    check.Address = verdict.Result_Address(TValidationService(), page->wsURL, page->wsValidation_URL);
    // Verdict kinds other than these three leave the image empty.
    switch (verdict.Kind) {
    case TValidationVerdict::Errors:
        check.Image = Negative();
        if (Index_of_Page == 0)
            Raise_General(context, check, "validation_errors", Sugg_W3C_Errors());
        break;
    case TValidationVerdict::Valid: check.Image = Positive(); break;
    case TValidationVerdict::PageNotFound: check.Image = Negative(); break;
    default: break;
    }
    check.Value = Html_Escape_Text(check.Status);
    return check;
}

// Negative link counts are displayed as 0.
TCheckResult Set_Page_inbound_links(TReportContext &context, int Index_of_Page)
{
    TCheckResult check;
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return check;
    const qint32 count = page->iInboundLinks;
    check.Value = QString::number(count < 0 ? 0 : count);
    // For local files the count is shown without an image or suggestion.
    if (Is_Local_File_Page(page))
        return check;
    if (count <= 0) {
        check.Image = Negative();
        if (Index_of_Page == 0)
            Raise_General(context, check, "no_inbound_links", Sugg_No_inbound_Links());
        return check;
    }
    check.Image = Positive();
    // On the user's page a single suggestion is raised if either competitor has more links. For
    // example, with 10 links against a competitor's 12, the loop raises once and stops.
    if (Index_of_Page == 0) {
        for (int competitor = 1; competitor <= 2; ++competitor) {
            const clPage *other = context.PageAt(competitor);
            if (other && other->iInboundLinks > count) {
                Raise_General(context, check, "too_few_inbound_links", Sugg_few_inbound_Links());
                break;
            }
        }
    }
    return check;
}

// Up to 50 outbound links is positive, and 51 or more is negative.
TCheckResult Set_Page_Link_Count(TReportContext &context, int Index_of_Page)
{
    TCheckResult check;
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return check;
    check.Value = QString::number(page->iOutboundLinks);
    if (page->iOutboundLinks <= 50) {
        check.Image = Positive();
    } else {
        check.Image = Negative();
        if (Index_of_Page == 0)
            Raise_General(context, check, "too_many_outbound_links", Sugg_too_many_outbound_links());
    }
    return check;
}

// With a positive rank, links to the rank address plus the page's domain, with the rank and a
// trailing space as link text; otherwise gives the not-available text.
QString Set_Alexa_Rank(const TReportContext &context, int Index_of_Page)
{
    const clPage *page = context.PageAt(Index_of_Page);
    if (!page)
        return QString();
    if (page->iAlexaRank > 0)
        return Link_snippet(QString::fromLatin1(Rank_Site_Info_Address) + ExtractDomainName(page->wsURL),
                            QString::number(page->iAlexaRank) + QLatin1Char(' '));
    return ReportText(TReportText::strNotAvailable) + QLatin1Char(' ');
}

// Cases are checked in order: local file, lookup error, not found, then page and position. For
// example, page 1 position 4 gives "#4" and page 2 position 3 gives "Page 2, #3". A found result
// on page 3 or later falls through to the error text.
QString Set_Google_Position(const TReportContext &context, int Index_of_Page, const TSearchResult &result)
{
    const QString error = ReportText(TReportText::strError);
    if (Is_Local_File_Page(context.PageAt(Index_of_Page)))
        return ReportText(TReportText::strLocalFile);
    if (result.Error)
        return error;
    if (!result.Found)
        return ReportText(TReportText::strBelowPage2);
    if (result.Page == 1 && result.Pos == 1)
        return QStringLiteral("<b>#1</b>");
    if (result.Page == 1)
        return QLatin1Char('#') + QString::number(result.Pos);
    if (result.Page == 2)
        return ReportText(TReportText::strPage) + QStringLiteral(" 2, #") + QString::number(result.Pos);
    return error;
}

// Report_Place converts the report tag index to a tag, and since each tag occurs once in
// Presence_Places, at most one keyword suggestion is added per call.
TCheckResult Set_Keyword_Presence(TReportContext &context, int Index_of_Tag, int Index_of_Keyword,
                                  int Index_of_Page)
{
    TCheckResult check;
    const clValue *value = Pointer_To_Current_Tag(context, Index_of_Tag, Index_of_Keyword, Index_of_Page);
    if (Keyword_Count_Of(value) > 0) {
        check.Image = Positive();
        return check;
    }
    check.Image = Negative();
    if (Index_of_Page != 0)
        return check;
    for (const TPresencePlace &place : Presence_Places) {
        if (place.Tag != Report_Place(Index_of_Tag) || place.SugKey[0] == '\0')
            continue;
        const QString text = Presence_Suggestion_Text(place.Tag);
        AddKeywordSuggestion(context, check.Bulb, Index_of_Keyword, Keyword_Anchor(Index_of_Keyword), text, text,
                             QString(), QString::fromLatin1(place.SugKey));
    }
    return check;
}

namespace {

// The page checks of the section, in their order of evaluation, and the
// template variables each fills.
struct TPageCheck {
    // Every check is called through this uniform signature so the table can hold all six.
    TValidationCheck (*Run)(TReportContext &, int);
    const char *ImageVar;      // image, per page
    const char *ValueVar;      // displayed value, per page
    const char *AddressVar;    // result address, per page; null when the check has none
    const char *SuggestionVar; // the user's page's bulb
    bool BulbOnlyWhenRaised;   // leave the bulb variable unset when there is no bulb
};

// Wraps a check that returns TCheckResult by copying it into the base part of a TValidationCheck,
// leaving Address and Status empty.
template <TCheckResult (*Check)(TReportContext &, int)>
TValidationCheck Run_Check(TReportContext &context, int page)
{
    TValidationCheck result;
    static_cast<TCheckResult &>(result) = Check(context, page);
    return result;
}

// Only the validation entry has an address variable, and only the inbound links entry leaves its
// bulb variable unset when nothing was raised.
constexpr std::array<TPageCheck, 6> Page_Checks{{
    {&Run_Check<Set_Page_Word_Count>, "wordcountposneg", "wordcount", nullptr, "word_count_suggestion", false},
    {&Run_Check<Set_Meta_Description_Word_Count>, "metadescriptionposneg", "metadescription", nullptr,
     "meta_description_suggestion", false},
    {&Run_Check<Set_Page_load_Time>, "loadposneg", "loadtime", nullptr, "load_suggestion", false},
    {&Set_W3C_Validation_Results, "validposneg", "validationstatus", "validation_url", "validation_suggestion",
     false},
    {&Run_Check<Set_Page_inbound_links>, "inboundposneg", "inboundlinks", nullptr, "inbound_links_suggestion",
     true},
    {&Run_Check<Set_Page_Link_Count>, "outboundposneg", "outboundlinks", nullptr, "outbound_links_suggestion",
     false},
}};

} // namespace

QString Add_Quality_and_Performance(TReportContext &Context, int Number_of_Pages, const QString &Title,
                                    const QString &Subtitle)
{
    TSimpleTemplateEngine engine;
    auto set = [&engine](const QString &name, const QString &value) { engine.SetVariable(name, value); };

    set(QStringLiteral("strAlexaRank"), ReportText(TReportText::strAlexaRank));
    set(QStringLiteral("strWordCountText"), ReportText(TReportText::strWordCountText));
    set(QStringLiteral("strMetaDescription"), ReportText(TReportText::strMetaDescription));
    set(QStringLiteral("strPageLoadTime"), ReportText(TReportText::strPageLoadTime));
    set(QStringLiteral("strW3CValidationResults"), ReportText(TReportText::strW3CValidationResults));
    set(QStringLiteral("strInboundLinkCount"), ReportText(TReportText::strInboundLinkCount));
    set(QStringLiteral("strOutboundLinkCount"), ReportText(TReportText::strOutboundLinkCount));
    set(QStringLiteral("strKeyword"), Label_Keyword());
    set(QStringLiteral("strSearchEnginePosition"), ReportText(TReportText::strSearchEnginePosition));
    set(QStringLiteral("strKeywordPresence"), ReportText(TReportText::strKeywordPresence));
    // Each place label comes from Tag_List of the place's report tag index.
    for (const auto &[name, place] : {std::pair{"strPlaceTitle", tttTitle}, {"strPlaceMetaDescription", tttMetaDescription},
                                      {"strPlaceH1", tttH1}, {"strPlaceH2H6", tttH2H6}, {"strPlaceBodyTop", tttBodyTop},
                                      {"strPlaceBody", tttBody}, {"strPlaceBold", tttBold}, {"strPlaceImgAlt", tttImgAlt}})
        set(QLatin1String(name), Tag_List(Report_Index(place)));
    set(QStringLiteral("strBackToTop"), Label_Back_To_Top());
    Set_Page_Column_Variables(engine, Number_of_Pages);

    // Pages 0 through min(Number_of_Pages, 2) are evaluated, so at most three: the user's page and
    // two competitors.
    const int lastPage = std::min(Number_of_Pages, 2);
    // Page checks in their fixed order, the user's page first in each.
    for (const TPageCheck &pageCheck : Page_Checks) {
        for (int page = 0; page <= lastPage; ++page) {
            const TValidationCheck check = pageCheck.Run(Context, page);
            set(Page_Var(pageCheck.ImageVar, page), check.Image);
            set(Page_Var(pageCheck.ValueVar, page), check.Value);
            // The address is escaped again because it is placed inside an href.
            if (pageCheck.AddressVar)
                set(Page_Var(pageCheck.AddressVar, page), Html_Escape_Text(check.Address)); // for an href
            // Only page 0 can carry a bulb, so only its check sets the suggestion variable.
            if (page == 0 && (!pageCheck.BulbOnlyWhenRaised || !check.Bulb.isEmpty()))
                set(QLatin1String(pageCheck.SuggestionVar), check.Bulb);
        }
    }
    for (int page = 0; page <= lastPage; ++page)
        set(Page_Var("alexarank", page), Set_Alexa_Rank(Context, page));

    // Prepares the keyword suggestion lists before Set_Keyword_Presence adds to them in the loop
    // below.
    Context.EnsureKeywordSuggestionLists();
    // The variable receives the highest keyword index, not a count, and the loop below runs
    // through it inclusively; three keywords give "2".
    const int highestKeyword = Context.Highest_Keyword_Index();
    set(QStringLiteral("keywordcount"), QString::number(highestKeyword));
    // The row count restarts for each keyword, so after the loop searchenginecount holds the last
    // keyword's row count.
    int rowCount = 0;
    for (int k = 0; k <= highestKeyword; ++k) {
        const clKeyword *own = Context.KeywordAt(0, k);
        set(QStringLiteral("keyword") + QString::number(k), Keyword_Display(Context, k));

        // Position rows: Google, then Bing, then Yahoo entries, in array order.
        rowCount = 0;
        // Rows come from the user's page's results for each engine family. Row suffixes have the
        // form "|k|n", so keyword 1's third row is "|1|3".
        for (TSearchEngine family : Engine_Display_Order) {
            const TSearchResultArray &ownResults = own->Pos(family);
            for (qsizetype i = 0; i < ownResults.size(); ++i) {
                ++rowCount;
                const QString row = QLatin1Char('|') + QString::number(k) + QLatin1Char('|') + QString::number(rowCount);
                set(QStringLiteral("searchenginetitle") + row, ownResults[i].Engine);
                for (int page = 0; page <= lastPage; ++page) {
                    const clKeyword *keyword = Context.KeywordAt(page, k);
                    // A page with fewer results for the family than the user's page gets no se_pos
                    // variable for that row; se_pos1 is the user's page.
                    if (!keyword || i >= keyword->Pos(family).size())
                        continue;
                    set(QStringLiteral("se_pos") + QString::number(page + 1) + row,
                        Set_Google_Position(Context, page, keyword->Pos(family)[i]));
                }
            }
        }

        for (const TPresencePlace &place : Presence_Places) {
            // For example, keyword 0's title presence on the user's page becomes has_in_title_1|0.
            const QString name = QStringLiteral("has_in_") + QLatin1String(place.Name);
            for (int page = 0; page <= lastPage; ++page) {
                const TCheckResult check = Set_Keyword_Presence(Context, Report_Index(place.Tag), k, page);
                set(name + QLatin1Char('_') + QString::number(page + 1) + QLatin1Char('|') + QString::number(k),
                    check.Image);
                // Only the user's page carries a presence suggestion, set under
                // has_in_<Name>_suggestion|k.
                if (page == 0)
                    set(name + QStringLiteral("_suggestion|") + QString::number(k), check.Bulb);
            }
        }
    }
    set(QStringLiteral("searchenginecount"), QString::number(rowCount));
    set(QStringLiteral("searchenginerowcount"), QString::number(rowCount + 1));
    // Title variables are set last, then the template is rendered with all variables gathered
    // above.
    Set_Title_Variables(engine, Title, Subtitle);
    return Run_Report_Template(Context, engine, QStringLiteral("Report quality.txt"));
}
