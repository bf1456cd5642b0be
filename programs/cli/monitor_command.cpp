/*
 * Implements the "monitor" command. runMonitor parses the arguments against kOptions, insists on
 * exactly one action, and keeps --shard and --projects to --due before it dispatches. --add and
 * --remove change the shared monitored list and tell the tray monitor, and --list reads that list
 * and prints a table or JSON. Measuring one FILE or every due project first builds search settings
 * from the stored ones plus this run's options, then makes sure a QCoreApplication exists, because
 * the workers report through an event loop. A TMeasurementReport gathers the positions, and finish
 * turns it into output and an exit status.
 */
#include "programs/cli/monitor_command.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

#include "base/ini/ini_file.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "engine/fleet/due_rule.h"
#include "programs/cli/cli_usage.h"
#include "engine/fleet/due_run.h"
#include "engine/fleet/measurement_claim.h"
#include "engine/history/monitoring_cycle.h"
#include "engine/history/project_measurement.h"
#include "engine/history/project_monitoring_info.h"
#include "engine/project/project_file.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "engine/search/search_settings.h"
#include "base/settings/stored_settings.h"
#include "platform/tray_channel/tray_notify.h"

namespace {

// Command name and usage synopsis. Help builds the full help text from them, and Refuse is the
// path every wrong-usage error takes; input and storage problems go through inputError instead.
constexpr TCliUsage kUsage{
    "monitor",
    "Usage: pagewright-cli monitor --add FILE | --remove FILE | --list [--json]\n"
    "       pagewright-cli monitor FILE [--json] [search options]\n"
    "       pagewright-cli monitor --due [--projects DIR] [--shard I/N] [--json] [search options]\n"};

// The help is built once into a function-local static QByteArray, so the returned pointer stays
// valid for the rest of the program; the data of a temporary would dangle.
const char *helpText()
{
    static const QByteArray help = kUsage.Help(
        "Rank monitoring from a terminal. The monitored list is the one the main\n"
        "window's monitoring box and the tray monitor use; a running tray monitor is\n"
        "told of every change.\n"
        "\n"
        "  --add FILE      monitors the project (it is due at once)\n"
        "  --remove FILE   stops monitoring it; its history stays in the file\n"
        "  --list          the monitored projects: path, last measuring time and\n"
        "                  whether a measurement is due (24 hours after the last)\n"
        "  FILE            measures the project now: its pages for its keywords on\n"
        "                  every selected engine domain, two result pages each, and\n"
        "                  appends the positions to its history as today's (a second\n"
        "                  measurement on one day replaces the first)\n"
        "  --due           measures, one after another, every monitored project that\n"
        "                  is due, stamping each measuring time as its measurement\n"
        "                  starts, as the tray monitor does (for a systemd timer or cron);\n"
        "                  a project is checked and stamped under its file's lock, so\n"
        "                  two runs at once never measure one project twice\n"
        "  --projects DIR  with --due: instead of the monitored list, every *.pgwr\n"
        "                  below DIR whose monitoring is switched on (\"project set\n"
        "                  FILE --monitor on\"); the file keeps its measuring time\n"
        "  --shard I/N     with --due: only the projects of shard I of N (0 <= I < N),\n"
        "                  so that N workers share the due projects; a project's shard\n"
        "                  comes from the FNV-1a 64-bit hash h of its path relative\n"
        "                  to DIR (of its resolved absolute path on the monitored\n"
        "                  list), UTF-8: floor(h * N / 2^64)\n"
        "  --json          machine-readable output: for --list\n"
        "                  [{\"project\", \"lastMeasured\": ISO 8601 or null, \"due\"}],\n"
        "                  for FILE [{\"project\", \"keyword\", \"engine\", \"page\",\n"
        "                  \"position\"}], for --due one entry per project measured\n"
        "                  [{\"project\", \"measured\": ISO 8601 (UTC), \"positions\":\n"
        "                  [{\"keyword\", \"engine\", \"page\", \"position\"}], \"error\":\n"
        "                  null or why something was not stored}]\n"
        "\n"
        "Positions: 1 and up as found, 0 not found on the first two result pages,\n"
        "-1 the search failed. The table shows \"not found\" and \"failed\" for those.\n"
        "\n"
        "Search options (they start from the stored settings):\n"
        "  --google-host HOST       host that searches for the main Google domain go to\n"
        "  --bing-host HOST         host that Bing searches go to (may carry a port)\n"
        "  --ca-certificates FILE   PEM certificates to trust besides the system's\n"
        "  --search-pause MS        pause between two searches of one engine\n"
        "  --diagnostic-folder DIR  keep every fetched result page in DIR (if it exists)\n"
        "\n"
        "Examples:\n"
        "  pagewright-cli monitor --add ~/projects/shop.pgwr\n"
        "  pagewright-cli monitor --list --json\n"
        "  pagewright-cli monitor --due\n"
        "  pagewright-cli monitor --due --projects /srv/projects --shard 2/4 --json\n"
        "\n"
        "Exit status: 0 done, 1 wrong usage, 2 a project or the list cannot be read\n"
        "or written (a measurement whose results could not be stored counts too),\n"
        "3 every search of the run failed, so no position could be checked (\"failed\"\n"
        "is stored for each; check the connection and the search hosts).\n");
    return help.constData();
}

// Every search of the run failed: nothing was checked, which is not "not found".
constexpr int kCliNothingChecked = 3;

// Every option the command accepts. The second member is true for those that take a value (--add
// FILE, --shard I/N) and false for plain switches (--list, --due, --json).
const std::vector<TCliOption> kOptions = {
    {"--add", true},         {"--remove", true},          {"--list", false},
    {"--due", false},        {"--json", false},           {"--google-host", true},
    {"--bing-host", true},   {"--ca-certificates", true}, {"--search-pause", true},
    {"--diagnostic-folder", true}, {"--projects", true}, {"--shard", true}};


// Prints the message as a "monitor" failure and returns CliInputError, the status for a project or
// list that cannot be read or written.
int inputError(const TCliStreams &streams, const QString &message)
{
    return CliCommandFailure(streams.err, "monitor", message, CliInputError);
}

// Paths are made absolute against the current directory before they reach the list, the project
// check or the measurement, so an entry does not depend on where the command was run.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The stored search settings with this run's options over them.
QString searchSettings(const TCliArguments &arguments, TSearchSettings &settings)
{
    // Starts from the stored service settings. Value(name, fallback) keeps the stored field when
    // the option is absent, so only the options given override anything.
    TServiceSettings service = TServiceSettings::Load();
    service.GoogleHost = arguments.Value("--google-host", service.GoogleHost);
    service.BingHost = arguments.Value("--bing-host", service.BingHost);
    service.DiagnosticFolder = arguments.Value("--diagnostic-folder", service.DiagnosticFolder);
    // The pause must parse as a whole integer of 0 or more. For example "abc" fails toInt and "-5"
    // is negative, and both give the same message.
    if (arguments.Has("--search-pause")) {
        bool ok = false;
        service.SearchPauseMs = arguments.Value("--search-pause").toInt(&ok);
        if (!ok || service.SearchPauseMs < 0)
            return QStringLiteral("--search-pause takes milliseconds, 0 or more");
    }
    // A non-empty result from applying the stored settings is reported as a problem with the
    // stored CA-certificates setting, before any file from this run is added.
    const QString stored = Apply_Search_Service_Settings(settings, service);
    if (!stored.isEmpty())
        return QStringLiteral("stored setting %1: %2").arg(QLatin1String(SettingName::CaCertificates), stored);
    // --ca-certificates may be repeated; each file is added after the stored ones, and the first
    // that fails stops the loop with its text.
    for (const QString &pemFile : arguments.Values("--ca-certificates")) {
        const QString problem = Add_Search_Ca_Certificates(settings, pemFile);
        if (!problem.isEmpty())
            return problem;
    }
    // An empty string means success; the caller treats any text as an input error.
    return {};
}

// What reading the list found amiss (a damaged measuring time), once per run.
void warnAboutList(const TCliStreams &streams)
{
    // Static, so across calls in one process each distinct warning reaches stderr once, however
    // often the list is read or changed.
    static QStringList shown;
    for (const QString &warning : MonitoredProjects().Warnings)
        if (!shown.contains(warning)) {
            shown.append(warning);
            CliWrite(streams.err, QStringLiteral("pagewright-cli monitor: warning: %1\n").arg(warning));
        }
}

// Adds or removes one absolute path on the monitored list, refusing to add a project that is
// missing, unreadable or cannot be monitored.
int changeList(const QString &file, bool adding, const TCliStreams &streams)
{
    // Only adding checks that the file exists, so an entry whose file has since been deleted can
    // still be removed.
    if (adding && !QFileInfo(file).isFile())
        return inputError(streams, QStringLiteral("\"%1\": no such project file").arg(file));
    if (adding) {
        // Monitoring that can never give a position is not switched on.
        TMonitoringObstacle obstacle = TMonitoringObstacle::None;
        try {
            // An unreadable project file throws TProjectFileError, whose text becomes the input
            // error; the list is not touched.
            obstacle = Monitoring_Obstacle(Read_Project_File(file));
        } catch (const TProjectFileError &error) {
            return inputError(streams, QString::fromUtf8(error.what()));
        }
        if (obstacle != TMonitoringObstacle::None)
            return inputError(streams, QStringLiteral("--add: \"%1\" cannot be monitored: %2; it was not added")
                                           .arg(file, Monitoring_Obstacle_Text(obstacle)));
    }
    // A TRegistryError means the list could not be read or written; the error returns before the
    // tray is notified.
    try {
        if (adding)
            MonitoredProjects().AddMonitored(file);
        else
            MonitoredProjects().RemoveMonitored(file);
    } catch (const TRegistryError &error) {
        // Warnings found while reading the list are shown even when the change failed, ahead of
        // the error itself.
        warnAboutList(streams);
        return inputError(streams, QString::fromStdString(error.what()));
    }
    warnAboutList(streams);
    // The tray monitor is told only after a successful change.
    Notify_Tray_Monitorlist_Changed();
    return CliSuccess;
}

// Re-reads the list from storage. Items and LastChecked are parallel, so index i of both describes
// one project.
int listProjects(bool json, const TCliStreams &streams)
{
    try {
        MonitoredProjects().Load();
    } catch (const TRegistryError &error) {
        return inputError(streams, QString::fromStdString(error.what()));
    }
    warnAboutList(streams);
    const TMonitoredProjects &list = MonitoredProjects();
    // One "now" is taken before the loop, so every entry's due state is judged at the same
    // instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray entries;
    QString table;
    for (qsizetype i = 0; i < list.Items.size(); ++i) {
        // A LastChecked of 0 means never measured: "never" in the table and null in the JSON.
        const TDateTime last = list.LastChecked[i];
        const bool due = Is_Listed_Project_Due(list, int(i), now);
        const QString lastText = last == 0 ? QString() : QDateTimeFromDateTime(last).toString(Qt::ISODate);
        entries.append(QJsonObject{{u"project"_qs, list.Items[i]},
                                   {u"lastMeasured"_qs, last == 0 ? QJsonValue() : QJsonValue(lastText)},
                                   {u"due"_qs, due}});
        // Tab-separated row: path, last measuring time, due state; the path goes through
        // CliEscapeLine before it is written.
        table += QStringLiteral("%1\t%2\t%3\n")
                     .arg(CliEscapeLine(list.Items[i]), last == 0 ? QStringLiteral("never") : lastText,
                          due ? QStringLiteral("due") : QStringLiteral("not due"));
    }
    // With an empty list the JSON form prints an empty array and the table form prints nothing.
    CliWrite(streams.out, json ? QJsonDocument(entries).toJson(QJsonDocument::Indented) : table.toUtf8());
    return CliSuccess;
}

// Measures the project now, stamping it if it is on the monitored list, and
// waits for its three search families.
void measure(TMonitoringCycle &cycle, const QString &file,
             const std::function<void(const QString &, const TProjectMeasurement &)> &done)
{
    // A local event loop blocks until MeasurementFinished arrives; the handler passes the result
    // to done, then quits the loop. It is connected before StartProject, so the signal cannot be
    // missed.
    QEventLoop loop;
    const auto connection = QObject::connect(&cycle, &TMonitoringCycle::MeasurementFinished, &loop,
                                             [&](const QString &project, const TProjectMeasurement &info) {
                                                 done(project, info);
                                                 loop.quit();
                                             });
    // A list that cannot be stamped does not keep the positions asked for
    // from being measured and stored.
    QString unstamped;
    // The stamp is taken before the searches start, so the recorded time is when this measurement
    // began. Any problem text in unstamped is not looked at.
    Stamp_Listed_Project(file, QDateTime::currentDateTimeUtc(), unstamped);
    cycle.StartProject(file);
    loop.exec();
    // Disconnecting keeps a later signal from the same cycle from reaching this function's loop
    // and done once they are gone.
    QObject::disconnect(connection);
}

// Turns a position into table text: for example 3 prints "3", while the failed and not-found
// markers print words. The JSON output keeps the number itself.
QString positionText(std::int32_t position)
{
    if (position == kPositionFailed)
        return QStringLiteral("failed");
    if (position == kPositionNotFound)
        return QStringLiteral("not found");
    return QString::number(position);
}

// Output and tally of one run. Json and Table grow in step, and Failed records that some results
// could not be stored.
struct TMeasurementReport {
    QJsonArray Json;
    QString Table;
    bool Failed = false;
    int Searches = 0;       // positions measured
    int FailedSearches = 0; // of those, searches that failed

