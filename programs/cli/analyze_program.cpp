#include "programs/cli/analyze_program.h"
#include "base/settings/general_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <atomic>
#include <cctype>
#include <csignal>

#include "engine/audits/audit_selection.h"
#include "engine/pipeline/analysis.h"
#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/progress_lines.h"
#include "engine/pipeline/project_request.h"
#include "engine/model/result_json.h"
#include "platform/browser/browser_program.h"
#include "base/lang/language.h"
#include "engine/project/project_file.h"
#include "programs/cli/analyze_help.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/console_progress.h"
#include "base/settings/stored_settings.h"
#include "engine/report/export_report.h"

namespace {

constexpr int kCliWorkingDirectoryError = 3;
constexpr int kCliReportError = 4;
constexpr int kCliAuditFailed = 5;
constexpr int kCliCancelled = 130;

std::atomic<bool> gInterrupted{false};

// Qt's note about a missing runtime folder says nothing the user can act on;
// everything else passes.
QtMessageHandler gDefaultMessageHandler = nullptr;
void quietStartupNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    gDefaultMessageHandler(type, context, message);
}

extern "C" void onInterrupt(int)
{
    gInterrupted = true;
}

// What the command line adds to the analysis request.
struct TAnalyzeArguments {
    TAnalysisRequest request;
    QString json;
    QString exportFile;
    // --fail-on: the checks that fail the run when they fail on the user's page.
    TAuditSelection failOn;
    bool yes = false;
    bool progressLines = false; // events as JSON lines on standard output
    // With --project: the first --competitor or --keyword given replaces the
    // project's competitors or keyword boxes.
    bool competitorsFromProject = false;
    bool keywordsFromProject = false;
    // The project named cannot be read: input refused, not wrong usage.
    bool projectUnreadable = false;
};

// Exactly "#" and six hexadecimal digits: no sign, blank or "0x" inside.
bool isRgbColor(const QString &text)
{
    if (text.size() != 7 || !text.startsWith(u'#'))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!isxdigit(text[i].unicode() < 128 ? int(text[i].unicode()) : 0))
            return false;
    return true;
}

// Seconds given as text; false unless a finite number from `lowest` to `highest`.
bool readSeconds(const QString &text, double lowest, double highest, double &seconds)
{
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds >= lowest && seconds <= highest; // NaN fails both comparisons
}

// Why the JSON cannot be written to `target` (before anything is loaded);
// empty when it can. A folder that does not exist yet is made when the JSON
// is written (it may be inside the --output folder the run creates), so the
// nearest folder that does exist decides.
QString jsonTargetProblem(const QString &target)
{
    if (target == u"-")
        return QString();
    const QFileInfo file(target);
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (file.exists())
        return file.isWritable() ? QString() : QStringLiteral("it is not writable");
    QFileInfo ancestor(file.absolutePath());
    while (!ancestor.exists() && !ancestor.isSymLink() && !ancestor.isRoot())
        ancestor.setFile(ancestor.absolutePath());
    if (!ancestor.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(ancestor.filePath());
    if (!ancestor.isWritable())
        return QStringLiteral("the folder \"%1\" is not writable").arg(ancestor.filePath());
    return QString();
}

const std::vector<TCliOption> kAnalyzeOptions = {
    {"--page", true}, {"--competitor", true}, {"--keyword", true}, {"--color", true}, {"--output", true},
    {"--json", true}, {"--validator", true}, {"--no-validate", false}, {"--page-timeout", true},
    {"--export", true}, {"--google", true}, {"--bing", true}, {"--yahoo", true}, {"--no-search", false},
    {"--no-rank", false}, {"--google-host", true}, {"--bing-host", true}, {"--popularity-host", true},
    {"--popularity-word", true}, {"--ca-certificates", true}, {"--search-pause", true},
    {"--diagnostic-folder", true}, {"--brand-name", true}, {"--brand-url", true}, {"--logo", true},
    {"--page-limit", true}, {"--yes", false}, {"--wait", false}, {"--project", true}, {"--browser", true},
    {"--request", true}, {"--progress-lines", false}, {"--fail-on", true}};

// What may go with --request: where the results go, how the run talks, which
// browser it uses and which checks fail it.
bool goesWithRequest(const QString &option)
{
    return option == u"--json" || option == u"--export" || option == u"--yes" || option == u"--progress-lines"
           || option == u"--request" || option == u"--browser" || option == u"--fail-on";
}

// The whole request from a JSON document in a file, or on standard input for "-".
QString readRequest(const QString &source, TAnalyzeArguments &parsed)
{
    QFile file;
    const bool opened = source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened)
        return QStringLiteral("--request \"%1\": cannot read it: %2").arg(source, file.errorString());
    const QByteArray json = file.read(kMaxRequestBytes + 1);
    QString error;
    if (!Request_From_Json(json, parsed.request, error))
        return QStringLiteral("--request \"%1\": %2").arg(source, error);
    return QString();
}

