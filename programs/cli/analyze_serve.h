#pragma once
// pagewright-analyze --serve: the analysis program kept running for the
// window, with its browser started at once and kept warm from run to run.
//
// Standard input carries one request per line (the JSON document of
// engine/pipeline/analysis_request_json.h on one line); each is run in turn
// and answered on standard output with the progress lines of
// engine/pipeline/progress_lines.h, ending in its "finished" line. An
// "alive" line goes out every second, between runs too. The program ends at
// the end of its input (once the run under way is over) or on SIGTERM or
// SIGINT, which cancel the run under way as in a single run: what it had
// begun to write is removed. The browser and its profile go with it.
#include "programs/cli/cli_command.h"

int RunAnalyzeServe(const TCliStreams &streams);
