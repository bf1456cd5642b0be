#pragma once
// The options that set a project's inputs, shared by "project create/set"
// and "analyze --project": --page, --competitor, --keyword with --color, and
// the engine lists of the three families.
#include <vector>

#include "app/project/project_file.h"
#include "cli/cli_options.h"

const std::vector<TCliOption> &ProjectInputOptions();

// Applies the input options in order. Competitors and keyword boxes given
// replace the project's (a single empty --competitor removes them); the
// colour of a box without --color stays. Returns what is wrong, empty when
// all options fit.
QString ApplyProjectInputs(const TCliArguments &arguments, TProjectData &project);