// A project's inputs and the stored settings as the request's starting
// point; the run's report is tied to the project (its working directory is
// found again by the next run).
QString applyProject(const QString &projectFile, TAnalyzeArguments &parsed)
{
    const QString file = QFileInfo(projectFile).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return QStringLiteral("--project \"%1\": no such project file").arg(projectFile);
    TProjectData project;
    try {
        project = Read_Project_File(file);
    } catch (const TProjectFileError &failure) {
        parsed.projectUnreadable = true;
        return QStringLiteral("--project: %1").arg(QString::fromStdString(failure.what()));
    }
    QString settingsProblem;
    parsed.request = Analysis_Request_For_Project(project, file, settingsProblem);
    parsed.competitorsFromProject = true;
    parsed.keywordsFromProject = true;
    return QString();
}

// Applies one option to what is parsed so far; an error message when it is unusable.
QString applyOption(const TCliArgument &option, int &keywordBoxes, TAnalyzeArguments &parsed)
{
    TAnalysisRequest &request = parsed.request;
    const QString &name = option.Name;
    const QString &value = option.Value;
    if (name == u"--page") {
        request.Page = Page_Address_From_Input(value);
    } else if (name == u"--competitor") {
        if (parsed.competitorsFromProject) {
            request.Competitors.clear();
            parsed.competitorsFromProject = false;
        }
        if (request.Competitors.size() == kMaxCompetitors)
            return QStringLiteral("at most two competitors");
        request.Competitors.append(Page_Address_From_Input(value));
    } else if (name == u"--keyword") {
        if (parsed.keywordsFromProject) {
            for (TKeywordBox &box : request.Keywords)
                box.Text.clear();
            parsed.keywordsFromProject = false;
        }
        if (keywordBoxes == kKeywordBoxes)
            return QStringLiteral("at most four keyword boxes");
        request.Keywords[size_t(keywordBoxes++)].Text = value;
    } else if (name == u"--color") {
        if (keywordBoxes == 0)
            return QStringLiteral("--color follows the --keyword it colours");
        if (!isRgbColor(value))
            return QStringLiteral("colours are written #RRGGBB, not \"%1\"").arg(value);
        request.Keywords[size_t(keywordBoxes - 1)].Color = value.toUpper();
    } else if (name == u"--output") {
        request.Options.WorkingDirectory = QDir::cleanPath(QFileInfo(value).absoluteFilePath());
    } else if (name == u"--json") {
        parsed.json = value;
    } else if (name == u"--validator") {
        request.Options.Validation.strValidation_Server = value;
    } else if (name == u"--no-validate") {
        request.Options.Validate = false;
    } else if (name == u"--page-timeout") {
        double seconds = 0;
        if (!readSeconds(value, 0.1, 3600, seconds))
            return QStringLiteral("--page-timeout takes seconds from 0.1 to 3600, not \"%1\"").arg(value);
        request.Options.DocumentReadyTimeoutMs = int(seconds * 1000);
    } else if (name == u"--page-limit") {
        double seconds = 0;
        if (!readSeconds(value, 0, 86400, seconds) || (seconds > 0 && seconds < 0.1))
            return QStringLiteral("--page-limit takes seconds from 0.1 to 86400, or 0 for none, not \"%1\"")
                .arg(value);
        request.Options.PageLimitMs = int(seconds * 1000);
    } else if (name == u"--export") {
        parsed.exportFile = QFileInfo(value).absoluteFilePath();
    } else if (name == u"--google") {
        request.Engines[seGoogle] = value;
    } else if (name == u"--bing") {
        request.Engines[seBing] = value;
    } else if (name == u"--yahoo") {
        request.Engines[seYahoo] = value;
    } else if (name == u"--no-search") {
        request.Lookups.Search = false;
    } else if (name == u"--no-rank") {
        request.Lookups.Rank = false;
    } else if (name == u"--google-host") {
        request.Lookups.SearchSettings.GoogleEncryptedHost = value;
    } else if (name == u"--bing-host") {
        request.Lookups.SearchSettings.BingHost = value;
    } else if (name == u"--popularity-host") {
        request.Lookups.Popularity.Host = value;
    } else if (name == u"--popularity-word") {
        request.Lookups.Popularity.SharedWord = value;
    } else if (name == u"--ca-certificates") {
        return Add_Ca_Certificates(request, value);
    } else if (name == u"--search-pause") {
        bool ok = false;
        const int pause = value.toInt(&ok);
        if (!ok || pause < 0)
            return QStringLiteral("--search-pause takes milliseconds, 0 or more");
        request.Lookups.SearchSettings.PauseMs = pause;
    } else if (name == u"--diagnostic-folder") {
        request.Lookups.SearchSettings.DebugFolder = value;
    } else if (name == u"--brand-name") {
        request.Branding.BrandName = value;
    } else if (name == u"--brand-url") {
        if (const QString problem = Brand_Url_Problem(value); !problem.isEmpty())
            return QStringLiteral("--brand-url: %1").arg(problem);
        request.Branding.BrandUrl = value;
    } else if (name == u"--logo") {
        if (!QFileInfo(value).isFile())
            return QStringLiteral("the logo \"%1\" is not a file").arg(value);
        request.Branding.LogoImg = QFileInfo(value).absoluteFilePath();
    } else if (name == u"--browser") {
        request.Options.BrowserProgram = value;
    } else if (name == u"--wait") {
        request.Options.WaitForWorkingDirectory = true;
    } else if (name == u"--yes") {
        parsed.yes = true;
    } else if (name == u"--progress-lines") {
        parsed.progressLines = true;
    } else if (name == u"--fail-on") {
        QString error;
        if (!Audit_Selection_From_Text(value, parsed.failOn, error))
            return QStringLiteral("--fail-on: %1 (the checks: any, %2)").arg(error, Audit_Names_Listed());
    }
    return QString();
}

