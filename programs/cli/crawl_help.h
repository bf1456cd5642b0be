#pragma once
// The crawl command's one-line summary and its --help text, shown alike by
// pagewright-cli and by the analysis program that runs the crawl.

inline constexpr char kCrawlSummary[] = "crawl a whole site and report what is wrong across its pages";

const char *CrawlHelp();
