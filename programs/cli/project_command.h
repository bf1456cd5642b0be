#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli project create|show|set FILE: project files from a terminal.
TCliCommand ProjectCommand();
