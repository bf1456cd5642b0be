#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli history FILE [--import CSV]: the position history as CSV.
TCliCommand HistoryCommand();
// pagewright-cli charts FILE [--output DIR]: the Monitoring page.
TCliCommand ChartsCommand();
