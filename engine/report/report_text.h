#pragma once
// Page texts and tags inside report HTML.
#include "engine/report/report_context.h"

#include <QString>

// `text` as HTML text: &, <, >, " and ' written as character references, so
// that page texts show as text and never as markup.
QString Html_Escape_Text(const QString &text);

// Every "%%seoguide%%" replaced by the absolute path of the SEO guide.
QString ProcessTags(const TReportContext &context, const QString &Text);
