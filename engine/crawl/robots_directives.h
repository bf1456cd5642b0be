#pragma once
// What robots.txt tells a crawler besides its Allow and Disallow rules
// (engine/audits/robots_txt.h reads those): the sitemaps it names and the
// Crawl-delay of the group that applies to the crawler.
#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int kMaxRobotsSitemaps = 100;

struct TRobotsDirectives {
    QStringList Sitemaps; // as written, at most kMaxRobotsSitemaps
    int CrawlDelayMs = 0; // of the crawler's own group, else of "*"; 0 when none
};

// `crawler` in lower case ("pagewright").
TRobotsDirectives Read_Robots_Directives(const QByteArray &content, const QString &crawler);
