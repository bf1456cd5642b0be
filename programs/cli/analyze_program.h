#pragma once
// The analyze command itself, as pagewright-analyze runs it: the full analysis
// of a page, its keywords and its competitors in the offscreen browser.
#include "programs/cli/cli_command.h"

TCliCommand AnalyzeProgramCommand();