    void Count(std::int32_t position)
    {
        ++Searches;
        if (position == kPositionFailed)
            ++FailedSearches;
    }
    // True only when at least one search was made and all of them failed: 4 of 4 failed gives
    // true, 3 of 4 gives false, and 0 searches gives false, so an empty run still ends in success.
    bool NothingChecked() const { return Searches > 0 && FailedSearches == Searches; }
};

// Adds each measured position of one project to the tally, the JSON and the table. Write errors
// mark the run failed; a "nothing to measure" note is printed but does not.
void report(const QString &file, const TProjectMeasurement &info, TMeasurementReport &out, const TCliStreams &streams)
{
    for (const TMeasuredPosition &measured : info.Measured) {
        out.Count(measured.Position);
        out.Json.append(QJsonObject{{u"project"_qs, file},
                                    {u"keyword"_qs, measured.Keyword},
                                    {u"engine"_qs, measured.Engine},
                                    {u"page"_qs, measured.Url},
                                    {u"position"_qs, measured.Position}});
        out.Table += QStringLiteral("%1\t%2\t%3\t%4\n")
                         .arg(CliEscapeLine(measured.Keyword), CliEscapeLine(measured.Engine),
                              CliEscapeLine(measured.Url), positionText(measured.Position));
    }
    for (const QString &error : info.WriteErrors) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli monitor: %1\n").arg(error));
        out.Failed = true;
    }
    if (const QString nothing = info.NothingToMeasure(); !nothing.isEmpty())
        CliWrite(streams.err, QStringLiteral("pagewright-cli monitor: \"%1\": %2\n").arg(file, nothing));
}

