#pragma once
// The site audit's named texts, by id (see named_text.h): the report's labels
// and one explanation per site-wide check.
#include "base/text/named_text.h"

#include <QString>

#include <span>

enum class TCrawlText : int {
#define PW_CRAWL_TEXT(id, english) id,
#include "engine/crawl/crawl_text_table.inc"
#undef PW_CRAWL_TEXT
};

// The loaded language's text, or the English default.
QString CrawlText(TCrawlText id);

// Every id with its English default, in the order of TCrawlText.
std::span<const TNamedText> Crawl_Text_Table();
