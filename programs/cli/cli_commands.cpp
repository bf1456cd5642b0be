/*
 * Builds the list of every subcommand once, on the first call, in the order the help shows them.
 * The static vector lives for the whole program, so pointers into it stay valid.
 */
#include "programs/cli/cli_command.h"

#include "programs/cli/analyze_command.h"
#include "programs/cli/crawl_command.h"
#include "programs/cli/history_command.h"
#include "programs/cli/monitor_command.h"
#include "programs/cli/project_command.h"
#include "programs/cli/serp_command.h"
#include "programs/cli/settings_command.h"
#include "programs/cli/xpath_command.h"

const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> commands = {
        AnalyzeCommand(),
        ChartsCommand(),
        CrawlCommand(),
        HistoryCommand(),
        MonitorCommand(),
        ProjectCommand(),
        SerpCommand(),
        SettingsCommand(),
        XPathCommand(),
    };
    return commands;
}
