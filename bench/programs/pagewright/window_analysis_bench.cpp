// The example site's analysis as the window runs it (in pagewright-analyze, a
// child process) and as pagewright-cli analyze runs it, on the same inputs:
// the page, a competitor, two keywords, every service pointed at a closed
// local port (validator, search hosts, the Yahoo engine), no search pause.
// Compare the medians: --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "programs/pagewright/main_window.h"
#include "programs/pagewright/termination_watch.h"
#include "base/settings/stored_settings.h"

namespace {

// Both benchmarks read these two example pages from the source tree, so the window and the command
// line analyse the same files.
const QString kPage = QStringLiteral(PW_SOURCE_DIR "/examples/site/index.html");
const QString kCompetitor = QStringLiteral(PW_SOURCE_DIR "/examples/site/competitor1.html");

// Builds one main window and fills its page, competitor and keyword boxes once. Each iteration
// then starts the analysis and runs a local event loop until the window reports an outcome or 120
// seconds pass.
void WindowAnalysis(benchmark::State &state)
{
    TWindowDialogs dialogs;
    TFm_Main window(dialogs);
    window.show();
    window.PageAddressBox()->setEditText(kPage);
    window.CompetitorBox(0)->setEditText(kCompetitor);
    window.KeywordBox(0)->setText(QStringLiteral("home coffee roasting"));
    window.KeywordBox(1)->setText(QStringLiteral("green coffee beans"));
    // The Yahoo engine list is set on the window directly, because main stores only the validator,
    // Google, Bing and pause settings. It matches the --yahoo argument that CliAnalysis passes.
    window.SelectedEngines[seYahoo] = {QStringLiteral("127.0.0.1:1")};
    for (auto _ : state) {
        QEventLoop loop;
        bool finished = false;
        // The connection's context is the loop, so it goes away with the loop at the end of the
        // iteration and never fires for a later run. Any outcome quits the loop, but only a
        // Finished outcome counts as success.
        QObject::connect(&window, &TFm_Main::AnalysisFinished, &loop, [&](const TAnalysisOutcome &outcome) {
            finished = outcome.Kind == TAnalysisOutcome::Finished;
            loop.quit();
        });
        // Timeout guard: if no AnalysisFinished arrives within 120 s, the loop quits with finished
        // still false and the run is skipped with an error.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        window.CmdAnalyseExecute();
        loop.exec();
        if (!finished)
            state.SkipWithError("the analysis did not finish");
    }
    // Resets the project's modified flag before close(), so the close sees an unmodified project.
    window.Document.Project_Modified = false;
    window.close();
}

// Starts pagewright-cli analyze as a child process on each iteration, with the same page,
// competitor and keywords. A run that passes 120 seconds or exits with a non-zero code skips the
// benchmark with an error.
void CliAnalysis(benchmark::State &state)
{
    const QStringList arguments = {QStringLiteral("analyze"), QStringLiteral("--page"), kPage,
                                   QStringLiteral("--competitor"), kCompetitor,
                                   QStringLiteral("--keyword"), QStringLiteral("home coffee roasting"),
                                   QStringLiteral("--keyword"), QStringLiteral("green coffee beans"),
                                   QStringLiteral("--yahoo"), QStringLiteral("127.0.0.1:1")};
    for (auto _ : state) {
        QProcess cli;
        // Standard error passes through to the benchmark's terminal, while standard output is
        // captured and thrown away after each run.
        cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        cli.start(QStringLiteral(PW_CLI_PATH), arguments);
        if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
            state.SkipWithError("pagewright-cli analyze failed");
        cli.readAllStandardOutput();
    }
}

// One iteration each, in wall-clock time: each run is a whole analysis, so the repetitions given
// on the command line supply the samples for the median.
BENCHMARK(WindowAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(CliAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

// Gives the benchmark process a throwaway home. The config, data and runtime folders live in a
// temporary directory, and the XDG variables point at them before the application exists. Stored
// settings and working directories therefore stay out of the user's own folders.
int main(int argc, char **argv)
{
    // A home of its own: settings, working directories and services.
    QTemporaryDir home;
    for (const char *folder : {"config", "data", "runtime"})
        QDir().mkpath(home.filePath(QLatin1String(folder)));
    // The runtime folder is made owner-only (read, write and search for the owner, nothing for
    // others).
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Runs after the XDG variables and the offscreen platform are set and before the QApplication
    // is constructed.
    Prepare_Window_Process_Environment();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tallowby"));
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    // These stored settings send the validator and the Google and Bing searches to the same closed
    // local port, and set the search pause to zero.
    const std::pair<const char *, const char *> settings[] = {
        {"validator", "http://127.0.0.1:1/check"}, {"google-host", "127.0.0.1:1"}, {"bing-host", "127.0.0.1:1"},
        {"search-pause", "0"}};
    for (const auto &[name, value] : settings)
        StoreSetting(*FindStoredSetting(QLatin1String(name)), QLatin1String(value));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
