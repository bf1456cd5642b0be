#pragma once
#include "programs/cli/cli_command.h"

// pagewright-cli analyze: the full analysis of a page, its keywords and its
// competitors, without windows. Only the analysis program (pagewright-analyze)
// loads the browser engine, so the command hands itself over to it: this
// process becomes that program, with the same arguments, standard streams,
// working directory and environment. The program is looked for from the real
// location of the running executable (Analysis_Program_Candidates).
TCliCommand AnalyzeCommand();
