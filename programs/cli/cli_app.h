#pragma once
// pagewright-cli: the headless twin of the main program. Dispatches to a
// subcommand and answers --help and --version.
#include "programs/cli/cli_command.h"

int RunPagewrightCli(int argc, char **argv);
// The same on already decoded arguments (without the program name).
int RunPagewrightCli(const QStringList &args, const TCliStreams &streams);

// One command on its arguments (those after the command name): its help when
// they ask for it, otherwise the command. A program made of a single command
// (pagewright-analyze) runs it on its own arguments, on stdout and stderr.
int RunCliCommand(const TCliCommand &command, const QStringList &args, const TCliStreams &streams);
int RunCliCommand(const TCliCommand &command, int argc, char **argv);
