/*
 * Runs the analyze subcommand inside this process. It parses the command line into a
 * TAnalyzeArguments, refuses a blank page, then prepares the browser environment and builds a
 * QApplication. It checks host names and drives TFm_Analyse with console progress and background
 * lookups until it returns an outcome, which becomes the exit status. A result handler writes the
 * JSON, and Ctrl-C becomes a cancel through an atomic flag that a timer polls. After a finished
 * analysis the report path is printed and the report is optionally exported.
 */
#include "cli/analyze_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <atomic>
#include <csignal>

#include "analysis/pipeline/analyse_input.h"
#include "analysis/pipeline/analyse_window.h"
#include "analysis/pipeline/background_lookups.h"
#include "analysis/result_json.h"
#include "app/browser/browser_environment.h"
#include "app/language.h"
#include "app/working_directory.h"
#include "cli/analyze_help.h"
#include "cli/cli_output.h"
#include "cli/console_progress.h"
#include "report/export_report.h"
#include "web/http/ca_certificates.h"
#include "web/engine_catalogue.h"

namespace {

// Exit statuses besides the shared Cli ones; 130 follows the shell convention of 128 plus the
// number of SIGINT (2).
constexpr int kCliWorkingDirectoryError = 3;
constexpr int kCliReportError = 4;
constexpr int kCliCancelled = 130;

// Only the SIGINT handler sets this flag, and only the poll timer in runAnalyze reads it. The
// handler does nothing else; the actual cancelling happens later on the event loop.
std::atomic<bool> gInterrupted{false};

// The browser engine's start-up notes about the missing display and graphics
// of a headless run say nothing the user can act on; everything else passes.
QtMessageHandler gDefaultMessageHandler = nullptr;
// Drops exactly two start-up messages, matched by prefix, and forwards every other message to
// gDefaultMessageHandler. That variable holds whatever qInstallMessageHandler returned when
// runAnalyze installed this filter.
void quietStartupNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(u"No suitable graphics backend found")
        || message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    gDefaultMessageHandler(type, context, message);
}

extern "C" void onInterrupt(int)
{
    gInterrupted = true;
}

// Everything the command line can set, with defaults from the member initializers. keywordCount is
// both the number of --keyword options seen so far and the index of the next free box.
struct TAnalyzeArguments {
    QString page;
    QStringList competitors;
    std::array<QString, kKeywordBoxes> keywords;
    std::array<QString, kKeywordBoxes> colors;
    int keywordCount = 0;
    QString output;
    QString json;
    QString exportFile;
    TAnalyseOptions options;
    TBackgroundLookupOptions lookups;
    // Each engine list starts from the catalogue default and is replaced whole, not extended, by
    // --google, --bing or --yahoo.
    QString google = DEFAULT_GOOGLE_ENGINE;
    QString bing = DEFAULT_BING_ENGINE;
    QString yahoo = DEFAULT_YAHOO_ENGINE;
    bool yes = false;
};

// A local path becomes a "file://" address of its absolute path.
QString pageAddress(const QString &argument)
{
    if (argument.contains(u"://") || !QFileInfo(argument).isFile())
        return argument;
    return QStringLiteral("file://") + QFileInfo(argument).absoluteFilePath();
}

bool isRgbColor(const QString &text)
{
    // Accepts '#' followed by six characters that parse as hexadecimal: "#1a2B3c" passes, while
    // "#12345" (too short) and "#12345G" fail.
    if (text.size() != 7 || !text.startsWith(u'#'))
        return false;
    bool ok = false;
    text.mid(1).toUInt(&ok, 16);
    return ok;
}

