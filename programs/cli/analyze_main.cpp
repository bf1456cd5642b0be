// pagewright-analyze: the analyze command of pagewright-cli as a program of
// its own, the only one that loads the browser engine. pagewright-cli hands
// "analyze ARGUMENTS" over to it as "pagewright-analyze ARGUMENTS".
#include "base/files/app_paths.h"
#include "programs/cli/analyze_program.h"
#include "programs/cli/cli_app.h"
#include "programs/cli/crawl_program.h"

#include <cstring>

// The installed data folder as seen from this program's installed folder
// (set by the build).
#ifndef PAGEWRIGHT_DATA_FROM_ANALYZE
#define PAGEWRIGHT_DATA_FROM_ANALYZE "../../share/pagewright"
#endif

int main(int argc, char **argv)
{
    Set_Installed_Data_Folder(QStringLiteral(PAGEWRIGHT_DATA_FROM_ANALYZE));
    // pagewright-cli hands its crawl command over as "crawl ARGUMENTS".
    if (argc > 1 && std::strcmp(argv[1], "crawl") == 0)
        return RunCliCommand(CrawlProgramCommand(), argc - 1, argv + 1);
    return RunCliCommand(AnalyzeProgramCommand(), argc, argv);
}
