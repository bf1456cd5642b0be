/*
 * Picks help, the version or a command from the first argument, then hands the remaining arguments
 * to RunCliCommand. RunCliCommand answers the command's own --help before running it. The
 * argc/argv overloads decode the arguments as UTF-8, write to stdout and stderr, and flush both
 * before returning the status.
 */
#include "programs/cli/cli_app.h"

#include "programs/cli/cli_output.h"

#include <cstring>

#ifndef PAGEWRIGHT_VERSION
// A build without PAGEWRIGHT_VERSION defined reports version 0.0.0.
#define PAGEWRIGHT_VERSION "0.0.0"
#endif

namespace {

QString programHelp()
{
    QString help = QStringLiteral(
        "Usage: pagewright-cli COMMAND [ARGUMENTS]\n"
        "\n"
        "Pagewright without windows: its checks from a terminal or a script.\n"
        "\n"
        "Commands:\n");
    // A width of -10 left-aligns each name in ten characters so the summaries line up; "serp" gets
    // six spaces, then the two of the format. Longer names are not cut.
    for (const TCliCommand &command : CliCommands())
        help += QStringLiteral("  %1  %2\n").arg(QLatin1String(command.name), -10).arg(QLatin1String(command.summary));
    help += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help     show this help\n"
        "  -V, --version  show the version of Pagewright\n"
        "\n"
        "\"pagewright-cli COMMAND --help\" (or \"pagewright-cli help COMMAND\") explains a command.\n");
    return help;
}

// The pointer points into the static vector CliCommands returns, so it stays valid. Null when no
// name matches exactly, case included.
const TCliCommand *findCommand(const QString &name)
{
    for (const TCliCommand &command : CliCommands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

int unknownCommand(const QString &name, const TCliStreams &streams)
{
    CliWrite(streams.err, QStringLiteral("pagewright-cli: unknown command \"%1\"\n"
                                         "Run \"pagewright-cli --help\" for the list of commands.\n")
                              .arg(name));
    return CliUsageError;
}

// The program's arguments after its name, read as UTF-8.
QStringList decodeArguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromUtf8(argv[i], qsizetype(std::strlen(argv[i]))));
    return args;
}

// Both streams are flushed before the status goes back, so buffered text is written out first.
int flushed(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

} // namespace

int RunPagewrightCli(const QStringList &args, const TCliStreams &streams)
{
    // With no arguments the help goes to standard error as a usage error. Help that was asked for
    // goes to standard output with success.
    if (args.isEmpty()) {
        CliWrite(streams.err, programHelp());
        return CliUsageError;
    }
    const QString &first = args.front();
    if (first == u"-h" || first == u"--help") {
        CliWrite(streams.out, programHelp());
        return CliSuccess;
    }
    if (first == u"-V" || first == u"--version") {
        CliWrite(streams.out, QByteArray("pagewright-cli " PAGEWRIGHT_VERSION "\n"));
        return CliSuccess;
    }
    // "help" alone gives the program help, "help serp" gives that command's help, and an unknown
    // name is a usage error.
    if (first == u"help") {
        if (args.size() < 2) {
            CliWrite(streams.out, programHelp());
            return CliSuccess;
        }
        const TCliCommand *command = findCommand(args[1]);
        if (!command)
            return unknownCommand(args[1], streams);
        CliWrite(streams.out, QByteArray(command->help()));
        return CliSuccess;
    }
    const TCliCommand *command = findCommand(first);
    if (!command)
        return unknownCommand(first, streams);
    return RunCliCommand(*command, args.mid(1), streams);
}

int RunPagewrightCli(int argc, char **argv)
{
    return flushed(RunPagewrightCli(decodeArguments(argc, argv), TCliStreams{stdout, stderr}));
}

int RunCliCommand(const TCliCommand &command, const QStringList &args, const TCliStreams &streams)
{
    // indexOf gives -1 without "--", and mid(0, -1) keeps the whole list. So "-h" after "--" is an
    // operand and shows no help.
    const QStringList options = args.mid(0, args.indexOf(u"--"));
    if (options.contains(u"--help") || options.contains(u"-h")) {
        CliWrite(streams.out, QByteArray(command.help()));
        return CliSuccess;
    }
    // The command gets all its arguments, "--" and what follows included, and parses them itself.
    return command.run(args, streams);
}

int RunCliCommand(const TCliCommand &command, int argc, char **argv)
{
    return flushed(RunCliCommand(command, decodeArguments(argc, argv), TCliStreams{stdout, stderr}));
}
