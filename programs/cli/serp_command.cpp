/*
 * Implements the serp command. It parses --engine, repeated --site and --base plus one FILE
 * operand, reads the file as bytes, decodes them, and passes the text to ReadResultPage with the
 * engine family's rules. The reading's links, the next-page address completed against a base, and
 * each site's standing from RecordResultLinks are built into one string and written to standard
 * output in a single write. When --base is absent, the base is derived from the stored service
 * settings. Argument problems go through kUsage.Refuse, and an unreadable file returns
 * CliInputError.
 */
#include "programs/cli/serp_command.h"

#include <QFile>

#include "engine/model/engine_families.h"
#include "engine/model/result_model.h"
#include "base/text/windows1252.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/cli_usage.h"
#include "engine/search/result_page_reader.h"
#include "engine/search/search_settings.h"
#include "base/settings/stored_settings.h"

namespace {

constexpr TCliUsage kUsage{
    "serp", "Usage: pagewright-cli serp --engine google|yahoo|bing FILE [--site ADDRESS]... [--base URL]\n"};

const char kHelp[] =
    "Reads a saved search result page the way Pagewright reads it when it looks\n"
    "for search positions, and shows what it finds: the result links, the next\n"
    "result page it would read, and where your sites stand. Use it to check a\n"
    "result page after a search engine changed its markup.\n"
    "\n"
    "  --engine NAME   the engine family whose page this is: google, yahoo or bing\n"
    "  FILE            the saved page (UTF-8; bytes that are not UTF-8 are read as\n"
    "                  Windows-1252)\n"
    "  --site ADDRESS  a site to look for (any page address of it; only the host\n"
    "                  counts, without a leading \"www.\"); may be given many times\n"
    "  --base URL      the address the page was fetched from, against which the\n"
    "                  next-page link is completed; default: the family's search\n"
    "                  address\n"
    "\n"
    "Output, one line each, fields separated by TAB, with backslash, carriage\n"
    "return and line feed written as \\\\, \\r and \\n:\n"
    "  result  PLACE  LINK         every result link in order (Google's redirect\n"
    "                              links already turned into the address they carry)\n"
    "  next    ADDRESS             the next result page; the address is empty when\n"
    "                              the page has no next-page link\n"
    "  site    ADDRESS  found  POS  PAGESIZE    or    site  ADDRESS  not found\n"
    "                              POS is the site's first place, PAGESIZE the number\n"
    "                              of result links on the page\n"
    "\n"
    "Examples:\n"
    "  pagewright-cli serp --engine google results.html --site example.org\n"
    "  pagewright-cli serp --engine bing page2.html --base 'http://www.bing.com/search?q=seo'\n"
    "\n"
    "Exit status: 0 when the page was read (also when nothing was found), 1 for\n"
    "wrong arguments, 2 when the file cannot be read or is over 256 MB.\n";

// Built once, on the first call, into a function-local static, so the returned pointer stays valid
// for the rest of the program.
const char *helpText()
{
    static const QByteArray help = kUsage.Help(kHelp);
    return help.constData();
}

// HasBase is kept apart from Base so that a --base given with an empty value counts as given and
// is used as it is, instead of falling back to the family's search address.
struct TSerpArguments {
    QString EngineName;
    QString File;
    QStringList Sites;
    QString Base;
    bool HasBase = false;
};

// Fills `parsed`; returns an error message, empty when the arguments are fine.
QString parseArguments(const QStringList &args, TSerpArguments &parsed)
{
    TCliArguments arguments;
    const QString error = ParseCliArguments(
        args, {{"--engine", true}, {"--site", true}, {"--base", true}}, arguments);
    if (!error.isEmpty())
        return error;
    parsed.EngineName = arguments.Value("--engine");
    parsed.Sites = arguments.Values("--site");
    parsed.HasBase = arguments.Has("--base");
    parsed.Base = arguments.Value("--base");
    const QStringList &operands = arguments.Operands;
    // The engine is checked before the operands, so a call with neither reports the missing engine
    // first.
    if (parsed.EngineName.isEmpty())
        return QStringLiteral("--engine is needed");
    // Exactly one operand is accepted: none is reported as a missing FILE, and two, as in "a.html
    // b.html", as too many.
    if (operands.size() != 1)
        return operands.isEmpty() ? QStringLiteral("FILE is needed") : QStringLiteral("too many arguments");
    parsed.File = operands.front();
    return {};
}

int runSerp(const QStringList &args, const TCliStreams &streams)
{
    TSerpArguments arguments;
    const QString problem = parseArguments(args, arguments);
    if (!problem.isEmpty())
        return kUsage.Refuse(streams.err, problem);
    TSearchEngine engine;
    // The name is only checked after parsing, so an unknown engine is refused with the accepted
    // names listed.
    if (!SearchEngineFromName(arguments.EngineName, engine))
        return kUsage.Refuse(streams.err, QStringLiteral("unknown engine \"%1\" (google, yahoo or bing)").arg(arguments.EngineName));

    QByteArray bytes;
    QString readError;
    // A read failure is not a usage error: it writes its own prefixed message without usage text.
    if (!CliReadInputFile(arguments.File, bytes, readError)) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli serp: %1\n").arg(readError));
        return CliInputError;
    }

