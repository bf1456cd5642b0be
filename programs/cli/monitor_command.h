#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli monitor: the monitored list, and measuring projects now.
TCliCommand MonitorCommand();
