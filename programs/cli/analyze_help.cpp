/*
 * Assembles the analyze command's help once. It joins the usage lines, the introduction, the three
 * option sections produced from the option table, and the closing notes on failed loads, working
 * directories and exit statuses.
 */
#include "programs/cli/analyze_help.h"

#include <QByteArray>
#include <QString>

#include "engine/model/places.h"
#include "programs/cli/analyze_options.h"
#include "programs/cli/cli_usage.h"

namespace {

// With "-" as FILE, the third form reads the request from standard input.
constexpr TCliUsage kUsage{
    "analyze",
    "Usage: pagewright-cli analyze --page ADDRESS --keyword TEXT [options]\n"
    "       pagewright-cli analyze --project FILE [options]\n"
    "       pagewright-cli analyze --request FILE|- [--json FILE] [--export FILE] [--progress-lines]\n"};

// The introduction names eleven places and lists them. If REPORT_PLACE_COUNT changes, the build
// fails until the text is updated.
static_assert(REPORT_PLACE_COUNT == 11, "the help names the eleven places the report shows");

const char kIntroduction[] =
    "Analyses your page the way the Pagewright window does: loads it (and up to two\n"
    "competitor pages) in a browser with page scripts off, measures every keyword in\n"
    "the eleven places of each page the report shows (domain, address, title, meta\n"
    "description, meta keywords, H1, H2 to H6, bold, body, image texts, body top;\n"
    "the JSON also has the image texts inside links), has the markup checked, and\n"
    "writes the results into a working directory.\n"
    "\n"
    "Pages may be web addresses, \"file://\" addresses or paths of local HTML files.\n"
    "Options are written \"--name VALUE\" or \"--name=VALUE\"; \"--\" ends them.\n"
    "The report's branding and every outside address below start from the stored\n"
    "settings (\"pagewright-cli settings\"); an option changes them for this run only.\n"
    "\n";

// Starts with a newline to set it apart from the last options section.
const char kClosing[] =
    "\n"
    "A page that could not be loaded is measured as an empty page; a warning on\n"
    "standard error gives the reason, as does \"loadError\" in the JSON. A page the\n"
    "server answers with an error (HTTP status 400 or more) is measured as the\n"
    "error page it sends; a warning on standard error and at the top of the report\n"
    "says so, and \"httpStatus\" in the JSON gives the status.\n"
    "\n"
    "Without --output every run gets a fresh working directory of its own.\n"
    "\n"
    "Exit status: 0 done, 1 wrong usage, 2 input refused (also a working directory\n"
    "in use by another analysis), the analysis program or the browser missing,\n"
    "3 your page answered with an HTTP error (400 or more): the report describes\n"
    "the server's error page, 4 report not written or exported (also a working\n"
    "directory that cannot be created), 5 a check named by --fail-on failed on your\n"
    "page, 130 cancelled with Ctrl-C or ended (SIGTERM).\n";

} // namespace

const char *AnalyzeHelp()
{
    // Kept in a function-local static, so the text is built only on the first call and the
    // returned pointer stays valid after the function returns.
    static const QByteArray help = kUsage.Help(
        QString::fromUtf8(kIntroduction) + QStringLiteral("Options:\n")
        + Analyze_Options_Help(TAnalyzeHelpSection::Options) + QStringLiteral("\nReport branding:\n")
        + Analyze_Options_Help(TAnalyzeHelpSection::Branding) + QStringLiteral("\nSearch positions and popularity:\n")
        + Analyze_Options_Help(TAnalyzeHelpSection::Lookups) + QString::fromUtf8(kClosing));
    return help.constData();
}
