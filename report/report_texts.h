#pragma once
// Named, translatable report texts. Every label the report builder puts into
// a page goes through ReportText with its English default beside the id, so
// a loaded translation wins and the default stands in otherwise.
#include <QString>

#include "analysis/named_text.h"

// The loaded language's text for `id`, or `english` (UTF-8) when no
// translation of `id` is loaded.
inline QString ReportText(const char *id, const char *english)
{
    return NamedText(id, english);
}