// JSON is printed even when empty, so scripts always get an array; the table and its header appear
// only when there are rows.
int finish(const TMeasurementReport &measured, bool json, const TCliStreams &streams)
{
    if (json)
        CliWrite(streams.out, QJsonDocument(measured.Json).toJson(QJsonDocument::Indented));
    else if (!measured.Table.isEmpty())
        CliWrite(streams.out, QStringLiteral("keyword\tengine\tpage\tposition\n") + measured.Table);
    // Failed is checked first, so a run whose results could not be stored returns CliInputError
    // even if every search also failed.
    if (measured.Failed)
        return CliInputError;
    if (measured.NothingChecked()) {
        // Example: 6 searches, all failed, prints "every search failed (6 of 6)" and returns
        // kCliNothingChecked.
        CliWrite(streams.err, QStringLiteral("pagewright-cli monitor: every search failed (%1 of %1), so no "
                                             "position could be checked; check the connection and the search "
                                             "hosts (pagewright-cli settings)\n")
                                  .arg(measured.Searches));
        return kCliNothingChecked;
    }
    return CliSuccess;
}

int measureOne(const QString &file, const TSearchSettings &settings, bool json, const TCliStreams &streams)
{
    // The file is checked for existence and readability before a cycle is built, so a bad path
    // never starts any searches.
    if (!QFileInfo(file).isFile())
        return inputError(streams, QStringLiteral("\"%1\": no such project file").arg(file));
    if (const QString unreadable = TIniFile(file).ReadProblem(); !unreadable.isEmpty())
        return inputError(streams, unreadable);
    TMeasurementReport measured;
    // The cycle runs the searches with these settings; measure blocks until it finishes, and the
    // lambda fills the report.
    TMonitoringCycle cycle(settings);
    measure(cycle, file, [&](const QString &project, const TProjectMeasurement &info) {
        report(project, info, measured, streams);
    });
    return finish(measured, json, streams);
}

