#pragma once
// pagewright-cli: the headless twin of the main program. Dispatches to a
// subcommand and answers --help and --version.
#include "cli/cli_command.h"

int RunPagewrightCli(int argc, char **argv);
// The same on already decoded arguments (without the program name).
int RunPagewrightCli(const QStringList &args, const TCliStreams &streams);