// Reads the arguments; an error message when they are unusable.
QString parseArguments(const QStringList &args, TAnalyzeArguments &parsed)
{
    // Every box starts with its default colour, so a keyword without --color keeps its box's usual
    // colour.
    for (int i = 0; i < kKeywordBoxes; ++i)
        parsed.colors[size_t(i)] = ColorToRgbText(kDefaultKeywordColors[size_t(i)]);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &option = args[i];
        // Flags take no value. A valued option takes the next argument whatever it looks like, so
        // "--keyword --yes" makes "--yes" the keyword text. An unknown option ends the parse at
        // once.
        static const QStringList flags = {u"--no-validate"_qs, u"--yes"_qs, u"--no-search"_qs, u"--no-rank"_qs};
        static const QStringList valued = {
            u"--page"_qs, u"--competitor"_qs, u"--keyword"_qs, u"--color"_qs, u"--output"_qs, u"--json"_qs,
            u"--validator"_qs, u"--page-timeout"_qs, u"--export"_qs, u"--google"_qs, u"--bing"_qs, u"--yahoo"_qs,
            u"--google-host"_qs, u"--bing-host"_qs, u"--popularity-host"_qs, u"--popularity-word"_qs,
            u"--ca-certificates"_qs};
        const bool flag = flags.contains(option);
        if (!flag && !valued.contains(option))
            return QStringLiteral("unknown option \"%1\"").arg(option);
        // A valued option given as the last argument is an error rather than an empty value.
        if (!flag && i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(option);
        const QString value = flag ? QString() : args[++i];
        if (option == u"--page") {
            parsed.page = pageAddress(value);
        } else if (option == u"--competitor") {
            // Limits are checked as the options arrive, so a third --competitor or a fifth
            // --keyword fails the whole parse.
            if (parsed.competitors.size() == 2)
                return QStringLiteral("at most two competitors");
            parsed.competitors.append(pageAddress(value));
        } else if (option == u"--keyword") {
            if (parsed.keywordCount == kKeywordBoxes)
                return QStringLiteral("at most four keyword boxes");
            // Post-increment: the text goes into the box at the old count, and the count then
            // equals the number of boxes filled.
            parsed.keywords[size_t(parsed.keywordCount++)] = value;
        } else if (option == u"--color") {
            if (parsed.keywordCount == 0)
                return QStringLiteral("--color follows the --keyword it colours");
            if (!isRgbColor(value))
                return QStringLiteral("colours are written #RRGGBB, not \"%1\"").arg(value);
            // Colours the most recently given keyword box, in upper case. For example "--keyword a
            // --keyword b --color #ff0000" sets box 1 to "#FF0000" and leaves box 0 at its
            // default.
            parsed.colors[size_t(parsed.keywordCount - 1)] = value.toUpper();
        } else if (option == u"--output") {
            // A relative directory is resolved against the current directory at parse time.
            parsed.options.WorkingDirectory = QFileInfo(value).absoluteFilePath();
        } else if (option == u"--json") {
            parsed.json = value;
        } else if (option == u"--validator") {
            parsed.options.Validation.strValidation_Server = value;
        } else if (option == u"--no-validate") {
            parsed.options.Validate = false;
        } else if (option == u"--page-timeout") {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            // Zero, negative values and anything over an hour are refused. 2.5 becomes 2500 ms,
            // and the int conversion drops any fraction of a millisecond.
            if (!ok || seconds <= 0 || seconds > 3600)
                return QStringLiteral("--page-timeout takes seconds between 0 and 3600");
            parsed.options.DocumentReadyTimeoutMs = int(seconds * 1000);
        } else if (option == u"--export") {
            parsed.exportFile = QFileInfo(value).absoluteFilePath();
        } else if (option == u"--google") {
            parsed.google = value;
        } else if (option == u"--bing") {
            parsed.bing = value;
        } else if (option == u"--yahoo") {
            parsed.yahoo = value;
        } else if (option == u"--no-search") {
            parsed.lookups.Search = false;
        } else if (option == u"--no-rank") {
            parsed.lookups.Rank = false;
        } else if (option == u"--google-host") {
            parsed.lookups.SearchSettings.GoogleEncryptedHost = value;
        } else if (option == u"--bing-host") {
            parsed.lookups.SearchSettings.BingHost = value;
        } else if (option == u"--popularity-host") {
            parsed.lookups.Popularity.Host = value;
        } else if (option == u"--popularity-word") {
            parsed.lookups.Popularity.SharedWord = value;
        } else if (option == u"--ca-certificates") {
            QList<QSslCertificate> certificates;
            QString problem;
            // A certificate file that cannot be loaded ends the parse with the loader's own
            // message. Repeated --ca-certificates options add their certificates together.
            if (!LoadCaCertificates(value, certificates, problem))
                return problem;
            parsed.lookups.SearchSettings.Http.ExtraCaCertificates += certificates;
        } else if (option == u"--yes") {
            parsed.yes = true;
        } else {
            // Reached only if an option is in one of the two lists but has no branch, so such an
            // option is reported instead of silently ignored.
            return QStringLiteral("unknown option \"%1\"").arg(option);
        }
    }
    // An empty string means success. Single-valued options given twice keep the last value, so two
    // --page options analyse the second page.
    return QString();
}

// "-" means standard output. Any other target is created or truncated, and a short write counts as
// a failure, reported on standard error.
bool writeJson(const QString &target, const QByteArray &json, const TCliStreams &streams)
{
    if (target == u"-") {
        CliWrite(streams.out, json);
        return true;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json) != json.size()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli: cannot write \"%1\"\n").arg(target));
        return false;
    }
    return true;
}

