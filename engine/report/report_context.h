#pragma once
// The state of one report run and the helpers every report section shares.
//
// A TReportContext lives for exactly one Generate_Report call: it refers to
// the finished analysis result, carries the run's environment (data folder,
// working directory, branding, decimal separator) and collects the
// suggestions the sections raise. Sections receive it by reference instead of
// reading module-level state, so two reports never see each other's lists.
//
// One file per job: report_context.cpp (environment and context),
// report_places.cpp, report_addresses.cpp, report_snippets.cpp,
// suggestion_register.cpp, report_numbers.cpp, html_escape.cpp,
// process_tags.cpp and report_templates.cpp, in the order of the groups below.
#include "engine/model/places.h"
#include "engine/model/result_model.h"
#include "base/settings/general_settings.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

class TSimpleTemplateEngine;

// One entry of the suggestion register: the key that keeps a kind of
// suggestion from being listed twice, and the HTML text the suggestions
// section shows.
struct TGeneralSuggestion {
    QString SugType;
    QString Suggestion;
    bool operator==(const TGeneralSuggestion &) const = default;
};
using TSuggestionList = QList<TGeneralSuggestion>;

// Where a report run reads from and writes to, and the user's choices that
// shape it. Current() takes the data folder and the settings of the running
// program and the folder the run writes into; tests fill the fields
// themselves.
struct TReportEnvironment {
    QString ApplicationPath;  // the data folder, with a trailing "/"
    QString WorkingDirectory; // where the report files go, without a trailing "/"
    TGeneralSettings Settings; // LogoImg, BrandName, BrandUrl
    QChar DecimalSeparator = QLatin1Char('.');
    int Year = 0; // of the copyright line; the current year when 0

    static TReportEnvironment Current(const QString &workingDirectory);
};

class TReportContext {
public:
    TReportContext(const clAnalyse_Result &result, TReportEnvironment environment);
    TReportContext(const TReportContext &) = delete;
    TReportContext &operator=(const TReportContext &) = delete;

    const clAnalyse_Result &GAnalyse_Result;
    TReportEnvironment Environment;

    // Suggestions that concern the page as a whole, in the order first raised.
    TSuggestionList GSuggestions_General;
    // One list per keyword of the user's page, in the order first raised.
    // Empty until a section first needs it (EnsureKeywordSuggestionLists).
    QList<TSuggestionList> GSuggestions_Keyword;

    // The highest page index (0, 1 or 2): the number of competitors.
    int Number_of_Pages() const;
    // The highest keyword index of the user's page (-1 without keywords).
    int Highest_Keyword_Index() const;
    // The page at `index`, or null when there is none.
    const clPage *PageAt(int index) const;
    // Keyword `keyword` of page `page`, or null when there is none.
    const clKeyword *KeywordAt(int page, int keyword) const;

    // Sizes GSuggestions_Keyword to the user's page's keyword count once.
    void EnsureKeywordSuggestionLists();

    // Empties every list (the end of a run).
    void ClearSuggestions();

    // The text of a template file, read once per run (views reuse the
    // header, thumbnails and footer many times). Throws TemplateFileError
    // when the file cannot be opened or read.
    const QString &TemplateText(const QString &path) const;

private:
    mutable QHash<QString, QString> TemplateTexts;
};

// ---- Places on a page, in the report's own numbering (0 to 10) ----

inline constexpr int REPORT_TAG_COUNT = REPORT_PLACE_COUNT;

// The measurement of keyword `Index_of_Keyword` on page `Index_of_Page` in
// place `Index_of_Tag`; null for an index outside 0..10 or a missing page or
// keyword.
const clValue *Pointer_To_Current_Tag(const TReportContext &context, int Index_of_Tag,
                                      int Index_of_Keyword, int Index_of_Page);
// Row titles of the report's tables ("Domain name", ..., "Body top"); empty
// outside 0..10. Fixed texts (not translated).
QString Tag_List(int Index_of_Tag);
// Names of the places inside suggestion sentences ("domain name", ...,
// "body top"); empty outside 0..10.
QString Tag_List2(int Index_of_Tag);

// ---- Page addresses ----

// `wsURL` of the page without user name and password, with "http://" in front
// unless it begins with "file:///" or names "http://" or "https://"; empty for
// a missing page. Plain text: escape it before it goes into HTML.
QString Web_site_address(const TReportContext &context, int Index_Of_Page);
// The page's address as a link whose text is its domain (or its file path for
// a local file); empty for a missing page. These and the next are HTML: the
// address, domain and path in them are escaped and carry no user name or
// password.
QString Set_Pages_URL(const TReportContext &context, int Page);
// Tag 0: the page's domain; tag 1: its path and query ("/" for a bare
// domain; empty for a local file). With FullHtml each as a link. Empty for
// other tags and missing pages.
QString Set_Domain_name_or_URL(const TReportContext &context, int Index_of_Tag, int Index_of_Page,
                               bool FullHtml);
// `<a href="A" target="_blank">T</a>`: the address is plain text (escaped
// here), the link text is HTML.
QString Link_snippet(const QString &address, const QString &text);

// ---- Snippets ----

// The positive (1) or negative (0) check image followed by two spaces.
QString Positive_or_negative_image(int Positive);
// A word with a pop-up explanation.
QString Link_with_popup_message(const QString &Link_Text, const QString &Message_Text);
// The suggestion bulb with its tip and a "more" link to anchor `ID`
// ("General", or "Keyword" and the keyword index).
QString Suggestion_in_popup_message(const QString &Message_Text, const QString &ID);

// ---- The suggestion register ----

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

// ---- Numbers ----

// A percentage for display: one decimal place (halves away from zero), with
// the separator given, and a trailing ",0"/".0" dropped: 12.34 -> "12.3",
// 12.96 -> "13". Values of 10000 and more are shown in exponent form.
QString Remove_Zero(double Value, QChar DecimalSeparator);
// The same with the run's decimal separator.
QString Remove_Zero(const TReportContext &context, double Value);
// The user's decimal separator (from the system locale).
QChar User_Decimal_Separator();

// ---- Text ----

// `text` as HTML text: &, <, >, " and ' written as character references, so
// that page texts show as text and never as markup.
QString Html_Escape_Text(const QString &text);

// Every "%%seoguide%%" replaced by the absolute path of the SEO guide.
QString ProcessTags(const TReportContext &context, const QString &Text);

// ---- Templates ----

// The full path of a template file in the data folder's Templates folder.
QString Report_Template_Path(const TReportContext &context, const QString &TemplateFileName);
// Loads `TemplateFileName` from the Templates folder into `engine` and runs
// it once. A template with a syntax error gives the empty string; a missing
// or unreadable file throws TemplateFileError (base/template/template_file.h).
QString Run_Report_Template(const TReportContext &context, TSimpleTemplateEngine &engine,
                            const QString &TemplateFileName);
// Sets `title` and `subtitle` (an empty one stays unset).
void Set_Title_Variables(TSimpleTemplateEngine &engine, const QString &Title,
                         const QString &Subtitle);
