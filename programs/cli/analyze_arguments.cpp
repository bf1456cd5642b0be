#include "programs/cli/analyze_arguments.h"

#include <QFile>

#include <cstdio>

#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/project_request.h"
#include "programs/cli/analyze_options.h"
#include "programs/cli/analyze_project.h"
#include "programs/cli/cli_command.h"

namespace {

TAnalyzeRefusal wrongUsage(const QString &message)
{
    return {message, CliUsageError};
}

// The whole request from a JSON document in a file, or on standard input for "-".
QString readRequest(const QString &source, TAnalysisRequest &request)
{
    QFile file;
    const bool opened = source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened)
        return QStringLiteral("--request \"%1\": cannot read it: %2").arg(source, file.errorString());
    const QByteArray json = file.read(kMaxRequestBytes + 1);
    QString error;
    if (!Request_From_Json(json, request, error))
        return QStringLiteral("--request \"%1\": %2").arg(source, error);
    return QString();
}

// Applies the options of `arguments` in the order given: the run options, and
// the project inputs when there is a project to take them; the first problem.
std::optional<TAnalyzeRefusal> applyInOrder(const TCliArguments &arguments, TAnalyzeArguments &parsed,
                                            TAnalyzeProject *project)
{
    for (const TCliArgument &option : arguments.Options) {
        const TAnalyzeOption &row = *Find_Analyze_Option(option.Name); // the grammar knows no other
        QString problem;
        if (row.Use == TAnalyzeOptionUse::Run)
            problem = row.Apply(option.Value, parsed);
        else if (row.Use == TAnalyzeOptionUse::ProjectInput && project)
            problem = project->Apply(option);
        if (!problem.isEmpty())
            return wrongUsage(problem);
    }
    return std::nullopt;
}

// The run --request's document describes, with the options that go with it.
std::optional<TAnalyzeRefusal> fromRequest(const TCliArguments &arguments, TAnalyzeArguments &parsed)
{
    for (const TCliArgument &option : arguments.Options)
        if (!Find_Analyze_Option(option.Name)->WithRequest)
            return wrongUsage(
                QStringLiteral("%1 does not go with --request (the request holds every input)").arg(option.Name));
    const QString error = readRequest(arguments.Value("--request"), parsed.Request);
    if (!error.isEmpty())
        return wrongUsage(error);
    return applyInOrder(arguments, parsed, nullptr);
}

// The run of the project's inputs (a new project without --project) and the
// options given over them.
std::optional<TAnalyzeRefusal> fromInputs(const TCliArguments &arguments, TAnalyzeArguments &parsed)
{
    // An unattended run needs an end even for a page that never loads.
    parsed.Request.Options.PageLimitMs = kDefaultPageLimitMs;
    TAnalyzeProject project;
    if (std::optional<TAnalyzeRefusal> refusal = project.Open(arguments, parsed.Request))
        return refusal;
    if (std::optional<TAnalyzeRefusal> refusal = applyInOrder(arguments, parsed, &project))
        return refusal;
    project.PutInto(parsed.Request);
    // The validator's answer gets no longer than a page.
    if (parsed.Request.Options.PageLimitMs > 0)
        parsed.Request.Options.ValidationLimitMs = parsed.Request.Options.PageLimitMs;
    return std::nullopt;
}

} // namespace

std::optional<TAnalyzeRefusal> Read_Analyze_Arguments(const QStringList &args, TAnalyzeArguments &parsed)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, Analyze_Option_Grammar(), arguments);
    if (!error.isEmpty())
        return wrongUsage(error);
    if (!arguments.Operands.isEmpty())
        return wrongUsage(QStringLiteral("unexpected argument \"%1\"").arg(arguments.Operands.front()));
    return arguments.Has("--request") ? fromRequest(arguments, parsed) : fromInputs(arguments, parsed);
}
