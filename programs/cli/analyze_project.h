#pragma once
// The project inputs of one analyze run: the project --project names (a new
// project without it) and the input options given over it, the same way
// "project set" applies them, become the request's pages, keyword boxes,
// colours and engines the way the window's project does.
#include <optional>

#include "engine/project/project_file.h"
#include "programs/cli/analyze_arguments.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/project_inputs.h"

class TAnalyzeProject {
public:
    TAnalyzeProject() : FProject(TProjectData::New()), FInputs(FProject, TProjectInputValues::AsGiven) {}
    TAnalyzeProject(const TAnalyzeProject &) = delete; // the inputs refer to the project
    TAnalyzeProject &operator=(const TAnalyzeProject &) = delete;

    // Reads the project --project names into `request` (its inputs, and the
    // working directory the project owns); nothing without --project.
    std::optional<TAnalyzeRefusal> Open(const TCliArguments &arguments, TAnalysisRequest &request);
    // Applies one input option (a ProjectInput of the options' table).
    QString Apply(const TCliArgument &option) { return FInputs.Apply(option); }
    // The project's inputs as they stand now into `request`.
    void PutInto(TAnalysisRequest &request) const;

private:
    TProjectData FProject;
    TProjectInputs FInputs;
};
