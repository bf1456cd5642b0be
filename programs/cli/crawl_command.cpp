/*
 * Registers the crawl command, whose run only hands its arguments and streams to the analysis
 * program.
 */
#include "programs/cli/crawl_command.h"

#include "programs/cli/analyze_command.h"
#include "programs/cli/crawl_help.h"

namespace {

int runCrawl(const QStringList &args, const TCliStreams &streams)
{
    return Run_In_Analysis_Program("crawl", args, streams);
}

} // namespace

TCliCommand CrawlCommand()
{
    return {"crawl", kCrawlSummary, CrawlHelp, runCrawl};
}
