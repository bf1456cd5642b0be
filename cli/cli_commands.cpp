/*
 * Builds the table of subcommands once, on first call, from each command's factory function, and
 * hands every caller that same table in the order listed.
 */
#include "cli/cli_command.h"

#include "cli/analyze_command.h"
#include "cli/history_command.h"
#include "cli/monitor_command.h"
#include "cli/project_command.h"
#include "cli/serp_command.h"
#include "cli/settings_command.h"
#include "cli/xpath_command.h"

const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> commands = {
        AnalyzeCommand(),
        ChartsCommand(),
        HistoryCommand(),
        MonitorCommand(),
        ProjectCommand(),
        SerpCommand(),
        SettingsCommand(),
        XPathCommand(),
    };
    return commands;
}
