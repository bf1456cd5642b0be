#pragma once
// The crawl command itself, as pagewright-analyze runs it: reading its
// options, crawling into the crawl database, finding the site's issues and
// writing the report, JSON and CSV.
#include "programs/cli/cli_command.h"

TCliCommand CrawlProgramCommand();
