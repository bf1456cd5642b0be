/*
 * Opens the project file named by --project into FProject and builds the request from it. PutInto
 * then copies the project's inputs, with any input options already applied through FInputs, into a
 * request.
 */
#include "programs/cli/analyze_project.h"

#include <QFileInfo>

#include "engine/pipeline/project_request.h"
#include "programs/cli/cli_command.h"

std::optional<TAnalyzeRefusal> TAnalyzeProject::Open(const TCliArguments &arguments, TAnalysisRequest &request)
{
    if (!arguments.Has("--project"))
        return std::nullopt;
    const QString named = arguments.Value("--project");
    const QString file = QFileInfo(named).absoluteFilePath();
    // A missing path or a directory is refused as a usage error (1), while a file that exists but
    // fails to read is an input error (2).
    if (!QFileInfo(file).isFile())
        return TAnalyzeRefusal{QStringLiteral("--project \"%1\": no such project file").arg(named), CliUsageError};
    try {
        FProject = Read_Project_File(file);
    } catch (const TProjectFileError &failure) {
        return TAnalyzeRefusal{QStringLiteral("--project: %1").arg(QString::fromStdString(failure.what())),
                               CliInputError};
    }
    // The stored settings were checked before; the run's report is tied to
    // the project, whose working directory the next run finds again.
    QString settingsProblem;
    // The request is replaced whole by the project's request, so anything set in it before Open is
    // lost.
    request = Analysis_Request_For_Project(FProject, file, settingsProblem);
    return std::nullopt;
}

void TAnalyzeProject::PutInto(TAnalysisRequest &request) const
{
    Request_Inputs_From_Project(FProject, request);
}