// Run_Due_Measurements calls the lambda once for each project it measured; count tallies those
// calls so an empty run can be reported.
int measureDue(const TDueRunOptions &options, bool json, const TCliStreams &streams)
{
    TMeasurementReport measured;
    int count = 0;
    const QString problem = Run_Due_Measurements(options, [&](const TDueMeasurement &done) {
        ++count;
        QJsonArray positions;
        for (const TMeasuredPosition &position : done.Positions) {
            measured.Count(position.Position);
            positions.append(QJsonObject{{u"keyword"_qs, position.Keyword},
                                         {u"engine"_qs, position.Engine},
                                         {u"page"_qs, position.Url},
                                         {u"position"_qs, position.Position}});
            measured.Table += QStringLiteral("%1\t%2\t%3\t%4\n")
                                  .arg(CliEscapeLine(position.Keyword), CliEscapeLine(position.Engine),
                                       CliEscapeLine(position.Url), positionText(position.Position));
        }
        // The project's notes are its errors plus any "nothing to measure" text. The JSON "error"
        // joins them with "; ", so ["x", "y"] gives "x; y", and no notes gives null.
        QStringList notes = done.Errors;
        if (!done.NothingToMeasure.isEmpty())
            notes.append(done.NothingToMeasure);
        const QString error = notes.join(QStringLiteral("; "));
        measured.Json.append(QJsonObject{
            {u"project"_qs, done.Project},
            {u"measured"_qs, done.Measured.isValid() ? QJsonValue(done.Measured.toString(Qt::ISODate)) : QJsonValue()},
            {u"positions"_qs, positions},
            {u"error"_qs, error.isEmpty() ? QJsonValue() : QJsonValue(error)}});
        for (const QString &message : notes)
            CliWrite(streams.err, QStringLiteral("pagewright-cli monitor: \"%1\": %2\n").arg(done.Project, message));
        // Results not stored, or a project that could not be claimed, fail the run.
        if (!done.Errors.isEmpty())
            measured.Failed = true;
    });
    // List warnings matter only when the monitored list was used, that is, when no --projects
    // folder was given.
    if (options.ProjectsFolder.isEmpty())
        warnAboutList(streams);
    // A problem with the run as a whole is reported as an input error, and nothing gathered so far
    // is printed on stdout.
    if (!problem.isEmpty())
        return inputError(streams, problem);
    // No due project is said on stderr only; finish then prints an empty JSON array or nothing and
    // returns success.
    if (count == 0)
        CliWrite(streams.err, QByteArray("No monitored project is due.\n"));
    return finish(measured, json, streams);
}