// Returns the process exit status. Every early return happens before Start_Analyse, so a refused
// command line or host check starts no analysis.
int runAnalyze(const QStringList &args, const TCliStreams &streams)
{
    TAnalyzeArguments parsed;
    const QString error = parseArguments(args, parsed);
    // Argument errors return before any QApplication exists, so a wrong command line never pays
    // for browser start-up.
    if (!error.isEmpty()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli analyze: %1\n").arg(error));
        return CliUsageError;
    }

    // The checks of the Analyze command, before anything is loaded.
    if (parsed.page.trimmed().isEmpty()) {
        // A missing or blank page is an input error (status 2), not a usage error.
        CliWrite(streams.err, strEnterPageAddress() + u'\n');
        return CliInputError;
    }
    // The browser environment, the message filter, the logging rules and the shared OpenGL
    // contexts attribute all have to be set before the QApplication below is constructed; Qt
    // WebEngine requires AA_ShareOpenGLContexts that early.
    PrepareBrowserProcessEnvironment(true);
    gDefaultMessageHandler = qInstallMessageHandler(quietStartupNotes);
    // The engine's start-up report and the platform's notes are not for users.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\nqt.qpa.*=false"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals. The real command line is not passed on, so Qt never consumes any of its
    // options.
    static int argc = 1;
    static char name[] = "pagewright-cli";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    LoadInterfaceLanguage(StoredInterfaceLanguage()); // failures leave English

    // An empty result means every host of the page and the competitors resolved. With --yes the
    // warning is still printed and the run goes on; without it the command stops with status 2.
    const QString unresolved = Unresolved_Hosts(QStringList{parsed.page} + parsed.competitors);
    if (!unresolved.isEmpty()) {
        CliWrite(streams.err, strDomainNotFoundCaption() + u'\n' + Domain_Not_Found_Text(unresolved) + u'\n');
        if (!parsed.yes) {
            CliWrite(streams.err, QByteArray("Not continuing (--yes goes on).\n"));
            return CliInputError;
        }
    }
    // Turns the parsed boxes and addresses into the text forms that Start_Analyse takes; boxes
    // never given stay empty strings.
    const QString keywordText = Build_Keyword_Text(parsed.keywords, parsed.colors);
    const QString pageText = Build_Page_Text(parsed.page, parsed.competitors);


    // The messages go to standard error; the progress too, so standard output
    // stays clean for "--json -".
    TConsoleProgress progress(streams.err);
    TFm_Analyse analysis(progress, progress);
    analysis.SetOptions(parsed.options);
    TBackgroundLookups lookups(parsed.lookups);
    // The lookups are attached before Start_Analyse, so they take part in this run.
    lookups.AttachTo(analysis);

    bool jsonWritten = true;
    // Writes only when --json was given. A write failure does not stop the analysis; it is kept in
    // jsonWritten and turns a finished run's status into 2 at the end.
    analysis.SetResultHandler([&](const clAnalyse_Result &result) {
        if (parsed.json.isEmpty())
            return;
        QJsonObject json = ResultToJson(result, Get_Working_Directory());
        json.insert(u"report"_qs, analysis.ReportPath());
        const QJsonDocument document(json);
        jsonWritten = writeJson(parsed.json, document.toJson(QJsonDocument::Indented), streams);
    });

    // Cleared so that a flag left by an earlier call cannot cancel this run. The previous SIGINT
    // handler is saved and put back once Start_Analyse returns.
    gInterrupted = false;
    auto previousHandler = std::signal(SIGINT, onInterrupt);
    QTimer interruptWatch;
    // Polled every 100 ms on the event loop, so Cancel_Analyse runs in ordinary code rather than
    // inside the signal handler. A Ctrl-C is acted on within about a tenth of a second.
    QObject::connect(&interruptWatch, &QTimer::timeout, [&] {
        if (gInterrupted)
            analysis.Cancel_Analyse();
    });
    interruptWatch.start(100);

    // Returns only when the analysis has ended, and the timer keeps firing while it runs.
    const TAnalyseOutcome outcome =
        analysis.Start_Analyse(pageText, keywordText, parsed.yahoo, parsed.bing, parsed.google);
    interruptWatch.stop();
    std::signal(SIGINT, previousHandler);

    // Each outcome other than Finished maps to its own exit status; only a cancel prints a message
    // here.
    switch (outcome) {
    case TAnalyseOutcome::Refused:
        return CliInputError;
    case TAnalyseOutcome::NoWorkingDirectory:
        return kCliWorkingDirectoryError;
    case TAnalyseOutcome::ReportFailed:
        return kCliReportError;
    case TAnalyseOutcome::Cancelled:
        CliWrite(streams.err, QByteArray("pagewright-cli: analysis cancelled\n"));
        return kCliCancelled;
    case TAnalyseOutcome::Finished:
        break;
    }
    // With "--json -" standard output carries only the JSON, so the report path and the export
    // note go to standard error instead.
    std::FILE *where = parsed.json == u"-" ? streams.err : streams.out;
    CliWrite(where, analysis.ReportPath() + u'\n');
    if (!parsed.exportFile.isEmpty()) {
        // Export problems arrive as std::exception and give status 4, after the report path has
        // already been printed.
        try {
            Export_Report(Get_Working_Directory(), parsed.exportFile);
            CliWrite(where, QStringLiteral("Exported to %1\n").arg(parsed.exportFile));
        } catch (const std::exception &error) {
            CliWrite(streams.err, QStringLiteral("pagewright-cli: %1\n").arg(QString::fromUtf8(error.what())));
            return kCliReportError;
        }
    }
    // A finished analysis whose JSON could not be written still exits with status 2.
    return jsonWritten ? CliSuccess : CliInputError;
}

} // namespace

// Binds the name "analyze" to the shared summary and help text and to runAnalyze.
TCliCommand AnalyzeProgramCommand()
{
    return {"analyze", kAnalyzeSummary, kAnalyzeHelp, runAnalyze};
}
