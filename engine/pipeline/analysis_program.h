#pragma once
// Where the analysis program (pagewright-analyze) is, for the programs that
// start it: the window and pagewright-cli. Paths only; the program's file
// name and folders come from the build.
#include <QString>
#include <QStringList>

// The analysis program's file name: "pagewright-analyze".
QString Analysis_Program_Name();

// Where a program whose executable is in `ownFolder` looks for the analysis
// program, in order: PAGEWRIGHT_ANALYZE_PROGRAM alone when that is set; else
// beside that program, then in the installed helper folder
// (../libexec/pagewright/ from bin/), then, for a program that runs from the
// build tree, where this build made it. Never on PATH or in the working
// directory. Absolute paths without duplicates.
QStringList Analysis_Program_Candidates(const QString &ownFolder);

// The first candidate that is an executable file; empty when none is.
QString Find_Analysis_Program(const QString &ownFolder);
