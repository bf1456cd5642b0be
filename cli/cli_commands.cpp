#include "cli/cli_command.h"

#include "cli/analyze_command.h"
#include "cli/serp_command.h"
#include "cli/settings_command.h"
#include "cli/xpath_command.h"

const std::vector<TCliCommand> &CliCommands()
{
    static const std::vector<TCliCommand> commands = {
        AnalyzeCommand(),
        SerpCommand(),
        SettingsCommand(),
        XPathCommand(),
    };
    return commands;
}
