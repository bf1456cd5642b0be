#pragma once
#include "cli/cli_command.h"

// pagewright-cli analyze: the full analysis of a page, its keywords and its
// competitors, without windows.
TCliCommand AnalyzeCommand();
