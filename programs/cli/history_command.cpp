/*
 * Provides two commands over a project file. history prints the project's whole position history
 * as CSV, or merges a CSV into it with --import. charts writes the project's monitoring page. Both
 * require exactly one FILE operand, make it absolute and refuse a missing file before any other
 * work. Failures go through one helper that prefixes the command name and returns the exit status.
 * Errors from the history and report code arrive as exceptions and become input or output
 * statuses. Each command's help text is built once, on first request.
 */
#include "programs/cli/history_command.h"

#include <QDir>
#include <QFileInfo>

#include "base/ini/ini_file.h"
#include "base/files/working_directory.h"
#include "programs/cli/cli_command.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/cli_usage.h"
#include "engine/history/history_csv.h"
#include "engine/history/monitoring_report.h"

namespace {

// The usage line both refuses wrong arguments and heads the --help text.
constexpr TCliUsage kHistoryUsage{"history", "Usage: pagewright-cli history FILE [--import CSV]\n"};

const char kHistoryHelp[] =
    "Prints a project's whole position history as CSV (RFC 4180): the header line\n"
    "\"keyword,engine,page,date,position\", then one row per stored day; a failed\n"
    "search is -1, not found on the first two result pages 0. Every history set is\n"
    "printed, also those of keywords, engines or pages the project no longer has.\n"
    "\n"
    "  --import CSV   merges such rows (a header line is optional; \"-\" reads\n"
    "                 standard input) into the project's history: a day already\n"
    "                 stored is overwritten, other days are added. A file with a\n"
    "                 bad row is refused as a whole, naming its line; the project\n"
    "                 is then unchanged. The CSV may be UTF-8 or Windows-1252\n"
    "                 (as spreadsheet programs on Windows write it).\n"
    "\n"
    "A text a spreadsheet would take for a formula (starting with =, +, @, or -\n"
    "and no number) is written with a ' before it; the import takes it off.\n"
    "\n"
    "Examples:\n"
    "  pagewright-cli history shop.pgwr > shop-history.csv\n"
    "  pagewright-cli history shop.pgwr --import other-tool-export.csv\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 the project (or one over 256 MB) or\n"
    "the CSV cannot be read, a row is refused, or the project cannot be written,\n"
    "4 the output cannot be written.\n";

constexpr TCliUsage kChartsUsage{"charts", "Usage: pagewright-cli charts FILE [--output DIR]\n"};

const char kChartsHelp[] =
    "Writes the project's Monitoring page, \"Monitoring Charts.html\": a chart per\n"
    "keyword and engine domain with a line per page over the last month, position\n"
    "1 at the top, and prints its path. The page needs nothing from the internet.\n"
    "\n"
    "  --output DIR   write the page (and its chart scripts) into DIR; without it\n"
    "                 the page goes into the \"Monitoring\" folder of the project's\n"
    "                 working directory, where the main window finds it\n"
    "\n"
    "An existing \"Monitoring Charts.html\" that is a symbolic link is not written\n"
    "through (the run fails with status 4).\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 the project cannot be read (or is over\n"
    "256 MB), 3 no working directory can be created, 4 the page cannot be written.\n";

// Writes the message to standard error under the command's name and returns `status` as the exit
// status.
int failure(const TCliStreams &streams, const char *command, const QString &message, int status)
{
    return CliCommandFailure(streams.err, command, message, status);
}

int runHistory(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, {{"--import", true}}, arguments);
    if (!error.isEmpty())
        return kHistoryUsage.Refuse(streams.err, error);
    if (arguments.Operands.size() != 1)
        return kHistoryUsage.Refuse(streams.err, QStringLiteral("one FILE is needed"));
    // Made absolute for the work that follows, while the error message still quotes the operand as
    // it was typed.
    const QString file = QFileInfo(arguments.Operands.front()).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return failure(streams, "history", QStringLiteral("\"%1\": no such project file").arg(arguments.Operands.front()),
                       CliInputError);

