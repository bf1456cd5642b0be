#pragma once
// How one analysis run goes (time-outs, validation, where the report goes)
// and how it ended. QtCore only: the window hands these to the analysis
// program and reads the outcome back without linking the pipeline.
#include <QString>

#include "engine/validation/validation_service.h"

struct TAnalyseOptions {
    // How long a document may take before an interactive one counts as loaded.
    int DocumentReadyTimeoutMs = 30000;
    // How long a page may take in all (loading and measuring) before it is
    // measured as a failed load; 0 waits as long as it takes.
    int PageLimitMs = 0;
    // How long the validator may take to answer before the page's verdict is
    // that it could not be checked; 0 waits as long as it takes.
    int ValidationLimitMs = 120000;
    bool Validate = true;
    TValidationService Validation;
    // The project file that owns the working directory, when the project has one.
    QString ProjectFile;
    // A folder to use as the working directory instead of the usual ones.
    QString WorkingDirectory;
    // When another run holds the working directory: wait until it is free
    // (until cancelled) instead of refusing it.
    bool WaitForWorkingDirectory = false;
    // The browser that loads the pages: a path or a name on PATH; empty: the
    // usual one on PATH. The program that runs the analysis chooses it, so
    // the request's JSON form does not carry it.
    QString BrowserProgram;
};

// How a run ended.
struct TAnalysisOutcome {
    enum TKind {
        Finished,                // every page measured and validated, report written if a writer is set
        Refused,                 // no page or no keyword, or no browser to load them: nothing was measured
        NoWorkingDirectory,      // the working directory could not be created
        WorkingDirectoryRefused, // in use by another run, or holds a "Report_Files" of someone else's
        Cancelled,               // cancelled: no report
        ReportFailed,            // the report could not be written (the message says why)
        Failed,                  // the analysis program crashed, hung or was killed (the message says so)
    };
    TKind Kind = Finished;
    QString ReportPath;       // the written "Full Report.html" when finished
    QString WorkingDirectory; // where the run wrote, when it got that far
    // A finished run whose own page the server answered with an error (400
    // or more): that status. What was measured is the error page.
    int ErrorAnswerStatus = 0;
};

// The kind as a word ("finished", "cancelled", ...) and back; unknown words
// read as Failed.
QString Outcome_Kind_Name(TAnalysisOutcome::TKind kind);
TAnalysisOutcome::TKind Outcome_Kind_From_Name(const QString &name);
