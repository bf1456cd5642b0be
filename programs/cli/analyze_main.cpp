// pagewright-analyze: the analyze command of pagewright-cli as a program of
// its own, the only one that loads the browser engine. pagewright-cli hands
// "analyze ARGUMENTS" over to it as "pagewright-analyze ARGUMENTS".
#include <cstring>

#include <QCoreApplication>

#include "base/files/app_paths.h"
#include "engine/validation/checker_service.h"
#include "programs/cli/analyze_program.h"
#include "programs/cli/cli_app.h"

// The installed data folder as seen from this program's installed folder
// (set by the build).
#ifndef PAGEWRIGHT_DATA_FROM_ANALYZE
#define PAGEWRIGHT_DATA_FROM_ANALYZE "../../share/pagewright"
#endif

int main(int argc, char **argv)
{
    Set_Installed_Data_Folder(QStringLiteral(PAGEWRIGHT_DATA_FROM_ANALYZE));
    // The supervisor of the local markup checker, started by the analyses.
    if (argc == 2 && std::strcmp(argv[1], kCheckerServiceOption) == 0) {
        QCoreApplication app(argc, argv);
        return RunCheckerService();
    }
    return RunCliCommand(AnalyzeProgramCommand(), argc, argv);
}