    if (!arguments.Has("--import")) {
        QString csv;
        try {
            // A history that cannot be read arrives as THistoryCsvError and gives status 2.
            csv = Export_History_Csv(file);
        } catch (const THistoryCsvError &failed) {
            return failure(streams, "history", QString::fromStdString(failed.what()), CliInputError);
        }
        // The CSV is written as UTF-8; a write failure gives status 4.
        const QString problem = CliWriteOutput(streams.out, csv.toUtf8());
        if (!problem.isEmpty())
            return failure(streams, "history", problem, CliOutputError);
        return CliSuccess;
    }
    const QString source = arguments.Value("--import");
    QByteArray bytes;
    QString readError;
    // "-" is read through /dev/stdin, so one file reader serves both cases.
    if (!CliReadInputFile(source == u"-" ? QStringLiteral("/dev/stdin") : source, bytes, readError))
        return failure(streams, "history", readError, CliInputError);
    bool mixed = false;
    // Mixed bytes give only a warning on standard error; the import goes on with the decoded text.
    const QString csv = Decode_Csv_Bytes(bytes, mixed);
    if (mixed)
        CliWrite(streams.err, QStringLiteral("pagewright-cli history: warning: \"%1\" mixes UTF-8 and other bytes; "
                                             "the other bytes were read as Windows-1252\n")
                                  .arg(source));
    try {
        // The day count goes to standard error, leaving standard output empty during an import.
        const int rows = Import_History_Csv(file, csv);
        CliWrite(streams.err, QStringLiteral("%1 days merged into %2\n").arg(rows).arg(file));
    } catch (const THistoryProjectError &failed) {
        return failure(streams, "history",
                       QStringLiteral("nothing merged into \"%1\": %2").arg(file, QString::fromStdString(failed.what())),
                       CliInputError);
    } catch (const THistoryCsvError &refused) {
        return failure(streams, "history",
                       QStringLiteral("%1: %2 (nothing merged into \"%3\")")
                           .arg(source, QString::fromStdString(refused.what()), file),
                       CliInputError);
    }
    return CliSuccess;
}

int runCharts(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, {{"--output", true}}, arguments);
    if (!error.isEmpty())
        return kChartsUsage.Refuse(streams.err, error);
    if (arguments.Operands.size() != 1)
        return kChartsUsage.Refuse(streams.err, QStringLiteral("one FILE is needed"));
    const QString file = QFileInfo(arguments.Operands.front()).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return failure(streams, "charts", QStringLiteral("\"%1\": no such project file").arg(arguments.Operands.front()),
                       CliInputError);
    // An unreadable project fails here with status 2, before any working directory is created or
    // any page is written.
    const QString unreadable = TIniFile(file).ReadProblem();
    if (!unreadable.isEmpty())
        return failure(streams, "charts", unreadable, CliInputError);
    try {
        QString page;
        if (arguments.Has("--output")) {
            // The --output folder is made absolute before it is handed on.
            page = Write_Monitoring_Page(file, QFileInfo(arguments.Value("--output")).absoluteFilePath());
        } else {
            // The project's working directory, so that the main window shows this page.
            if (!Find_Project_Working_Directory(file)) {
                if (!Create_Working_Directory())
                    return failure(streams, "charts", QStringLiteral("Cannot create the working directory\n%1")
                                                          .arg(Working_Directory_Error()), 3);
                Lock_Working_Directory(file);
            }
            page = GenerateMonitoringReport(file);
        }
        // Only the page's path goes to standard output.
        CliWrite(streams.out, page + u'\n');
    } catch (const TMonitoringReportError &refused) {
        // Any refusal while writing the page gives status 4.
        return failure(streams, "charts", QString::fromStdString(refused.what()), CliOutputError);
    }
    return CliSuccess;
}

} // namespace

TCliCommand HistoryCommand()
{
    return {"history", "print a project's position history as CSV, or merge CSV into it",
            [] {
                // Static, so the text outlives the returned pointer; it is built on the first call
                // only.
                static const QByteArray help = kHistoryUsage.Help(kHistoryHelp);
                return help.constData();
            },
            runHistory};
}

TCliCommand ChartsCommand()
{
    return {"charts", "write a project's Monitoring page (position charts)",
            [] {
                // Static for the same reason as history's help text: the returned pointer must
                // stay valid.
                static const QByteArray help = kChartsUsage.Help(kChartsHelp);
                return help.constData();
            },
            runCharts};
}
