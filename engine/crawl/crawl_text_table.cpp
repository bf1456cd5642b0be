/*
 * Holds the site audit's text table, built from the same include list as TCrawlText, and looks
 * texts up by the enum's value through a cache.
 */
#include "engine/crawl/crawl_text_table.h"

#include <array>

namespace {

constexpr std::array CrawlTexts{
#define PW_CRAWL_TEXT(id, english) TNamedText{#id, english},
#include "engine/crawl/crawl_text_table.inc"
#undef PW_CRAWL_TEXT
};

} // namespace

QString CrawlText(TCrawlText id)
{
    // thread_local gives each thread its own cache, so no locking is needed.
    thread_local TNamedTextCache<CrawlTexts.size()> cache;
    return cache.Text(CrawlTexts, std::size_t(id));
}

std::span<const TNamedText> Crawl_Text_Table()
{
    return CrawlTexts;
}
