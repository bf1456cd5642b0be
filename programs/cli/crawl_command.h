#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli crawl: the site audit. Web pages are loaded and parsed only
// by the analysis program (pagewright-analyze), so the command hands itself
// over to it, as analyze does.
TCliCommand CrawlCommand();
