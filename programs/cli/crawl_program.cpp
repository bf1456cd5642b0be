/*
 * Runs the crawl command inside the analysis program. runCrawl checks every argument first. It
 * then opens the crawl database and either loads a stored crawl to resume or clears it for a new
 * one. The crawler runs inside a Qt event loop until its Finished signal quits that loop, while a
 * timer polls a flag set by the SIGINT and SIGTERM handler and redraws progress. Afterwards
 * redirect chains are resolved and issues are found and saved. The report, JSON and CSV are then
 * written, and the exit status is chosen from output failures and --fail-on matches.
 */
#include "programs/cli/crawl_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <csignal>

#include "base/lang/language.h"
#include "base/settings/stored_settings.h"
#include "engine/crawl/crawl_store.h"
#include "engine/crawl/site_crawler.h"
#include "engine/crawl/site_audit_report.h"
#include "engine/crawl/site_issues.h"
#include "programs/cli/cli_options.h"
#include "programs/cli/cli_output.h"
#include "programs/cli/crawl_help.h"
#include "programs/cli/crawl_outputs.h"
#include "programs/cli/crawl_progress.h"

#ifndef PAGEWRIGHT_VERSION
// The build's version number goes into the User-Agent header; this fallback applies only when the
// build defines none.
#define PAGEWRIGHT_VERSION "0.0.0"
#endif

namespace {

constexpr int kCrawlCannotStart = CliInputError; // 2: the start address cannot be crawled
// Returned when the crawl finished but an issue matched --fail-on.
constexpr int kCrawlFailOn = 5;
// 128 plus SIGINT's number 2, the status shells give a process ended by Ctrl-C.
constexpr int kCrawlInterrupted = 130;

// The signal handler only stores this flag; the timer reads it from the event loop and interrupts
// the crawler there.
std::atomic<bool> gInterrupted{false};

extern "C" void onCrawlInterrupt(int)
{
    gInterrupted = true;
}

// The second field tells whether the option takes a value.
const std::vector<TCliOption> kOptions = {
    {"--max-pages", true},   {"--max-depth", true},      {"--scope", true},    {"--concurrency", true},
    {"--delay", true},       {"--timeout", true},        {"--max-page-bytes", true},
    {"--ignore-robots", false}, {"--check-external", false}, {"--output", true}, {"--json", true},
    {"--csv", true},         {"--db", true},             {"--resume", false},  {"--fail-on", true},
    {"--progress-lines", false},
};

int usage(const TCliStreams &streams, const QString &message)
{
    // Appends a pointer to the help text to the message and returns CliUsageError.
    return CliCommandFailure(streams.err, "crawl", message + u"\nRun \"pagewright-cli crawl --help\" for the options."_qs,
                             CliUsageError);
}

// A whole number option within [least, most]; false with `error` otherwise.
bool numberOption(const TCliArguments &parsed, const char *name, qint64 least, qint64 most, qint64 &value,
                  QString &error)
{
    // An absent option leaves `value` at what it held and counts as success.
    if (!parsed.Has(name))
        return true;
    bool ok = false;
    const qint64 number = parsed.Value(name).toLongLong(&ok);
    // toLongLong fails on text that is not a number and on numbers beyond qint64. A value in range
    // is still refused if outside [least, most]; for example "--concurrency 65" is refused, since
    // its range is 1 to 64.
    if (!ok || number < least || number > most) {
        error = QStringLiteral("%1 wants a whole number from %2 to %3, not \"%4\"")
                    .arg(QLatin1String(name))
                    .arg(least)
                    .arg(most)
                    .arg(parsed.Value(name));
        return false;
    }
    value = number;
    return true;
}

// The options given on the command line over `options` (the defaults, or
// what a resumed crawl stored). False with `error` for a wrong value.
bool applyOptions(const TCliArguments &parsed, TCrawlOptions &options, QString &error)
{
    // Each value starts from the stored or default one, so an option not given keeps it. They are
    // held as qint64 so ranges are checked before narrowing.
    qint64 maxPages = options.MaxPages, maxDepth = options.MaxDepth, concurrency = options.Concurrency,
           delay = options.DelayMs, timeout = options.TimeoutS, maxBytes = options.MaxPageBytes;
    if (!numberOption(parsed, "--max-pages", 1, 100000000, maxPages, error)
        || !numberOption(parsed, "--max-depth", 0, 1000000, maxDepth, error)
        || !numberOption(parsed, "--concurrency", 1, 64, concurrency, error)
        || !numberOption(parsed, "--delay", 0, 3600000, delay, error)
        || !numberOption(parsed, "--timeout", 1, 3600, timeout, error)
        || !numberOption(parsed, "--max-page-bytes", 1024, qint64(1) << 32, maxBytes, error))
        return false;
    // Every range above fits in qint32 except --max-page-bytes, which goes up to 2^32; that is why
    // MaxPageBytes is the only field assigned without a qint32 cast.
    options.MaxPages = qint32(maxPages);
    options.MaxDepth = qint32(maxDepth);
    options.Concurrency = qint32(concurrency);
    options.DelayMs = qint32(delay);
    options.TimeoutS = qint32(timeout);
    options.MaxPageBytes = maxBytes;
    if (parsed.Has("--scope") && !Crawl_Scope_From_Name(parsed.Value("--scope"), options.Scope)) {
        error = QStringLiteral("--scope is host, domain or prefix, not \"%1\"").arg(parsed.Value("--scope"));
        return false;
    }
    // These flags can only be switched on here. A resumed crawl that stored them as true keeps
    // them.
    if (parsed.Has("--ignore-robots"))
        options.IgnoreRobots = true;
    if (parsed.Has("--check-external"))
        options.CheckExternal = true;
    return true;
}

// --fail-on: the ids named, or "error" / "warning" for that severity or worse.
struct TFailOn {
    QStringList Ids;
    int WorstAllowed = -1; // issues of a severity below this (more severe) count

