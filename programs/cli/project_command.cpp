/*
 * Implements the "project" command. runProject parses the project input options plus --monitor and
 * takes an action and one FILE. show reads the file and prints it as JSON, along with whether it
 * is on the monitored list and the file's own monitoring switch. create and set first check the
 * options on a scratch project. They then apply them inside Update_Ini_File's locked
 * read-change-write, writing only the fields the options name, or every field when creating.
 */
#include "programs/cli/project_command.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/ini/ini_file.h"
#include "engine/project/project_file.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/cli_usage.h"
#include "programs/cli/project_inputs.h"
#include "engine/fleet/project_monitor_key.h"
#include "engine/history/project_monitoring_info.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"

namespace {

// Name and synopsis. Refuse is used for wrong usage, and inputError for files that cannot be read
// or written.
constexpr TCliUsage kUsage{
    "project",
    "Usage: pagewright-cli project create FILE --page URL [--competitor URL]...\n"
    "                              [--keyword TEXT [--color #RRGGBB]]...\n"
    "                              [--google LIST] [--bing LIST] [--yahoo LIST]\n"
    "       pagewright-cli project show FILE\n"
    "       pagewright-cli project set FILE [the options of create] [--monitor on|off]\n"};

// Built once into a static, so the returned pointer stays valid.
const char *helpText()
{
    static const QByteArray help = kUsage.Help(
        "Writes and reads Pagewright project files (.pgwr): your page, up to two\n"
        "competitors, up to four keywords with their colours and the search engines\n"
        "of each family. The main window, the tray monitor and \"analyze --project\"\n"
        "read the same files.\n"
        "\n"
        "  create FILE    writes a new project (refused when FILE exists)\n"
        "  show FILE      prints the project as JSON: {\"page\", \"competitors\": [],\n"
        "                 \"keywords\": [{\"keyword\", \"color\"}], \"engines\": {\"google\": [],\n"
        "                 \"bing\": [], \"yahoo\": []}, \"monitored\": true|false (on your\n"
        "                 monitored list), \"monitoring\": {\"enabled\", \"lastMeasured\":\n"
        "                 ISO 8601 or null} (the project's own switch)}\n"
        "  set FILE       changes only what its options name; the position history\n"
        "                 and everything else in the file stay as they are\n"
        "\n"
        "Options of create and set:\n"
        "  --page URL           your page (an address or a local file's path)\n"
        "  --competitor URL     a competitor's page (up to two); given to set, the\n"
        "                       competitors given replace the project's; --competitor \"\"\n"
        "                       removes them\n"
        "  --keyword TEXT       a keyword box (up to four); given to set, the boxes given\n"
        "                       replace the project's\n"
        "  --color #RRGGBB      the colour of the keyword box given just before\n"
        "  --google LIST, --bing LIST, --yahoo LIST\n"
        "                       the family's engine domains, comma-separated\n"
        "                       (a new project searches google.com, bing.com and\n"
        "                       search.yahoo.com)\n"
        "  --monitor on|off     switches the project's own monitoring on or off: what\n"
        "                       \"monitor --due --projects DIR\" measures in a shared\n"
        "                       folder (the monitored list of \"monitor --add\" is apart)\n"
        "\n"
        "Examples:\n"
        "  pagewright-cli project create shop.pgwr --page https://shop.example/ \\\n"
        "      --keyword 'running shoes' --color '#3366FF' --google google.com,google.de\n"
        "  pagewright-cli project set shop.pgwr --competitor https://rival.example/\n"
        "  pagewright-cli project show shop.pgwr\n"
        "\n"
        "Values are one line each (a line break is refused). A file that cannot be\n"
        "written (a read-only folder, a full disk) is left exactly as it was.\n"
        "\n"
        "Exit status: 0 done, 1 wrong usage, 2 the file cannot be read (or is over\n"
        "256 MB) or written (or exists, for create).\n");
    return help.constData();
}

// Reports a "project" failure and returns CliInputError.
int inputError(const TCliStreams &streams, const QString &message)
{
    return CliCommandFailure(streams.err, "project", message, CliInputError);
}

// Empty competitor slots and empty keyword boxes are left out, so the JSON lists only filled ones.
// A keyword keeps the colour of its own slot, so a keyword in slot 2 with slot 1 empty is paired
// with colour 2. The engines object has one key per engine family, each holding that family's
// selected domains.
QJsonObject projectJson(const TProjectData &project, bool monitored)
{
    QJsonArray competitors;
    for (const QString &competitor : project.Competitors)
        if (!competitor.isEmpty())
            competitors.append(competitor);
    QJsonArray keywords;
    for (int i = 0; i < kProjectKeywords; ++i)
        if (!project.Keywords[size_t(i)].isEmpty())
            keywords.append(QJsonObject{{u"keyword"_qs, project.Keywords[size_t(i)]},
                                        {u"color"_qs, Swatch_Color_Name(project.Colors[size_t(i)])}});
    QJsonObject engines;
    for (const TEngineFamily &family : Engine_Families)
        engines.insert(QString::fromUtf16(family.Name),
                       QJsonArray::fromStringList(project.SelectedEngines[family.Engine]));
    return QJsonObject{
        {u"page"_qs, project.PageAddress},
        {u"competitors"_qs, competitors},
        {u"keywords"_qs, keywords},
        {u"engines"_qs, engines},
        {u"monitored"_qs, monitored},
    };
}

int runProject(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments arguments;
    // A copy of the shared input options with --monitor added; only this command accepts
    // --monitor.
    std::vector<TCliOption> options = ProjectInputOptions();
    options.push_back({"--monitor", true});
    const QString error = ParseCliArguments(args, options, arguments);
    if (!error.isEmpty())
        return kUsage.Refuse(streams.err, error);
    // Exactly two operands, the action and FILE. With none the action is asked for; with one, or
    // three or more, a single FILE is.
    if (arguments.Operands.size() != 2)
        return kUsage.Refuse(streams.err, arguments.Operands.isEmpty() ? QStringLiteral("create, show or set is needed")
                                                                 : QStringLiteral("one FILE is needed"));
    const QString action = arguments.Operands[0];
    // Work is done on the absolute path, while messages quote the operand as typed.
    const QString file = QFileInfo(arguments.Operands[1]).absoluteFilePath();

    if (action == u"show") {
        // show refuses every option, including the project inputs.
        if (!arguments.Options.isEmpty())
            return kUsage.Refuse(streams.err, QStringLiteral("show takes no options"));
        if (!QFileInfo(file).isFile())
            return inputError(streams, QStringLiteral("\"%1\": no such project file").arg(arguments.Operands[1]));
        TProjectData project;
        try {
            project = Read_Project_File(file);
        } catch (const TProjectFileError &failure) {
            return inputError(streams, QString::fromStdString(failure.what()));
        }
        bool monitored = false;
        // The list is reloaded before asking, so it reflects what is stored now.
        try {
            MonitoredProjects().Load();
            monitored = MonitoredProjects().IsMonitored(file);
        } catch (const TRegistryError &) {
            // An unreadable list: the project counts as not monitored.
        }
        QJsonObject shown = projectJson(project, monitored);
        // The file's own monitoring switch and last measuring time; an invalid time becomes null.
        const TProjectMonitorKey own = Peek_Project_Monitor_Key(file);
        shown.insert(u"monitoring"_qs, QJsonObject{{u"enabled"_qs, own.Enabled},
                                                   {u"lastMeasured"_qs, own.LastMeasured.isValid()
                                                                            ? QJsonValue(own.LastMeasured.toString(Qt::ISODate))
                                                                            : QJsonValue()}});
        CliWrite(streams.out, QJsonDocument(shown).toJson(QJsonDocument::Indented));
        return CliSuccess;
    }
    if (action != u"create" && action != u"set")
        return kUsage.Refuse(streams.err, QStringLiteral("unknown action \"%1\" (create, show or set)").arg(action));

    const bool creating = action == u"create";
    // A quick refusal when the file already exists; the check is repeated under the lock, since
    // the file may appear in between.
    if (creating && QFileInfo::exists(file))
        return inputError(streams, QStringLiteral("\"%1\" exists already (\"project set\" changes it)").arg(arguments.Operands[1]));
    if (!creating && !QFileInfo(file).isFile())
        return inputError(streams, QStringLiteral("\"%1\": no such project file").arg(arguments.Operands[1]));
    // --page is required only when creating; set may leave the page as it is.
    if (creating && !arguments.Has("--page"))
        return kUsage.Refuse(streams.err, QStringLiteral("--page is needed"));
    // Value is empty when --monitor is absent, so the on/off check runs only when it was given.
    const QString monitor = arguments.Value("--monitor");
    if (arguments.Has("--monitor") && monitor != u"on" && monitor != u"off")
        return kUsage.Refuse(streams.err, QStringLiteral("--monitor takes on or off"));
    // The options are checked before the file is locked.
    TProjectData checked = TProjectData::New();
    // The options are applied to a throwaway project only to find problems early. The same options
    // are applied again under the lock, where the result is not checked because they already
    // passed here.
    const QString problem = ApplyProjectInputs(arguments, TProjectInputValues::ProjectFile, checked);
    if (!problem.isEmpty())
        return kUsage.Refuse(streams.err, problem);

    // Read, change and write in one locked step: only the parts the options
    // name are written, over the project as it is in the file now, so a
    // change made meanwhile by another program is kept. A new project is
    // written whole, and only if the file is still missing under the lock.
    bool existed = false;
    // Set inside the update callback when --monitor on is refused, and read after it returns.
    TMonitoringObstacle obstacle = TMonitoringObstacle::None;
    try {
        TIniUpdateOptions options;
        // For set, the file must still exist when it is locked; a file removed meanwhile leaves
        // written false.
        options.MustExist = !creating;
        const bool written = Update_Ini_File(
            file,
            [&](TIniDocument &document) {
                // The file appeared between the first check and the lock: existed is set and
                // returning false leaves it unwritten.
                if (creating && QFileInfo::exists(file)) {
                    existed = true;
                    return false;
                }
                // set starts from the file's current content, not the checked scratch copy, so
                // fields the options do not name keep their current values.
                TProjectData project = creating ? TProjectData::New() : Read_Project(document);
                unsigned fields = 0;
                // fields gets one bit for each project field the options named; set writes only
                // those, while create writes kAllProjectFields.
                ApplyProjectInputs(arguments, TProjectInputValues::ProjectFile, project, &fields);
                // Monitoring that can never give a position is not switched on.
                if (monitor == u"on" && (obstacle = Monitoring_Obstacle(project)) != TMonitoringObstacle::None)
                    return false;
                Write_Project(document, project, creating ? kAllProjectFields : fields);
                // The monitoring switch is written only when --monitor was given; otherwise the
                // file keeps its current switch.
                if (arguments.Has("--monitor"))
                    Write_Project_Monitor_Enabled(document, monitor == u"on");
                return true;
            },
            options);
        // The two flags are checked before written, so their specific messages win over the
        // generic missing-file one.
        if (existed)
            return inputError(streams, QStringLiteral("\"%1\" exists already (\"project set\" changes it)").arg(arguments.Operands[1]));
        if (obstacle != TMonitoringObstacle::None)
            return inputError(streams, QStringLiteral("--monitor on: \"%1\" cannot be monitored: %2; nothing was changed")
                                           .arg(arguments.Operands[1], Monitoring_Obstacle_Text(obstacle)));
        if (!written)
            return inputError(streams, QStringLiteral("\"%1\": no such project file").arg(arguments.Operands[1]));
    } catch (const IniFileError &failure) {
        // A failed write is reported with the absolute path and the library's reason.
        return inputError(streams, QStringLiteral("Unable to write to %1 (%2)").arg(file, QString::fromStdString(failure.what())));
    }
    return CliSuccess;
}

} // namespace

// The command's entry: name, summary, help text and runner.
TCliCommand ProjectCommand()
{
    return {"project", "create, show and change project files", helpText, runProject};
}
