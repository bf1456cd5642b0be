#pragma once
// The options of analyze in one table: each option's name, the value it
// takes, how it is applied, whether it goes with --request and its help. The
// option grammar, the parsing, the --request rule and the help all read it.
#include <QString>
#include <QStringView>

#include <span>
#include <vector>

#include "programs/cli/cli_options.h"

struct TAnalyzeArguments;

// How an option is applied.
enum class TAnalyzeOptionUse {
    Request,      // --request: the whole request as one JSON document
    Project,      // --project: a project file's inputs as the start
    ProjectInput, // an input of the project (programs/cli/project_inputs.h)
    Run,          // changes the run: Apply, in the order given
};

// Where the help lists an option.
enum class TAnalyzeHelpSection { Options, Branding, Lookups };

struct TAnalyzeOption {
    const char *Name;  // "--page"
    const char *Value; // the value as the help names it ("ADDRESS"); nullptr: a flag
    TAnalyzeOptionUse Use;
    TAnalyzeHelpSection Section = TAnalyzeHelpSection::Options;
    bool WithRequest = false; // may go with --request
    // For Run options: applies the value; what is wrong with it, else empty.
    QString (*Apply)(const QString &value, TAnalyzeArguments &arguments) = nullptr;
    // Its description in the help, one line each; nullptr: the option before
    // describes it too ("--google LIST, --bing LIST, --yahoo LIST").
    const char *Help = nullptr;
    // Description lines made when the help is (the checks --fail-on names).
    QString (*MoreHelp)() = nullptr;
};

// Every option, in the order the help lists them.
std::span<const TAnalyzeOption> Analyze_Options();
// The option named `name`; nullptr when there is none.
const TAnalyzeOption *Find_Analyze_Option(QStringView name);
// The options as the shared grammar reads them.
const std::vector<TCliOption> &Analyze_Option_Grammar();
// The help's listing of one section's options.
QString Analyze_Options_Help(TAnalyzeHelpSection section);