// The stored settings first, then the options given for this run.
QString parseArguments(const QStringList &args, TAnalyzeArguments &parsed)
{
    TCliArguments arguments;
    QString error = ParseCliArguments(args, kAnalyzeOptions, arguments);
    if (!error.isEmpty())
        return error;
    if (!arguments.Operands.isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(arguments.Operands.front());
    if (arguments.Has("--request")) {
        for (const TCliArgument &option : arguments.Options)
            if (!goesWithRequest(option.Name))
                return QStringLiteral("%1 does not go with --request (the request holds every input)").arg(option.Name);
        error = readRequest(arguments.Value("--request"), parsed);
        if (!error.isEmpty())
            return error;
        int none = kKeywordBoxes; // no --keyword goes with it
        for (const TCliArgument &option : arguments.Options)
            if (option.Name != u"--request")
                applyOption(option, none, parsed);
        return QString();
    }
    int keywordBoxes = 0;
    // An unattended run needs an end even for a page that never loads.
    parsed.request.Options.PageLimitMs = kDefaultPageLimitMs;
    if (arguments.Has("--project")) {
        error = applyProject(arguments.Value("--project"), parsed);
        if (!error.isEmpty())
            return error;
    }
    for (const TCliArgument &option : arguments.Options) {
        error = applyOption(option, keywordBoxes, parsed);
        if (!error.isEmpty())
            return error;
    }
    // The validator's answer gets no longer than a page.
    if (parsed.request.Options.PageLimitMs > 0)
        parsed.request.Options.ValidationLimitMs = parsed.request.Options.PageLimitMs;
    return QString();
}

// What the command refuses before anything is loaded: where the results would
// go. Empty when all is well.
QString outputProblem(const TAnalyzeArguments &parsed)
{
    const QString &output = parsed.request.Options.WorkingDirectory;
    if (!output.isEmpty() && QDir(output).isRoot())
        return QStringLiteral("--output \"%1\": the file system root is no working directory").arg(output);
    if (!parsed.json.isEmpty()) {
        const QString problem = jsonTargetProblem(parsed.json);
        if (!problem.isEmpty())
            return QStringLiteral("--json \"%1\": cannot write there: %2").arg(parsed.json, problem);
    }
    return QString();
}

bool writeJson(const QString &target, const QByteArray &json, const TCliStreams &streams)
{
    if (target == u"-") {
        CliWrite(streams.out, json);
        return true;
    }
    QFile file(target);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli: cannot write \"%1\"\n").arg(target));
        return false;
    }
    return true;
}

