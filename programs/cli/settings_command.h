#pragma once
// pagewright-cli settings: lists, shows, stores and removes the stored
// settings every Pagewright program reads.
#include "programs/cli/cli_command.h"

TCliCommand SettingsCommand();
