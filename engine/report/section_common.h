#pragma once
// Small helpers the report sections share.
#include "engine/report/report_context.h"

#include <QString>

class TSimpleTemplateEngine;

// The result of one check or cell: the check image (or the displayed value)
// and the suggestion bulb (empty unless a suggestion was raised).
struct TCheckResult {
    QString Image;
    QString Value;
    QString Bulb;
};

// "Keyword" followed by the keyword index: the anchor of its suggestions.
QString Keyword_Anchor(int Index_of_Keyword);

// The headings of the page columns ("Your web page", "Competitor") and which
// competitor columns exist (has_competitor1, has_competitor2).
void Set_Page_Column_Variables(TSimpleTemplateEngine &engine, int Number_of_Pages);

// The measurement's fields, 0 for a missing measurement.
quint32 Word_Count_Of(const clValue *value);
quint32 Keyword_Count_Of(const clValue *value);
double Frequency_Of(const clValue *value);
double Prominence_Of(const clValue *value);

// True when the page's address (lower-cased) begins with "file:///".
bool Is_Local_File_Page(const clPage *page);

// `name` followed by the page column number (1 for the user's page).
QString Page_Var(const char *name, int Index_of_Page);

// Keyword `Index_of_Keyword` of the user's page as HTML text: a keyword such
// as "<h1>" is shown as typed instead of opening a heading in the report.
QString Keyword_Display(const TReportContext &context, int Index_of_Keyword);
