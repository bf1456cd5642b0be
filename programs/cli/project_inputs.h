#pragma once
// The options that set a project's inputs, shared by "project create/set"
// and "analyze --project": --page, --competitor, --keyword with --color, and
// the engine lists of the three families.
#include <vector>

#include "engine/project/project_file.h"
#include "programs/cli/cli_options.h"

const std::vector<TCliOption> &ProjectInputOptions();

// Applies the input options in order. Competitors and keyword boxes given
// replace the project's (a single empty --competitor removes them); the
// colour of a box without --color stays. A line break in a value is refused
// (a project file holds one value per line), and so is a value longer than a
// project file gives back. Returns what is wrong, empty when all options fit;
// `fields`, when given, receives the parts of the project the options named
// (TProjectField).
QString ApplyProjectInputs(const TCliArguments &arguments, TProjectData &project, unsigned *fields = nullptr);
