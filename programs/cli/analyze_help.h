#pragma once
// The analyze command's one-line summary and its --help text. pagewright-cli
// lists and explains the command itself; the analysis program it hands the
// command over to (pagewright-analyze) answers --help with the same text.

inline constexpr char kAnalyzeSummary[] = "analyse a page, its keywords and its competitors";

// The --help text: the usage, then the options from their table
// (programs/cli/analyze_options.h).
const char *AnalyzeHelp();
