#pragma once
// The crawl as CSV files for spreadsheets (pagewright-cli crawl --csv DIR):
// pages.csv (one row per address), links.csv (one row per link of a crawled
// page) and issues.csv (one row per issue). Text cells carry the formula
// guard of every CSV the program writes (base/text/csv_cells.h).
#include "engine/crawl/crawl_site.h"

#include <QString>

inline constexpr char CRAWL_PAGES_CSV_HEADER[] =
    "url,final_url,status,state,error,kind,in_scope,depth,content_type,bytes,truncated,ttfb_ms,title,"
    "titles,description,descriptions,h1,h1s,words,lang,canonical,noindex,nofollow,in_sitemap,redirects,links,images";
inline constexpr char CRAWL_LINKS_CSV_HEADER[] = "source,target,anchor,rel,target_frame,internal,nofollow,followed,status";
inline constexpr char CRAWL_ISSUES_CSV_HEADER[] = "id,severity,url,related,details";

// Writes the three files into `folder` (made when missing). False with
// `error` saying why when one cannot be written.
bool Write_Crawl_Csv(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &folder,
                     QString &error);
