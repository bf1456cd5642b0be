#pragma once
// The options that set a project's inputs, shared by "project create/set"
// and "analyze": --page, --competitor, --keyword with --color, and the engine
// lists of the three families. Competitors and keyword boxes given replace
// the project's (a single empty --competitor removes them); the colour of a
// box without --color stays.
#include <vector>

#include "engine/project/project_file.h"
#include "programs/cli/cli_options.h"

const std::vector<TCliOption> &ProjectInputOptions();
bool IsProjectInputOption(const QString &name);

// What the values must fit besides the options' own rules.
enum class TProjectInputValues {
    AsGiven,     // any text: the inputs of one analysis
    ProjectFile, // what a project file keeps: one line (a line break is
                 // refused), at most as long as a project file gives back
};

// Applies input options one at a time, in the order given, to `project`.
class TProjectInputs {
public:
    TProjectInputs(TProjectData &project, TProjectInputValues values) : FProject(project), FValues(values) {}

    // Applies `option`, one of ProjectInputOptions(); returns what is wrong
    // with it, empty when it fits.
    QString Apply(const TCliArgument &option);
    // The parts of the project the options applied so far named (TProjectField).
    unsigned Fields() const { return FFields; }

private:
    TProjectData &FProject;
    TProjectInputValues FValues;
    int FCompetitors = -1; // none given yet
    int FKeywords = -1;
    unsigned FFields = 0;
};

// Every input option of `arguments`, in order; the first problem, empty when
// all fit. `fields`, when given, receives the parts of the project the
// options named.
QString ApplyProjectInputs(const TCliArguments &arguments, TProjectInputValues values, TProjectData &project,
                           unsigned *fields = nullptr);
