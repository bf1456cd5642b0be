#pragma once
// Where an analyze run's results go besides its working directory: the JSON
// (--json) is checked before anything is loaded and written once the run is
// done.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "programs/cli/analyze_arguments.h"
#include "programs/cli/cli_command.h"

// What the command refuses before anything is loaded: where the results
// would go. Empty when all is well.
QString Analyze_Output_Problem(const TAnalyzeArguments &parsed);

// Writes the JSON to `target` ("-": standard output), making its folder;
// false, saying so on standard error, when it cannot.
bool Write_Analyze_Json(const QString &target, const QByteArray &json, const TCliStreams &streams);
