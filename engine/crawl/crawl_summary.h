#pragma once
// The figures a crawl's outputs sum up: addresses by status and by click
// depth, issues by severity and by id.
#include "engine/crawl/crawl_site.h"

#include <QList>
#include <QPair>
#include <map>

struct TCrawlSummary {
    qsizetype Addresses = 0;    // every address the crawl knows
    qsizetype PagesCrawled = 0; // 200 HTML pages in scope that were read
    std::map<int, qsizetype> ByStatus; // requested addresses by their final status; 0: no answer
    std::map<int, qsizetype> ByDepth;  // pages in scope by click depth; -1: not reached by links
    qsizetype Issues = 0;
    std::map<TSiteIssueSeverity, qsizetype> BySeverity;
    QList<QPair<QString, qsizetype>> ById; // in the issues' order
};

TCrawlSummary Summarise_Crawl(const TCrawlSite &site, const QList<TSiteIssue> &issues);