    bool Matches(const TSiteIssue &issue) const
    {
        // Severity values rise as issues get milder (0 errors, 1 warnings, 2 notices, as the
        // counts in runCrawl use them). With WorstAllowed 1, errors and warnings match; the
        // initial -1 matches no severity.
        return Ids.contains(issue.Id) || int(issue.Severity) <= WorstAllowed;
    }
};

bool readFailOn(const QString &value, TFailOn &failOn, QString &error)
{
    // Empty parts such as the middle of "error,,x" are skipped. qMax keeps the widest severity, so
    // "error,warning" ends at the warning level.
    for (const QString &raw : value.split(u',', Qt::SkipEmptyParts)) {
        const QString id = raw.trimmed();
        if (id == u"error")
            failOn.WorstAllowed = qMax(failOn.WorstAllowed, int(TSiteIssueSeverity::Error));
        else if (id == u"warning")
            failOn.WorstAllowed = qMax(failOn.WorstAllowed, int(TSiteIssueSeverity::Warning));
        else if (Site_Issue_Order(id) >= 0)
            failOn.Ids.append(id);
        else {
            error = QStringLiteral("--fail-on: \"%1\" is no issue id, \"error\" or \"warning\"").arg(id);
            return false;
        }
    }
    return true;
}

int runCrawl(const QStringList &args, const TCliStreams &streams)
{
    TCliArguments parsed;
    // All argument checks come before any folder or database is touched, so a wrong command line
    // changes nothing on disk.
    const QString problem = ParseCliArguments(args, kOptions, parsed);
    if (!problem.isEmpty())
        return usage(streams, problem);
    const bool resume = parsed.Has("--resume");
    if (parsed.Operands.size() > 1)
        return usage(streams, u"give one start address"_qs);
    if (parsed.Operands.isEmpty() && !resume)
        return usage(streams, u"give the address to start from"_qs);
    TFailOn failOn;
    QString error;
    if (parsed.Has("--fail-on") && !readFailOn(parsed.Value("--fail-on"), failOn, error))
        return usage(streams, error);
    const bool progressLines = parsed.Has("--progress-lines");
    // The JSON document and the progress lines would both go to standard output.
    if (progressLines && parsed.Value("--json") == u"-")
        return usage(streams, u"--json - does not go with --progress-lines"_qs);
    // Without either option the database path would fall back to the current folder's
    // crawl.sqlite, so resuming requires one of them.
    if (resume && !parsed.Has("--db") && !parsed.Has("--output"))
        return usage(streams, u"--resume needs the crawl's --db (or its --output folder)"_qs);

    TCrawlOutputs outputs;
    outputs.Folder = QDir(parsed.Value("--output", u"."_qs)).absolutePath();
    outputs.Json = parsed.Value("--json");
    outputs.CsvFolder = parsed.Value("--csv");
    // Without --db, the database goes into the output folder.
    const QString dbPath = parsed.Value("--db", outputs.Folder + u"/crawl.sqlite"_qs);
    if (!QDir().mkpath(outputs.Folder) || !QDir().mkpath(QFileInfo(dbPath).absolutePath()))
        return CliCommandFailure(streams.err, "crawl", QStringLiteral("cannot make the folder \"%1\"").arg(outputs.Folder),
                                 CliOutputError);

    // QCoreApplication keeps references to argc and argv for its lifetime, so they are static and
    // outlive `app`.
    static int argc = 1;
    static char name[] = "pagewright-cli";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    LoadInterfaceLanguage(StoredInterfaceLanguage()); // the report's language; failures leave English

    TCrawlStore store;
    if (!store.Open(dbPath, error))
        return CliCommandFailure(streams.err, "crawl", QStringLiteral("cannot open the crawl database \"%1\": %2").arg(dbPath, error),
                                 CliOutputError);

    TCrawlSite site;
    QList<TFrontierEntry> frontier;
    QHash<TAddressId, TStoredRedirect> redirects;
    if (resume) {
        // Refused both when the database holds no crawl and when the stored crawl cannot be
        // loaded.
        if (!store.HasCrawl() || !store.Load(site, frontier, redirects))
            return usage(streams, QStringLiteral("\"%1\" holds no crawl to go on with").arg(dbPath));
        // A start address given with --resume must normalize to the stored one; without one, the
        // stored address is used.
        if (!parsed.Operands.isEmpty() && Normalize_Crawl_Url(parsed.Operands.front()) != Normalize_Crawl_Url(site.StartUrl))
            return usage(streams, QStringLiteral("\"%1\" holds the crawl of %2").arg(dbPath, site.StartUrl));
        // Clearing the finish time marks the resumed crawl as unfinished again.
        site.Finished = QDateTime();
    } else {
        site.StartUrl = parsed.Operands.front();
        if (Normalize_Crawl_Url(site.StartUrl).isEmpty())
            return usage(streams, QStringLiteral("\"%1\" is no http or https address").arg(site.StartUrl));
        // A new crawl replaces any crawl already stored in the database.
        if (store.HasCrawl() && !store.Clear())
            return CliCommandFailure(streams.err, "crawl", store.LastError(), CliOutputError);
    }
    // Applied after loading, so options given with --resume override the stored ones.
    if (!applyOptions(parsed, site.Options, error))
        return usage(streams, error);

    THttpRequestOptions http;
    // The version macro is a string literal joined to its neighbours at compile time.
    http.UserAgent = "Mozilla/5.0 (compatible; Pagewright/" PAGEWRIGHT_VERSION "; site audit)";
    TSiteCrawler crawler(site, store, http);
    // Progress lines go to standard output. The redrawn line goes to standard error, leaving
    // standard output for "--json -".
    TCrawlProgressView view(progressLines ? streams.out : streams.err, progressLines);

    gInterrupted = false;
    std::signal(SIGINT, onCrawlInterrupt);
    std::signal(SIGTERM, onCrawlInterrupt);
    QTimer watch;
    // On each tick the interrupt flag is checked first, then the latest progress is drawn.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (gInterrupted)
            crawler.Interrupt();
        view.Show(crawler.Progress());
    });
    watch.start(progressLines ? 1000 : 250);
    // The Finished signal quits the event loop, which is what makes app.exec() return.
    QObject::connect(&crawler, &TSiteCrawler::Finished, &app, &QCoreApplication::quit);
    if (resume) {
        // Resuming continues from the stored frontier and redirects. Start returning false means
        // the start address was rejected.
        crawler.Resume(frontier, redirects);
    } else if (!crawler.Start()) {
        return usage(streams, QStringLiteral("\"%1\" is no http or https address").arg(site.StartUrl));
    }
    app.exec();
    watch.stop();
    // One last redraw after the timer stops, so the final counts are shown.
    view.Show(crawler.Progress());

    // A database write error outranks every other result, interruption included.
    if (!crawler.StoreError().isEmpty()) {
        view.Message(QStringLiteral("pagewright-cli crawl: cannot write the crawl database \"%1\": %2").arg(dbPath, crawler.StoreError()));
        view.Done("failed", CliOutputError);
        return CliOutputError;
    }
    // The partial crawl stays in the database, and the message names the command that continues
    // it.
    if (site.Interrupted) {
        view.Message(QStringLiteral("pagewright-cli crawl: interrupted; go on with: pagewright-cli crawl --resume --db \"%1\"").arg(dbPath));
        view.Done("interrupted", kCrawlInterrupted);
        return kCrawlInterrupted;
    }
    Resolve_Redirect_Chains(site, crawler.Redirects());
    // The crawl's copy of each address's own answer went into the database;
    // from here on the records hold the chains.
    if (!crawler.StartReached()) {
        // The first page is the start address. The reason given is its own error text first, then
        // a robots.txt block, then its HTTP status (404 gives "it answers HTTP 404"), else "no
        // answer".
        const TCrawledPage &start = site.Pages.value(0);
        const QString why = !start.Error.isEmpty()                    ? start.Error
                            : start.State == TFetchState::Blocked     ? u"robots.txt disallows it"_qs
                            : start.Status                           ? QStringLiteral("it answers HTTP %1").arg(start.Status)
                                                                      : u"no answer"_qs;
        view.Message(QStringLiteral("pagewright-cli crawl: %1 cannot be crawled: %2").arg(site.StartUrl, why));
        view.Done("failed", kCrawlCannotStart);
        return kCrawlCannotStart;
    }

    const QList<TSiteIssue> issues = Find_Site_Issues(site);
    // The issues are saved in one transaction; a failed commit gives CliOutputError before any
    // output is written.
    store.Begin();
    store.SaveIssues(issues);
    if (!store.Commit()) {
        view.Message(QStringLiteral("pagewright-cli crawl: cannot write the crawl database \"%1\": %2").arg(dbPath, store.LastError()));
        view.Done("failed", CliOutputError);
        return CliOutputError;
    }
    // Output failures are reported one by one and do not stop the summary.
    const QStringList failed = Write_Crawl_Outputs(site, issues, outputs, streams);
    for (const QString &failure : failed)
        view.Message(u"pagewright-cli crawl: "_qs + failure);

    int counts[3] = {0, 0, 0};
    bool failOnFound = false;
    for (const TSiteIssue &issue : issues) {
        // Severity indexes the counts: 0 errors, 1 warnings, 2 notices.
        ++counts[int(issue.Severity)];
        failOnFound = failOnFound || failOn.Matches(issue);
    }
    int requested = 0;
    // Addresses never requested or blocked by robots.txt do not count as requested.
    for (const TCrawledPage &page : site.Pages)
        if (page.State != TFetchState::NotRequested && page.State != TFetchState::Blocked)
            ++requested;
    view.Message(QStringLiteral("%1 addresses requested, %2 issues (%3 errors, %4 warnings, %5 notices)%6")
                         .arg(requested)
                         .arg(issues.size())
                         .arg(counts[0])
                         .arg(counts[1])
                         .arg(counts[2])
                         .arg(site.Cuts.isEmpty() ? QString() : QStringLiteral("; %1 things cut short (see the report)").arg(site.Cuts.size())));
    view.Message(QStringLiteral("Report: %1").arg(QDir(outputs.Folder).filePath(QLatin1String(SITE_AUDIT_REPORT_FILE))));
    // Output failures win over --fail-on: a failed CSV together with a matching issue gives
    // CliOutputError, not 5.
    const int status = !failed.isEmpty() ? CliOutputError : failOnFound ? kCrawlFailOn : CliSuccess;
    view.Done("finished", status);
    return status;
}

} // namespace

// Same name, summary and help as the crawl command of pagewright-cli, but this one runs the crawl
// itself.
TCliCommand CrawlProgramCommand()
{
    return {"crawl", kCrawlSummary, CrawlHelp, runCrawl};
}
