#pragma once
// pagewright-cli serp --engine google|yahoo|bing FILE [--site ADDRESS]...
// [--base URL]: what search position detection reads from a saved result page.
#include "programs/cli/cli_command.h"

TCliCommand SerpCommand();
