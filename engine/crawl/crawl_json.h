#pragma once
// The crawl as one JSON document (pagewright-cli crawl --json):
//   {"start", "started", "finished", "interrupted", "options": {...},
//    "pages": [{"url", "finalUrl", "status", "depth", "title", ...}],
//    "issues": [{"id", "severity", "url", "related": [...], "details": [...]}],
//    "sitemaps": [...], "cut": [...], "summary": {...}}
// written page by page.
#include "engine/crawl/crawl_site.h"

#include <QByteArray>
#include <QString>

// False with `error` saying why when the file cannot be written; it is then
// left as it was.
bool Write_Crawl_Json(const TCrawlSite &site, const QList<TSiteIssue> &issues, const QString &file, QString &error);

// `text` as a JSON string, quotes included.
QByteArray Json_String(QStringView text);