int runMonitor(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(args, kOptions, arguments);
    if (!error.isEmpty())
        return kUsage.Refuse(streams.err, error);
    // Counts the five modes; a FILE counts once however many operands there are. So "monitor a b"
    // counts 1 but is refused for its two operands, and "--list --due" counts 2.
    const int actions = int(arguments.Has("--add")) + int(arguments.Has("--remove")) + int(arguments.Has("--list"))
                        + int(arguments.Has("--due")) + int(!arguments.Operands.isEmpty());
    if (actions != 1 || arguments.Operands.size() > 1)
        return kUsage.Refuse(streams.err, QStringLiteral("give one of --add FILE, --remove FILE, --list, --due or FILE"));
    const bool json = arguments.Has("--json");
    // --shard and --projects only shape a --due run; with any other action they are refused rather
    // than ignored.
    for (const char *dueOnly : {"--shard", "--projects"})
        if (arguments.Has(dueOnly) && !arguments.Has("--due"))
            return kUsage.Refuse(streams.err, QStringLiteral("%1 goes with --due only").arg(QLatin1String(dueOnly)));
    TDueRunOptions due;
    if (arguments.Has("--shard")) {
        // Parse_Project_Shard fills due.Shard; any text it returns is a usage refusal.
        const QString shardProblem = Parse_Project_Shard(arguments.Value("--shard"), due.Shard);
        if (!shardProblem.isEmpty())
            return kUsage.Refuse(streams.err, shardProblem);
    }
    if (arguments.Has("--projects")) {
        // The folder is stored absolute, but the error message shows it as it was typed.
        due.ProjectsFolder = absolute(arguments.Value("--projects"));
        if (!QFileInfo(due.ProjectsFolder).isDir())
            return inputError(streams, QStringLiteral("\"%1\": no such folder").arg(arguments.Value("--projects")));
    }

    // Add, remove and list return here, before search settings are loaded or an application object
    // is made; they need neither.
    if (arguments.Has("--add") || arguments.Has("--remove"))
        return changeList(absolute(arguments.Value(arguments.Has("--add") ? "--add" : "--remove")),
                          arguments.Has("--add"), streams);
    if (arguments.Has("--list"))
        return listProjects(json, streams);

    TSearchSettings settings;
    // A bad pause value or an unusable certificate file ends the run as an input error before
    // anything is measured.
    const QString problem = searchSettings(arguments, settings);
    if (!problem.isEmpty())
        return inputError(streams, problem);
    // The workers report through the event loop.
    std::optional<QCoreApplication> application;
    // Static, because the QCoreApplication keeps argc and argv and they must outlive it. One is
    // made only if none exists, and the optional destroys it when runMonitor returns.
    static int argc = 1;
    static char name[] = "pagewright-cli";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    if (arguments.Has("--due")) {
        // The due run gets the search settings here, since they are only known after the checks
        // above.
        due.Search = settings;
        return measureDue(due, json, streams);
    }
    // A single FILE is measured by its absolute path.
    return measureOne(absolute(arguments.Operands.front()), settings, json, streams);
}

} // namespace

// The command's entry: its name, one-line summary, help text and runner.
TCliCommand MonitorCommand()
{
    return {"monitor", "monitored projects: list, add, remove, and measure positions now", helpText, runMonitor};
}
