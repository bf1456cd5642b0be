#include "programs/cli/analyze_program.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <atomic>
#include <csignal>

#include "base/lang/language.h"
#include "base/settings/stored_settings.h"
#include "base/url/url_functions.h"
#include "engine/model/result_json.h"
#include "engine/pipeline/analysis.h"
#include "engine/pipeline/progress_lines.h"
#include "engine/pipeline/project_request.h"
#include "engine/report/export_report.h"
#include "platform/browser/browser_program.h"
#include "programs/cli/analyze_arguments.h"
#include "programs/cli/analyze_help.h"
#include "programs/cli/analyze_outputs.h"
#include "programs/cli/analyze_serve.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/console_progress.h"

namespace {

// The user's page was a server's error answer: the report describes the
// error page, so a script must not take it for the page's.
constexpr int kCliErrorAnswer = 3;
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

// The browser (--browser, else the stored setting), looked for before
// anything is loaded; when there is none, why, having said so.
QString chooseBrowser(TAnalyzeArguments &parsed, const TCliStreams &streams)
{
    QString &browser = parsed.Request.Options.BrowserProgram;
    if (browser.isEmpty())
        browser = StoredBrowserProgram();
    QString noBrowser;
    if (!FindBrowserProgram(browser, &noBrowser).isEmpty())
        return QString();
    const QString message = QStringLiteral("%1; install the package \"%2\" (apt-get install %2) or name one "
                                           "with --browser PATH")
                                .arg(noBrowser, QLatin1String(kBrowserPackage));
    CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(message));
    if (parsed.ProgressLines) {
        // The window that started this program says why.
        TProgressLineWriter lines(streams.out);
        lines.ShowStop(message);
        TAnalysisOutcome outcome;
        outcome.Kind = TAnalysisOutcome::Refused;
        lines.Finished(outcome);
    }
    return message;
}

// A problem of the Analyze command in the command line's terms, with what to
// do next.
QString commandLineProblem(const TAnalysisProblem &problem)
{
    switch (problem.Kind) {
    case TAnalysisProblemKind::NoPage:
        return QStringLiteral("--page is needed: the web address or the file of your page");
    case TAnalysisProblemKind::UnresolvedHosts:
        return QStringLiteral("host not found: %1; check the address and the network connection, or give --yes to "
                              "analyse anyway")
            .arg(problem.Subject);
    case TAnalysisProblemKind::NoKeyword:
        return QStringLiteral("--keyword is needed: at least one keyword or key phrase");
    case TAnalysisProblemKind::BlankKeyword:
        return QStringLiteral("--keyword number %1 holds a keyword of blanks only; give words or leave it out")
            .arg(problem.Subject);
    case TAnalysisProblemKind::TooManyKeywords:
        return QStringLiteral("--keyword: at most %1 keywords can be analysed at once, not %2")
            .arg(kMaxKeywords)
            .arg(problem.Subject);
    case TAnalysisProblemKind::UnsupportedAddress:
    case TAnalysisProblemKind::MissingFile:
    case TAnalysisProblemKind::Folder:
        break;
    }
    return problem.Text; // these name the address given
}

// The exit status of a run that did not finish.
int unfinishedRunStatus(TAnalysisOutcome::TKind kind, const TCliStreams &streams)
{
    switch (kind) {
    case TAnalysisOutcome::Refused:
    case TAnalysisOutcome::WorkingDirectoryRefused:
        return CliInputError;
    case TAnalysisOutcome::NoWorkingDirectory:
    case TAnalysisOutcome::ReportFailed:
    case TAnalysisOutcome::Failed:
        return kCliReportError;
    case TAnalysisOutcome::Cancelled:
        CliWrite(streams.err, QByteArray("pagewright-cli analyze: analysis cancelled\n"));
        return kCliCancelled;
    case TAnalysisOutcome::Finished:
        break;
    }
    return CliSuccess;
}

// A finished run: where its report is, its export, and the exit status that
// says whether every output was written and no check of --fail-on failed.
int finishedRunStatus(const TAnalyzeArguments &parsed, const TAnalysisOutcome &outcome, bool jsonWritten,
                      const QStringList &failedChecks, const TCliStreams &streams)
{
    std::FILE *where = parsed.Json == u"-" || parsed.ProgressLines ? streams.err : streams.out;
    if (!parsed.ProgressLines)
        CliWrite(where, outcome.ReportPath + u'\n');
    if (!parsed.ExportFile.isEmpty()) {
        try {
            Export_Report(outcome.WorkingDirectory, parsed.ExportFile);
            CliWrite(where, QStringLiteral("Exported to %1\n").arg(parsed.ExportFile));
        } catch (const std::exception &error) {
            CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: --export: %1\n").arg(QString::fromUtf8(error.what())));
            return kCliReportError;
        }
    }
    if (!jsonWritten)
        return CliInputError;
    if (outcome.ErrorAnswerStatus > 0)
        return kCliErrorAnswer;
    if (!failedChecks.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: failed checks on your page: %1\n")
                                  .arg(failedChecks.join(u", ")));
        return kCliAuditFailed;
    }
    return CliSuccess;
}

