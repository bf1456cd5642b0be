#pragma once
// The subcommands of pagewright-cli. A subcommand is one file that returns
// its TCliCommand, plus one line in cli_commands.cpp.
#include <QStringList>

#include <cstdio>
#include <vector>

// Where a command writes; tests and the program pass stdout/stderr.
struct TCliStreams {
    std::FILE *out;
    std::FILE *err;
};

// Exit statuses shared by all commands.
enum TCliExitCode : int {
    CliSuccess = 0,
    CliUsageError = 1,
    CliInputError = 2,
    CliExpressionError = 3, // xpath: the expression has syntax errors
    CliOutputError = 4,     // an output (a page, standard output) cannot be written
};

struct TCliCommand {
    const char *name;
    const char *summary;  // one line for the command list
    // The command's --help text; made only when asked for, so that a help
    // built from settings or the data folder costs nothing on other runs.
    const char *(*help)();
    // Runs with the arguments after the command name.
    int (*run)(const QStringList &args, const TCliStreams &streams);
};

// Every subcommand, in the order the help lists them.
const std::vector<TCliCommand> &CliCommands();
