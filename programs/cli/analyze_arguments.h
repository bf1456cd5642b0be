#pragma once
// What the command line asks of one analyze run, and reading it.
#include <QString>
#include <QStringList>

#include <optional>

#include "engine/audits/audit_selection.h"
#include "engine/pipeline/analysis_request.h"

struct TAnalyzeArguments {
    TAnalysisRequest Request;
    QString Json;       // --json: where the results go as JSON ("-": standard output)
    QString ExportFile; // --export, as an absolute path
    // --fail-on: the checks that fail the run when they fail on the user's page.
    TAuditSelection FailOn;
    bool Yes = false;           // go on when a host name does not resolve
    bool ProgressLines = false; // events as JSON lines on standard output
};

// Why the command line is refused, and the exit status that says so.
struct TAnalyzeRefusal {
    QString Message;
    int Status;
};

// Reads `args` over `parsed`, which holds the stored settings: either the
// request of --request with the options that go with it, or the project's
// inputs (--project and the input options over it) with the run's options,
// each applied in the order given.
std::optional<TAnalyzeRefusal> Read_Analyze_Arguments(const QStringList &args, TAnalyzeArguments &parsed);