int runAnalyze(const QStringList &args, const TCliStreams &streams)
{
    if (args.contains(u"--serve"_qs)) {
        if (args.size() != 1) {
            CliWrite(streams.err, QByteArray("pagewright-cli analyze: --serve takes no other option\n"));
            return CliUsageError;
        }
        return RunAnalyzeServe(streams);
    }
    // With --json, scripts read standard output: a refusal is told there too.
    const bool jsonErrors = CliJsonAsked(args) && !args.contains(u"--progress-lines"_qs);
    const auto refuse = [&](const QString &message, int status) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(message));
        if (jsonErrors)
            CliWriteErrorJson(streams.out, message);
        return status;
    };
    TAnalyzeArguments parsed;
    // The stored branding and services, the base every run's options start from.
    const QString stored = Apply_Stored_Settings(parsed.Request);
    if (!stored.isEmpty())
        return refuse(QStringLiteral("stored setting %1: %2").arg(QLatin1String(SettingName::CaCertificates), stored),
                      CliInputError);
    if (const std::optional<TAnalyzeRefusal> refusal = Read_Analyze_Arguments(args, parsed))
        return refuse(refusal->Message, refusal->Status);
    const QString refused = Analyze_Output_Problem(parsed);
    if (!refused.isEmpty())
        return refuse(refused, CliInputError);

    if (parsed.ProgressLines && parsed.Json == u"-") {
        CliWrite(streams.err, QByteArray("pagewright-cli analyze: --json - does not go with --progress-lines\n"));
        return CliUsageError;
    }

    if (const QString noBrowser = chooseBrowser(parsed, streams); !noBrowser.isEmpty()) {
        if (jsonErrors)
            CliWriteErrorJson(streams.out, noBrowser);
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

    // With --progress-lines everything the run has to say goes as JSON lines
    // to standard output, for the window that started this program; else
    // messages and progress go to standard error, so standard output stays
    // clean for "--json -".
    TConsoleProgress console(streams.err);
    TProgressLineWriter lines(streams.out);
    IAnalyseProgress &progress = parsed.ProgressLines ? static_cast<IAnalyseProgress &>(lines) : console;
    IAnalyseMessages &messages = parsed.ProgressLines ? static_cast<IAnalyseMessages &>(lines) : console;
    // The browser starts first: everything before the first page (the checks,
    // the working directory, the probes) happens while it starts.
    TAnalysis analysis(progress, messages);
    analysis.Warm_Up(parsed.Request.Options.BrowserProgram);
    analysis.Release_Browser_After_Pages(); // it goes down while the report is written
    LoadInterfaceLanguage(Start_Interface_Language(StoredInterfaceLanguageChoice())); // failures leave English

    const auto finish = [&](TAnalysisOutcome::TKind kind, int status) {
        if (parsed.ProgressLines) {
            TAnalysisOutcome outcome;
            outcome.Kind = kind;
            lines.Finished(outcome);
        }
        return status;
    };

    // The checks of the Analyze command, before anything is loaded.
    for (const TAnalysisProblem &problem : Check_Analysis_Request(parsed.Request)) {
        if (problem.Question() && parsed.Yes)
            continue;
        if (parsed.ProgressLines)
            messages.ShowInformation(problem.Text);
        else
            CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(commandLineProblem(problem)));
        if (jsonErrors)
            CliWriteErrorJson(streams.out, commandLineProblem(problem));
        return finish(TAnalysisOutcome::Refused, CliInputError);
    }

    QObject::connect(&analysis, &TAnalysis::FolderReady, [&](const QString &target, const QString &staging) {
        if (parsed.ProgressLines)
            lines.Folder(target, staging);
    });

    bool jsonWritten = true;
    QStringList failedChecks; // of those --fail-on names, on the user's page
    QObject::connect(&analysis, &TAnalysis::ResultReady,
                     [&](const clAnalyse_Result &result, const QString &report, const QString &folder) {
                         if (!result.Page.empty())
                             failedChecks = parsed.FailOn.Failed(result.Page.front()->Audits);
                         for (const auto &page : result.Page) {
                             const QString shown = AddressWithoutCredentials(page->URL());
                             if (!page->Load_Error().isEmpty())
                                 CliWrite(streams.err,
                                          QStringLiteral("pagewright-cli analyze: warning: %1 could not be loaded: %2\n")
                                              .arg(shown, page->Load_Error()));
                             if (page->Is_Error_Answer())
                                 CliWrite(streams.err,
                                          QStringLiteral("pagewright-cli analyze: warning: %1 answered HTTP status %2; "
                                                         "what was measured is the server's error page, not %3 (check "
                                                         "the address)\n")
                                              .arg(shown)
                                              .arg(page->Http_Status())
                                              .arg(page == result.Page.front() ? QStringLiteral("your page")
                                                                               : QStringLiteral("the competitor's page")));
                         }
                         if (parsed.Json.isEmpty())
                             return;
                         QJsonObject json = ResultToJson(result, folder);
                         json.insert(u"report"_qs, report);
                         const QJsonDocument document(json);
                         jsonWritten = Write_Analyze_Json(parsed.Json, document.toJson(QJsonDocument::Indented), streams);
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
    if (parsed.ProgressLines) {
        lines.Alive();
        alive.start(1000);
    }

    TAnalysisOutcome outcome;
    if (gInterrupted)
        outcome.Kind = TAnalysisOutcome::Cancelled;
    else
        outcome = analysis.Run(parsed.Request);
    interruptWatch.stop();
    alive.stop();

    const int status = outcome.Kind == TAnalysisOutcome::Finished
                           ? finishedRunStatus(parsed, outcome, jsonWritten, failedChecks, streams)
                           : unfinishedRunStatus(outcome.Kind, streams);
    if (jsonErrors && outcome.Kind != TAnalysisOutcome::Finished && outcome.Kind != TAnalysisOutcome::Cancelled)
        CliWriteErrorJson(streams.out, console.LastMessage().isEmpty()
                                           ? QStringLiteral("the analysis ended: %1").arg(Outcome_Kind_Name(outcome.Kind))
                                           : console.LastMessage());
    if (parsed.ProgressLines)
        lines.Finished(outcome);
    return status;
}

} // namespace

TCliCommand AnalyzeProgramCommand()
{
    return {"analyze", kAnalyzeSummary, AnalyzeHelp, runAnalyze};
}
