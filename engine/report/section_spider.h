#pragma once
// The spider view and the keyword cloud view: page texts and keyword clouds
// with every occurrence of the keywords marked by a "hiliteN" span.
//
// Page texts are stored as the page shows them, so they are written into the
// report as HTML text (a page that shows "<script>" code shows it here too,
// as text), and the keywords are matched on that escaped text in their
// escaped form. Marking never lands inside markup: not inside a tag (an
// earlier keyword's span, a cloud entry's title) and not inside a character
// reference such as "&amp;".
#include "engine/report/report_context.h"

#include <QString>

// The page texts of the spider view.
enum TSpiderViewTag { svtTitle, svtMetaDescription, svtMetaKeywords, svtBody };

// `<span class="hiliteN">`.
QString Keyword_Opening_Span(int Index_of_Keyword);

// Whether position `Pos` (1-based) of `Tag_Text` lies inside an HTML tag:
// looking back from that character, the first "<" or ">" decides.
bool IsInTag(int Pos, const QString &Tag_Text);

// Marks every occurrence of each keyword (in the given, already HTML form)
// in `html`; keyword k gets class hilite k. An occurrence is wrapped as
// <span class="hiliteN">...</span> and the search goes on one character after
// the closing span; occurrences inside markup are left alone.
QString Mark_Keywords(const QString &html, const QStringList &keywords);

// The page text as HTML text with the page's keywords marked; empty for a
// missing page.
QString Set_Text(const TReportContext &context, int Index_of_Page, TSpiderViewTag tag);

// The page's keyword cloud with its keywords marked; empty for a missing page.
QString Word_Cloud_Text(const TReportContext &context, int Index_of_Page);