int runAnalyze(const QStringList &args, const TCliStreams &streams)
{
    TAnalyzeArguments parsed;
    // The stored branding and services, the base every run's options start from.
    const QString stored = Apply_Stored_Settings(parsed.request);
    if (!stored.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: stored setting %1: %2\n")
                                  .arg(QLatin1String(SettingName::CaCertificates), stored));
        return CliInputError;
    }
    const QString error = parseArguments(args, parsed);
    if (!error.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(error));
        return parsed.projectUnreadable ? CliInputError : CliUsageError;
    }
    const QString refused = outputProblem(parsed);
    if (!refused.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(refused));
        return CliInputError;
    }

    if (parsed.progressLines && parsed.json == u"-") {
        CliWrite(streams.err, QByteArray("pagewright-cli analyze: --json - does not go with --progress-lines\n"));
        return CliUsageError;
    }

    // The browser (--browser, else the stored setting) is looked for before
    // anything is loaded.
    QString &browser = parsed.request.Options.BrowserProgram;
    if (browser.isEmpty())
        browser = StoredBrowserProgram();
    QString noBrowser;
    if (FindBrowserProgram(browser, &noBrowser).isEmpty()) {
        const QString message = QStringLiteral("%1; install the package \"%2\" (apt-get install %2) or name one "
                                               "with --browser PATH")
                                    .arg(noBrowser, QLatin1String(kBrowserPackage));
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(message));
        if (parsed.progressLines) {
            // The window that started this program says why.
            TProgressLineWriter lines(streams.out);
            lines.ShowStop(message);
            TAnalysisOutcome outcome;
            outcome.Kind = TAnalysisOutcome::Refused;
            lines.Finished(outcome);
        }
        return CliInputError;
    }

    gInterrupted = false;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    gDefaultMessageHandler = qInstallMessageHandler(quietStartupNotes);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
    static int argc = 1;
    static char name[] = "pagewright-cli";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LoadInterfaceLanguage(StoredInterfaceLanguage()); // failures leave English

    // With --progress-lines everything the run has to say goes as JSON lines
    // to standard output, for the window that started this program; else
    // messages and progress go to standard error, so standard output stays
    // clean for "--json -".
    TConsoleProgress console(streams.err);
    TProgressLineWriter lines(streams.out);
    IAnalyseProgress &progress = parsed.progressLines ? static_cast<IAnalyseProgress &>(lines) : console;
    IAnalyseMessages &messages = parsed.progressLines ? static_cast<IAnalyseMessages &>(lines) : console;
    const auto finish = [&](TAnalysisOutcome::TKind kind, int status) {
        if (parsed.progressLines) {
            TAnalysisOutcome outcome;
            outcome.Kind = kind;
            lines.Finished(outcome);
        }
        return status;
    };

    // The checks of the Analyze command, before anything is loaded.
    for (const TAnalysisProblem &problem : Check_Analysis_Request(parsed.request)) {
        const QString caption = problem.Caption.isEmpty() ? QString() : problem.Caption + u'\n';
        if (problem.Question() && parsed.yes)
            continue;
        if (parsed.progressLines)
            messages.ShowInformation(problem.Text);
        else
            CliWrite(streams.err, caption + problem.Text + u'\n');
        if (!problem.Question())
            return finish(TAnalysisOutcome::Refused, CliInputError);
        CliWrite(streams.err, QByteArray("Not continuing (--yes goes on).\n"));
        return finish(TAnalysisOutcome::Refused, CliInputError);
    }

    TAnalysis analysis(progress, messages);
    QObject::connect(&analysis, &TAnalysis::FolderReady, [&](const QString &target, const QString &staging) {
        if (parsed.progressLines)
            lines.Folder(target, staging);
    });

    bool jsonWritten = true;
    QStringList failedChecks; // of those --fail-on names, on the user's page
    QObject::connect(&analysis, &TAnalysis::ResultReady,
                     [&](const clAnalyse_Result &result, const QString &report, const QString &folder) {
                         if (!result.Page.empty())
                             failedChecks = parsed.failOn.Failed(result.Page.front()->Audits);
                         for (const auto &page : result.Page)
                             if (!page->Load_Error().isEmpty())
                                 CliWrite(streams.err,
                                          QStringLiteral("pagewright-cli analyze: warning: %1 could not be loaded: %2\n")
                                              .arg(page->URL(), page->Load_Error()));
                         if (parsed.json.isEmpty())
                             return;
                         QJsonObject json = ResultToJson(result, folder);
                         json.insert(u"report"_qs, report);
                         const QJsonDocument document(json);
                         jsonWritten = writeJson(parsed.json, document.toJson(QJsonDocument::Indented), streams);
                     });

    // A window that starts this program ends it with SIGTERM; Ctrl-C is SIGINT.
    // Both cancel the run, which removes what it had begun to write.
    QTimer interruptWatch;
    QObject::connect(&interruptWatch, &QTimer::timeout, [&] {
        if (gInterrupted)
            analysis.Cancel();
    });
    interruptWatch.start(100);
    // Said every second, so that a program that falls silent is a hung one.
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&] { lines.Alive(); });
    if (parsed.progressLines) {
        lines.Alive();
        alive.start(1000);
    }

    TAnalysisOutcome outcome;
    if (gInterrupted)
        outcome.Kind = TAnalysisOutcome::Cancelled;
    else
        outcome = analysis.Run(parsed.request);
    interruptWatch.stop();
    alive.stop();

    int status = CliSuccess;
    switch (outcome.Kind) {
    case TAnalysisOutcome::Refused:
    case TAnalysisOutcome::WorkingDirectoryRefused:
        status = CliInputError;
        break;
    case TAnalysisOutcome::NoWorkingDirectory:
        status = kCliWorkingDirectoryError;
        break;
    case TAnalysisOutcome::ReportFailed:
    case TAnalysisOutcome::Failed:
        status = kCliReportError;
        break;
    case TAnalysisOutcome::Cancelled:
        CliWrite(streams.err, QByteArray("pagewright-cli: analysis cancelled\n"));
        status = kCliCancelled;
        break;
    case TAnalysisOutcome::Finished:
        break;
    }
    if (outcome.Kind == TAnalysisOutcome::Finished) {
        std::FILE *where = parsed.json == u"-" || parsed.progressLines ? streams.err : streams.out;
        if (!parsed.progressLines)
            CliWrite(where, outcome.ReportPath + u'\n');
        if (!parsed.exportFile.isEmpty()) {
            try {
                Export_Report(outcome.WorkingDirectory, parsed.exportFile);
                CliWrite(where, QStringLiteral("Exported to %1\n").arg(parsed.exportFile));
            } catch (const std::exception &error) {
                CliWrite(streams.err, QStringLiteral("pagewright-cli: %1\n").arg(QString::fromUtf8(error.what())));
                status = kCliReportError;
            }
        }
        if (status == CliSuccess && !jsonWritten)
            status = CliInputError;
    }
    if (outcome.Kind == TAnalysisOutcome::Finished && status == CliSuccess && !failedChecks.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: failed checks on your page: %1\n")
                                  .arg(failedChecks.join(u", ")));
        status = kCliAuditFailed;
    }
    if (parsed.progressLines)
        lines.Finished(outcome);
    return status;
}

} // namespace

TCliCommand AnalyzeProgramCommand()
{
    return {"analyze", kAnalyzeSummary, AnalyzeHelp, runAnalyze};
}
