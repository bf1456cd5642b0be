#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli analyze: the full analysis of a page, its keywords and its
// competitors, without windows. Only the analysis program (pagewright-analyze)
// loads the browser engine, so the command hands itself over to it: this
// process becomes that program, with the same arguments, standard streams,
// working directory and environment. The program is looked for from the real
// location of the running executable (Analysis_Program_Candidates).
TCliCommand AnalyzeCommand();

// Hands the command `commandName` over to the analysis program (see above):
// "analyze" with its bare arguments, any other as "COMMAND ARGUMENTS".
// Returns only when the program cannot be started.
int Run_In_Analysis_Program(const char *commandName, const QStringList &args, const TCliStreams &streams);
