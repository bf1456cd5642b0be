/*
 * Implements the history and charts subcommands on a project file. Each runner parses its options
 * with ParseCliArguments and requires exactly one existing project FILE. It then prints or merges
 * the position history as CSV, or writes the monitoring page. Errors go through usageError or
 * failure, whose return value the runner returns directly as its exit status. The two factories at
 * the end pair each runner with its name, summary and help text.
 */
#include "cli/history_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/working_directory.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "monitoring/history/history_csv.h"
#include "monitoring/history/monitoring_report.h"

namespace {

// The short usage lines go to CliUsageFailure with each usage error; the help strings are the full
// --help texts.
const char kHistoryUsage[] = "Usage: pagewright-cli history FILE [--import CSV]\n";

const char kHistoryHelp[] =
    "Usage: pagewright-cli history FILE [--import CSV]\n"
    "\n"
    "Prints a project's whole position history as CSV (RFC 4180): the header line\n"
    "\"keyword,engine,page,date,position\", then one row per stored day; a failed\n"
    "search is -1, not found on the first two result pages 0. Every history set is\n"
    "printed, also those of keywords, engines or pages the project no longer has.\n"
    "\n"
    "  --import CSV   merges such rows (a header line is optional; \"-\" reads\n"
    "                 standard input) into the project's history: a day already\n"
    "                 stored is overwritten, other days are added. A file with a\n"
    "                 bad row is refused as a whole, naming its line; the project\n"
    "                 is then unchanged.\n"
    "\n"
    "Examples:\n"
    "  pagewright-cli history shop.pgwr > shop-history.csv\n"
    "  pagewright-cli history shop.pgwr --import other-tool-export.csv\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 the project or the CSV cannot be read,\n"
    "a row is refused, or the project cannot be written.\n";

const char kChartsUsage[] = "Usage: pagewright-cli charts FILE [--output DIR]\n";

const char kChartsHelp[] =
    "Usage: pagewright-cli charts FILE [--output DIR]\n"
    "\n"
    "Writes the project's Monitoring page, \"Monitoring Charts.html\": a chart per\n"
    "keyword and engine domain with a line per page over the last month, position\n"
    "1 at the top, and prints its path. The page needs nothing from the internet.\n"
    "\n"
    "  --output DIR   write the page (and its chart scripts) into DIR; without it\n"
    "                 the page goes into the \"Monitoring\" folder of the project's\n"
    "                 working directory, where the main window finds it\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 the project cannot be read, 3 no\n"
    "working directory can be created, 4 the page cannot be written.\n";

// Thin wrappers that report on standard error and hand back the status, so a runner can return the
// call directly.
int usageError(const TCliStreams &streams, const char *command, const char *usage, const QString &message)
{
    return CliUsageFailure(streams.err, command, usage, message);
}

int failure(const TCliStreams &streams, const char *command, const QString &message, int status)
{
    return CliCommandFailure(streams.err, command, message, status);
}

int runHistory(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, {{"--import", true}}, arguments);
    if (!error.isEmpty())
        return usageError(streams, "history", kHistoryUsage, error);
    // No FILE and two FILEs are both usage errors, for example "history a.pgwr b.pgwr".
    if (arguments.Operands.size() != 1)
        return usageError(streams, "history", kHistoryUsage, QStringLiteral("one FILE is needed"));
    // The absolute path is used from here on, while error messages quote the operand as it was
    // typed.
    const QString file = QFileInfo(arguments.Operands.front()).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return failure(streams, "history", QStringLiteral("\"%1\": no such project file").arg(arguments.Operands.front()),
                       CliInputError);

    // Without --import the command only reads: the whole CSV goes to standard output in one write.
    if (!arguments.Has("--import")) {
        CliWrite(streams.out, Export_History_Csv(file));
        return CliSuccess;
    }
    const QString source = arguments.Value("--import");
    QByteArray bytes;
    QString readError;
    // "-" is read through /dev/stdin, so one file reader serves both cases.
    if (!CliReadInputFile(source == u"-" ? QStringLiteral("/dev/stdin") : source, bytes, readError))
        return failure(streams, "history", readError, CliInputError);
    try {
        // A refused CSV arrives as THistoryCsvError, whose message is prefixed with the CSV source
        // name and gives status 2.
        const int rows = Import_History_Csv(file, QString::fromUtf8(bytes));
        // The merge count goes to standard error, so standard output stays empty when importing.
        CliWrite(streams.err, QStringLiteral("%1 days merged into %2\n").arg(rows).arg(file));
    } catch (const THistoryCsvError &refused) {
        return failure(streams, "history", QStringLiteral("%1: %2").arg(source, QString::fromStdString(refused.what())),
                       CliInputError);
    }
    return CliSuccess;
}

int runCharts(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, {{"--output", true}}, arguments);
    if (!error.isEmpty())
        return usageError(streams, "charts", kChartsUsage, error);
    if (arguments.Operands.size() != 1)
        return usageError(streams, "charts", kChartsUsage, QStringLiteral("one FILE is needed"));
    const QString file = QFileInfo(arguments.Operands.front()).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return failure(streams, "charts", QStringLiteral("\"%1\": no such project file").arg(arguments.Operands.front()),
                       CliInputError);
    try {
        QString page;
        // With --output the page goes into the given folder, made absolute; no working directory
        // is looked up or created.
        if (arguments.Has("--output")) {
            page = Write_Monitoring_Page(file, QFileInfo(arguments.Value("--output")).absoluteFilePath());
        } else {
            // The project's working directory, so that the main window shows this page.
            if (!Find_Project_Working_Directory(file)) {
                if (!Create_Working_Directory())
                    return failure(streams, "charts", QStringLiteral("Can not create working directory\n%1")
                                                          .arg(Working_Directory_Error()), 3);
                Lock_Working_Directory(file);
            }
            page = GenerateMonitoringReport(file);
        }
        // Both branches yield the page's path, which is printed on its own line.
        CliWrite(streams.out, page + u'\n');
    } catch (const TMonitoringReportError &refused) {
        // Write problems arrive as TMonitoringReportError and give status 4.
        return failure(streams, "charts", QString::fromStdString(refused.what()), 4);
    }
    return CliSuccess;
}

} // namespace

// Pairs the name "history" with its summary, its help text and runHistory; ChartsCommand does the
// same for charts.
TCliCommand HistoryCommand()
{
    return {"history", "print a project's position history as CSV, or merge CSV into it", [] { return kHistoryHelp; },
            runHistory};
}

TCliCommand ChartsCommand()
{
    return {"charts", "write a project's Monitoring page (position charts)", [] { return kChartsHelp; }, runCharts};
}
