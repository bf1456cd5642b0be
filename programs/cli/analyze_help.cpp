#include "programs/cli/analyze_help.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/model/page_audits.h"

namespace {

static_assert(TAuditIdCount == 12, "the help says \"all twelve\"");

// The option descriptions start in this column and end before column 80.
constexpr int kDescriptionColumn = 24;
constexpr int kLineEnd = 80;

const char kBeforeChecks[] =
    "Usage: pagewright-cli analyze --page ADDRESS --keyword TEXT [options]\n"
    "       pagewright-cli analyze --project FILE [options]\n"
    "       pagewright-cli analyze --request FILE|- [--json FILE] [--export FILE] [--progress-lines]\n"
    "\n"
    "Analyses your page the way the Pagewright window does: loads it (and up to two\n"
    "competitor pages) in a browser with page scripts off, measures every keyword in\n"
    "the twelve places of each page, has the markup checked, and writes the results\n"
    "into a working directory.\n"
    "\n"
    "Pages may be web addresses, \"file://\" addresses or paths of local HTML files.\n"
    "Options are written \"--name VALUE\" or \"--name=VALUE\"; \"--\" ends them.\n"
    "The report's branding and every outside address below start from the stored\n"
    "settings (\"pagewright-cli settings\"); an option changes them for this run only.\n"
    "\n"
    "Options:\n"
    "  --page ADDRESS        your page (required unless --project gives it)\n"
    "  --project FILE        start from a project file's page, competitors, keywords,\n"
    "                        colours and engines (other options change them for this\n"
    "                        run; a --competitor or --keyword given replaces the\n"
    "                        project's); the report is kept in the project's working\n"
    "                        directory, where the next run and the main window find it\n"
    "  --request FILE        the whole request as one JSON document (\"-\" reads it\n"
    "                        from standard input), as the Pagewright window hands\n"
    "                        it over; no other input option goes with it\n"
    "  --progress-lines      progress, messages and the outcome as JSON lines on\n"
    "                        standard output (the window reads these)\n"
    "  --competitor ADDRESS  a competitor's page (up to two)\n"
    "  --keyword TEXT        a keyword box (up to four); a comma inside it splits it\n"
    "                        into several keywords of the same colour\n"
    "  --color #RRGGBB       highlight colour of the keyword box given just before\n"
    "  --output DIR          use DIR as the working directory; the new report\n"
    "                        replaces the one there only once it is complete, and\n"
    "                        a \"Report_Files\" folder Pagewright did not write is\n"
    "                        never deleted (the folder is refused instead)\n"
    "  --wait                when another analysis is using the working directory,\n"
    "                        wait until it is done instead of refusing the folder\n"
    "  --json FILE           write the results as JSON to FILE (\"-\" for standard output)\n"
    "  --validator URL       the markup validator's check address\n"
    "                        (default http://validator.w3.org/check)\n"
    "  --no-validate         do not send the pages to the markup validator\n"
    "  --page-timeout SECONDS  how long a page may load before an interactive page\n"
    "                        is measured as it is (0.1 to 3600, default 30)\n"
    "  --page-limit SECONDS  how long a page may take in all before it is measured\n"
    "                        as a page that could not be loaded, and how long the\n"
    "                        validator may take to answer (default 120, 0 for no\n"
    "                        limit: a page that never loads then waits for Ctrl-C)\n"
    "  --yes                 go on when a host name does not resolve\n"
    "  --browser PATH        the Chromium-based browser that loads the pages (default:\n"
    "                        the stored setting \"browser\", else chromium on PATH)\n"
    "  --fail-on ID[,ID...]  exit with status 5 (after writing the report) when one of\n"
    "                        these technical checks fails on your page; \"any\" names\n";

const char kAfterChecks[] =
    "\n"
    "Report branding:\n"
    "  --brand-name TEXT     the brand name shown in the report\n"
    "  --brand-url URL       the brand's web address shown in the report (http or https)\n"
    "  --logo FILE           the logo image shown in the report\n"
    "\n"
    "Search positions and popularity:\n"
    "  --google LIST, --bing LIST, --yahoo LIST\n"
    "                        engine domains to search, comma-separated (default\n"
    "                        google.com, bing.com and search.yahoo.com)\n"
    "  --no-search           do not look up search positions\n"
    "  --no-rank             do not look up popularity ranks\n"
    "  --google-host HOST    host that searches for the main Google domain go to\n"
    "  --bing-host HOST      host that Bing searches go to (may carry a port)\n"
    "  --popularity-host HOST  the popularity service (none: no lookups)\n"
    "  --popularity-word WORD  the word shared with the popularity service\n"
    "  --ca-certificates FILE  PEM certificates to trust besides the system's\n"
    "  --search-pause MS     pause between two searches of one engine (default 2000)\n"
    "  --diagnostic-folder DIR  keep every fetched result page in DIR (if it exists)\n"
    "  --export FILE.html    also export the finished report to FILE.html (its\n"
    "                        assets go into a folder beside it)\n"
    "\n"
    "A page that could not be loaded is measured as an empty page; a warning on\n"
    "standard error gives the reason, as does \"loadError\" in the JSON.\n"
    "\n"
    "Without --output every run gets a fresh working directory of its own.\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 input refused (also a working directory\n"
    "in use by another analysis), the analysis program or the browser missing, 3 working directory not creatable,\n"
    "4 report not written or exported, 5 a check named by --fail-on failed on your page, 130 cancelled with Ctrl-C\n"
    "or ended (SIGTERM).\n";

// `text` broken into description lines between the word gaps.
QString descriptionLines(const QString &text)
{
    const QString indent(kDescriptionColumn, u' ');
    QString lines;
    QString line;
    for (const QString &word : text.split(u' ')) {
        if (!line.isEmpty() && kDescriptionColumn + line.size() + 1 + word.size() > kLineEnd) {
            lines += indent + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + indent + line + u'\n';
}

QString checksNamed()
{
    QStringList ids;
    for (const TAuditIdName &row : Audit_Id_Names)
        ids << QLatin1String(row.Name);
    return descriptionLines(QStringLiteral("all twelve: %1; \"readability\" may be named as well").arg(ids.join(u", ")));
}

} // namespace

const char *AnalyzeHelp()
{
    static const QByteArray help = (QLatin1String(kBeforeChecks) + checksNamed() + QLatin1String(kAfterChecks)).toUtf8();
    return help.constData();
}
