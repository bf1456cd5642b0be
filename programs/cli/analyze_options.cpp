/*
 * Holds the single table of analyze options and everything derived from it. Each Run option's
 * Apply function writes its value into TAnalyzeArguments (the request's options, branding or
 * lookups, or the command's own fields) and returns a problem message, or empty when the value is
 * accepted. Find_Analyze_Option looks an option up by name, Analyze_Option_Grammar reduces the
 * table to name and takes-a-value pairs, and Analyze_Options_Help prints one section. In the help,
 * an entry without Help text is printed together with the entry before it, and descriptions start
 * at column 24.
 */
#include "programs/cli/analyze_options.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <array>

#include "base/settings/general_settings.h"
#include "engine/audits/audit_selection.h"
#include "engine/model/page_audits.h"
#include "programs/cli/analyze_arguments.h"

namespace {

using enum TAnalyzeOptionUse;
using enum TAnalyzeHelpSection;

// The descriptions start in this column and end before column 80.
constexpr int kDescriptionColumn = 24;
// Only wrapped() reads this limit; the Help strings in the table carry their own line breaks, so
// an edited Help string has to be kept within this width by hand.
constexpr int kLineEnd = 80;

// Seconds given as text; false unless a finite number from `lowest` to `highest`.
bool readSeconds(const QString &text, double lowest, double highest, double &seconds)
{
    // Both bounds are inclusive: with 0.1 to 3600, "0.1" and "3600" pass while "0.05" fails, and
    // an infinite value fails the upper bound; seconds is written even on failure, so callers use
    // it only after true.
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds >= lowest && seconds <= highest; // NaN fails both comparisons
}

// How each run option changes the run.

QString output(const QString &value, TAnalyzeArguments &a)
{
    // Made absolute against the current directory and cleaned, so "a/../b" and "b" become the same
    // path, and Analyze_Output_Problem's root test sees the real folder.
    a.Request.Options.WorkingDirectory = QDir::cleanPath(QFileInfo(value).absoluteFilePath());
    return {};
}

// Flags have a null Value in the table, so the grammar gives them no value and the argument is
// ignored.
QString wait(const QString &, TAnalyzeArguments &a)
{
    a.Request.Options.WaitForWorkingDirectory = true;
    return {};
}

// Kept as given, unlike --export, because "-" must stay "-" to mean standard output for
// Write_Analyze_Json.
QString json(const QString &value, TAnalyzeArguments &a)
{
    a.Json = value;
    return {};
}

// Resolved against the current directory at parse time, so a later change of directory does not
// move the export.
QString exportFile(const QString &value, TAnalyzeArguments &a)
{
    a.ExportFile = QFileInfo(value).absoluteFilePath();
    return {};
}

QString progressLines(const QString &, TAnalyzeArguments &a)
{
    a.ProgressLines = true;
    return {};
}

// Not checked here; per its help, "local" or an online check address.
QString validator(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Options.Validation.strValidation_Server = value;
    return {};
}

QString noValidate(const QString &, TAnalyzeArguments &a)
{
    a.Request.Options.Validate = false;
    return {};
}

QString pageTimeout(const QString &value, TAnalyzeArguments &a)
{
    double seconds = 0;
    if (!readSeconds(value, 0.1, 3600, seconds))
        return QStringLiteral("--page-timeout takes seconds from 0.1 to 3600, not \"%1\"").arg(value);
    // Truncated to whole milliseconds: 2.5 gives 2500 and 3600 gives 3,600,000, well inside int.
    a.Request.Options.DocumentReadyTimeoutMs = int(seconds * 1000);
    return {};
}

QString pageLimit(const QString &value, TAnalyzeArguments &a)
{
    double seconds = 0;
    // readSeconds alone accepts 0 to 86400, so the second test refuses the gap between them:
    // "0.05" fails, "0" (no limit) and "0.1" pass.
    if (!readSeconds(value, 0, 86400, seconds) || (seconds > 0 && seconds < 0.1))
        return QStringLiteral("--page-limit takes seconds from 0.1 to 86400, or 0 for none, not \"%1\"").arg(value);
    // 0 is stored as 0 milliseconds, which the help describes as no limit; 86400 gives 86,400,000,
    // still inside int.
    a.Request.Options.PageLimitMs = int(seconds * 1000);
    return {};
}

QString yes(const QString &, TAnalyzeArguments &a)
{
    a.Yes = true;
    return {};
}

QString browser(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Options.BrowserProgram = value;
    return {};
}

QString failOn(const QString &value, TAnalyzeArguments &a)
{
    QString error;
    // The selection is parsed straight into a.FailOn; on failure the message lists the accepted
    // names so the user can correct the value.
    if (!Audit_Selection_From_Text(value, a.FailOn, error))
        return QStringLiteral("--fail-on: %1 (the checks: any, %2)").arg(error, Audit_Names_Listed());
    return {};
}

QString brandName(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Branding.BrandName = value;
    return {};
}

QString brandUrl(const QString &value, TAnalyzeArguments &a)
{
    // On a problem BrandUrl keeps what it held before, which in runAnalyze is the value from the
    // stored settings.
    if (const QString problem = Brand_Url_Problem(value); !problem.isEmpty())
        return QStringLiteral("--brand-url: %1").arg(problem);
    a.Request.Branding.BrandUrl = value;
    return {};
}

QString logo(const QString &value, TAnalyzeArguments &a)
{
    // isFile refuses both a missing path and a folder; the path stored is absolute.
    if (!QFileInfo(value).isFile())
        return QStringLiteral("the logo \"%1\" is not a file").arg(value);
    a.Request.Branding.LogoImg = QFileInfo(value).absoluteFilePath();
    return {};
}

QString noSearch(const QString &, TAnalyzeArguments &a)
{
    a.Request.Lookups.Search = false;
    return {};
}

QString noRank(const QString &, TAnalyzeArguments &a)
{
    a.Request.Lookups.Rank = false;
    return {};
}

QString googleHost(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Lookups.SearchSettings.GoogleEncryptedHost = value;
    return {};
}

QString bingHost(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Lookups.SearchSettings.BingHost = value;
    return {};
}

QString popularityHost(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Lookups.Popularity.Host = value;
    return {};
}

QString popularityWord(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Lookups.Popularity.SharedWord = value;
    return {};
}

QString caCertificates(const QString &value, TAnalyzeArguments &a)
{
    // Whatever text Add_Ca_Certificates returns is passed back as this option's problem, so empty
    // means accepted.
    return Add_Ca_Certificates(a.Request, value);
}

QString searchPause(const QString &value, TAnalyzeArguments &a)
{
    bool ok = false;
    // toInt refuses "1.5" and numbers beyond int; 0 is allowed and means no pause.
    const int pause = value.toInt(&ok);
    if (!ok || pause < 0)
        return QStringLiteral("--search-pause takes milliseconds, 0 or more");
    a.Request.Lookups.SearchSettings.PauseMs = pause;
    return {};
}

QString diagnosticFolder(const QString &value, TAnalyzeArguments &a)
{
    a.Request.Lookups.SearchSettings.DebugFolder = value;
    return {};
}

// `text` broken between words into description lines.
QString wrapped(const QString &text)
{
    // Greedy wrapping: words are added to the line until the next one would pass column 80.
    // Example: a 50-character line and a 6-character word give 24 + 50 + 1 + 6 = 81, so the word
    // starts a new line. A word too long for any line still stands alone on its own line, and
    // empty text yields one empty line.
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ')) {
        if (!line.isEmpty() && kDescriptionColumn + line.size() + 1 + word.size() > kLineEnd) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return (lines << line).join(u'\n');
}

// Ties the help's wording to the number of audits, so adding or removing one stops the build until
// the text is updated.
static_assert(TAuditIdCount == 12, "the help of --fail-on says \"all twelve\"");

QString checksNamed()
{
    QStringList ids;
    for (const TAuditIdName &row : Audit_Id_Names)
        ids << QLatin1String(row.Name);
    // Continues the --fail-on Help, whose last line ends with "\"any\" names", so the two read as
    // one sentence.
    return wrapped(QStringLiteral("all twelve: %1; \"readability\" may be named as well").arg(ids.join(u", ")));
}

// The order here is the help's order. An entry with null Help is listed with the entry before it,
// as --bing and --yahoo are with --google. Only Run entries have Apply; the other uses are handled
// by the argument reading.
const std::array kOptions = std::to_array<TAnalyzeOption>({
    {.Name = "--page", .Value = "ADDRESS", .Use = ProjectInput,
     .Help = "your page (required unless --project gives it)"},
    {.Name = "--project", .Value = "FILE", .Use = Project,
     .Help = "start from a project file's page, competitors, keywords,\n"
             "colours and engines (other options change them for this\n"
             "run; a --competitor or --keyword given replaces the\n"
             "project's); the report is kept in the project's working\n"
             "directory, where the next run and the main window find it"},
    {.Name = "--request", .Value = "FILE", .Use = Request, .WithRequest = true,
     .Help = "the whole request as one JSON document (\"-\" reads it\n"
             "from standard input), as the Pagewright window hands\n"
             "it over; no other input option goes with it"},
    {.Name = "--progress-lines", .Value = nullptr, .Use = Run, .WithRequest = true, .Apply = progressLines,
     .Help = "progress, messages and the outcome as JSON lines on\n"
             "standard output (the window reads these)"},
    {.Name = "--competitor", .Value = "ADDRESS", .Use = ProjectInput, .Help = "a competitor's page (up to two)"},
    {.Name = "--keyword", .Value = "TEXT", .Use = ProjectInput,
     .Help = "a keyword box (up to four); a comma inside it splits it\n"
             "into several keywords of the same colour"},
    {.Name = "--color", .Value = "#RRGGBB", .Use = ProjectInput,
     .Help = "highlight colour of the keyword box given just before"},
    {.Name = "--output", .Value = "DIR", .Use = Run, .Apply = output,
     .Help = "use DIR as the working directory; the new report\n"
             "replaces the one there only once it is complete, and\n"
             "a \"Report_Files\" folder Pagewright did not write is\n"
             "never deleted (the folder is refused instead)"},
    {.Name = "--wait", .Value = nullptr, .Use = Run, .Apply = wait,
     .Help = "when another analysis is using the working directory,\n"
             "wait until it is done instead of refusing the folder"},
    {.Name = "--json", .Value = "FILE", .Use = Run, .WithRequest = true, .Apply = json,
     .Help = "write the results as JSON to FILE (\"-\" for standard output)"},
    {.Name = "--validator", .Value = "URL", .Use = Run, .Apply = validator,
     .Help = "the markup validator: local (the checker on this\n"
             "machine) or an online check address (default: the\n"
             "stored setting validator)"},
    {.Name = "--no-validate", .Value = nullptr, .Use = Run, .Apply = noValidate,
     .Help = "do not send the pages to the markup validator"},
    {.Name = "--page-timeout", .Value = "SECONDS", .Use = Run, .Apply = pageTimeout,
     .Help = "how long a page may load before it is measured as it\n"
             "is; one still loading is stopped there first (0.1 to\n"
             "3600, default 30)"},
    {.Name = "--page-limit", .Value = "SECONDS", .Use = Run, .Apply = pageLimit,
     .Help = "how long a page may take in all before it is measured\n"
             "as a page that could not be loaded, and how long the\n"
             "validator may take to answer (default 120, 0 for no\n"
             "limit: a page that never loads then waits for Ctrl-C)"},
    {.Name = "--yes", .Value = nullptr, .Use = Run, .WithRequest = true, .Apply = yes,
     .Help = "go on when a host name does not resolve"},
    {.Name = "--browser", .Value = "PATH", .Use = Run, .WithRequest = true, .Apply = browser,
     .Help = "the Chromium-based browser that loads the pages (default:\n"
             "the stored setting \"browser\", else chromium on PATH)"},
    {.Name = "--fail-on", .Value = "ID[,ID...]", .Use = Run, .WithRequest = true, .Apply = failOn,
     .Help = "exit with status 5 (after writing the report) when one of\n"
             "these technical checks fails on your page; \"any\" names",
     .MoreHelp = checksNamed},

    {.Name = "--brand-name", .Value = "TEXT", .Use = Run, .Section = Branding, .Apply = brandName,
     .Help = "the brand name shown in the report"},
    {.Name = "--brand-url", .Value = "URL", .Use = Run, .Section = Branding, .Apply = brandUrl,
     .Help = "the brand's web address shown in the report (http or https)"},
    {.Name = "--logo", .Value = "FILE", .Use = Run, .Section = Branding, .Apply = logo,
     .Help = "the logo image shown in the report"},

    {.Name = "--google", .Value = "LIST", .Use = ProjectInput, .Section = Lookups,
     .Help = "engine domains to search, comma-separated (default\n"
             "google.com, bing.com and search.yahoo.com)"},
    {.Name = "--bing", .Value = "LIST", .Use = ProjectInput, .Section = Lookups},
    {.Name = "--yahoo", .Value = "LIST", .Use = ProjectInput, .Section = Lookups},
    {.Name = "--no-search", .Value = nullptr, .Use = Run, .Section = Lookups, .Apply = noSearch,
     .Help = "do not look up search positions"},
    {.Name = "--no-rank", .Value = nullptr, .Use = Run, .Section = Lookups, .Apply = noRank,
     .Help = "do not look up popularity ranks"},
    {.Name = "--google-host", .Value = "HOST", .Use = Run, .Section = Lookups, .Apply = googleHost,
     .Help = "host that searches for the main Google domain go to"},
    {.Name = "--bing-host", .Value = "HOST", .Use = Run, .Section = Lookups, .Apply = bingHost,
     .Help = "host that Bing searches go to (may carry a port)"},
    {.Name = "--popularity-host", .Value = "HOST", .Use = Run, .Section = Lookups, .Apply = popularityHost,
     .Help = "the popularity service (none: no lookups)"},
    {.Name = "--popularity-word", .Value = "WORD", .Use = Run, .Section = Lookups, .Apply = popularityWord,
     .Help = "the word shared with the popularity service"},
    {.Name = "--ca-certificates", .Value = "FILE", .Use = Run, .Section = Lookups, .Apply = caCertificates,
     .Help = "PEM certificates to trust besides the system's"},
    {.Name = "--search-pause", .Value = "MS", .Use = Run, .Section = Lookups, .Apply = searchPause,
     .Help = "pause between two searches of one engine (default 2000)"},
    {.Name = "--diagnostic-folder", .Value = "DIR", .Use = Run, .Section = Lookups, .Apply = diagnosticFolder,
     .Help = "keep every fetched result page in DIR (if it exists)"},
    {.Name = "--export", .Value = "FILE.html", .Use = Run, .Section = Lookups, .WithRequest = true,
     .Apply = exportFile,
     .Help = "also export the finished report to FILE.html (its\n"
             "assets go into a folder beside it)"},
});

// "--page ADDRESS" for an option taking a value, just "--wait" for a flag.
QString label(const TAnalyzeOption &option)
{
    return QLatin1String(option.Name) + (option.Value ? u' ' + QLatin1String(option.Value) : QString());
}

} // namespace