    QString base = arguments.Base;
    // Without --base, the base is the family's search address template for its default domain with
    // an empty query. It uses the stored Google and Bing hosts, so it matches the address a live
    // search would request.
    if (!arguments.HasBase) {
        // The stored search hosts, as a real search would use them.
        const TServiceSettings stored = TServiceSettings::Load();
        TSearchSettings settings;
        settings.GoogleEncryptedHost = stored.GoogleHost;
        settings.BingHost = stored.BingHost;
        base = SearchAddressTemplate(engine, QLatin1String(Engine_Family(engine).DefaultDomain), QString(), settings);
        // Any %s left in the template is replaced by nothing, which leaves a base with an empty
        // query.
        base.replace(QLatin1String("%s"), QString());
    }

    // The rules come from the engine family, so the same file read with another --engine can yield
    // different links.
    const TResultPageReading reading = ReadResultPage(DecodeUtf8OrWindows1252(bytes), SearchFamilyRules(engine));
    QString out;
    // Places are counted from 1: the first link prints as "result", TAB, "1". Each link is
    // escaped, so a link holding a line break still takes one output line.
    for (qsizetype i = 0; i < reading.Links.size(); ++i)
        out += QStringLiteral("result\t%1\t%2\n").arg(i + 1).arg(CliEscapeLine(reading.Links[i]));
    // The next line is written whatever NextPageAddress returns for this base and reading.
    out += QStringLiteral("next\t%1\n").arg(CliEscapeLine(NextPageAddress(base, reading)));

    // There is one result slot per --site, in the same order as Sites. RecordResultLinks fills
    // them from the same link list the result lines show, so a site's position can be checked
    // against those lines.
    TSearchResultArray results(arguments.Sites.size());
    RecordResultLinks(reading.Links, 1, arguments.Sites, results);
    for (qsizetype u = 0; u < arguments.Sites.size(); ++u) {
        const TSearchResult &result = results[u];
        out += QStringLiteral("site\t%1\t").arg(CliEscapeLine(arguments.Sites[u]));
        // Both branches end in a newline, so each site takes exactly one line. Pos and PageSize
        // are printed only when the site was found.
        out += result.Found ? QStringLiteral("found\t%1\t%2\n").arg(result.Pos).arg(result.PageSize)
                            : QStringLiteral("not found\n");
    }
    // The whole report is held in memory and written with one call at the end.
    CliWrite(streams.out, out);
    return CliSuccess;
}

} // namespace

TCliCommand SerpCommand()
{
    // Name, one-line summary, help callback and runner; the help text is only built when the
    // callback is called.
    return {"serp", "show what a saved search result page yields: results, next page, positions", helpText, runSerp};
}
