#pragma once
// The state of one report run and the helpers every report section shares.
//
// A TReportContext lives for exactly one Generate_Report call: it refers to
// the finished analysis result, carries the run's environment (data folder,
// working directory, branding, decimal separator) and collects the
// suggestions the sections raise. Sections receive it by reference instead of
// reading module-level state, so two reports never see each other's lists.
//
// The helpers are grouped by job, each group with a header of its own:
// report_places.h, report_addresses.h, report_snippets.h,
// suggestion_register.h, report_numbers.h, report_text.h and
// report_templates.h.
#include "engine/model/places.h"
#include "engine/model/result_model.h"
#include "base/settings/general_settings.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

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

    // The report has the technical checks' block (the header links to it).
    bool HasTechnicalChecks = false;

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