std::span<const TAnalyzeOption> Analyze_Options()
{
    return kOptions;
}

const TAnalyzeOption *Find_Analyze_Option(QStringView name)
{
    // Exact, case-sensitive match by linear scan; the first entry with that name wins.
    for (const TAnalyzeOption &option : kOptions)
        if (name == QLatin1String(option.Name))
            return &option;
    return nullptr;
}

const std::vector<TCliOption> &Analyze_Option_Grammar()
{
    // Built once on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<TCliOption> grammar = [] {
        std::vector<TCliOption> options;
        for (const TAnalyzeOption &option : kOptions)
            options.push_back({option.Name, option.Value != nullptr});
        return options;
    }();
    return grammar;
}

QString Analyze_Options_Help(TAnalyzeHelpSection section)
{
    const QString indent(kDescriptionColumn, u' ');
    QString help;
    for (size_t i = 0; i < kOptions.size(); ++i) {
        const TAnalyzeOption &option = kOptions[i];
        // Help-less entries are skipped here because the entry before them has already printed
        // them.
        if (option.Section != section || !option.Help)
            continue;
        QStringList described = {label(option)};
        // Gathers the help-less entries that follow: for --google this yields "--google LIST",
        // "--bing LIST", "--yahoo LIST".
        for (size_t next = i + 1; next < kOptions.size() && !kOptions[next].Help; ++next)
            described << label(kOptions[next]);
        QStringList lines = QString::fromUtf8(option.Help).split(u'\n');
        if (option.MoreHelp)
            lines += option.MoreHelp().split(u'\n');
        const QString head = QStringLiteral("  ") + described.join(u", ");
        if (described.size() > 1) // several options: their description starts below them
            help += head + u'\n';
        else
            help += head + QString(qMax(2, kDescriptionColumn - int(head.size())), u' ') + lines.takeFirst() + u'\n';
        // For a grouped head every line lands here, the first included, because takeFirst was not
        // called.
        for (const QString &line : lines)
            help += indent + line + u'\n';
    }
    // Empty when the section has no described options; otherwise each line ends in a newline.
    return help;
}
