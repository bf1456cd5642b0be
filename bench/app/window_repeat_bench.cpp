// The example analysis repeated from the window, timed from pressing Analyze
// to the report shown in the window's pane: with the analysis program kept
// warm between analyses, against a program (and browser) started for every
// run. Runs alternate cold, warm, cold, warm ...; the warm run is a repeat
// (its program has run the analysis once before). Every service points at a
// closed local port, so nothing leaves this machine.
//
//   window_repeat_bench [PAIRS]      (default 9)
//   PAGEWRIGHT_BENCH_VALIDATOR=local window_repeat_bench   (validated by the local checker)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "base/settings/stored_settings.h"
#include "programs/pagewright/main_window.h"
#include "programs/pagewright/termination_watch.h"

namespace {

// With PAGEWRIGHT_PROTOCOL_TIMINGS set, the moments of each run on the clock
// the analysis program's protocol timings use.
void moment(const char *what)
{
    if (qEnvironmentVariableIsEmpty("PAGEWRIGHT_PROTOCOL_TIMINGS"))
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "window %lld %s\n", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000, what);
}

QString examplePage(const char *name)
{
    return QStringLiteral(PW_SOURCE_DIR "/examples/site/") + QLatin1String(name);
}

// Milliseconds from Analyze to the report's page loaded in the pane; -1 when
// the run did not finish.
double timedAnalysis(TFm_Main &window)
{
    QEventLoop loop;
    bool finished = false, shown = false;
    QElapsedTimer clock;
    double ms = -1;
    const auto ended = QObject::connect(&window, &TFm_Main::AnalysisFinished, &loop, [&](const TAnalysisOutcome &o) {
        finished = o.Kind == TAnalysisOutcome::Finished;
        moment("finished");
        if (!finished)
            loop.quit();
    });
    const auto loaded = QObject::connect(window.Browser(), &QWebEngineView::loadFinished, &loop, [&](bool) {
        if (finished && window.Browser()->url().toLocalFile().endsWith(QLatin1String("/Full Report.html"))) {
            shown = true;
            moment("report shown");
            ms = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    clock.start();
    moment("analyze");
    window.CmdAnalyseExecute();
    loop.exec();
    QObject::disconnect(ended);
    QObject::disconnect(loaded);
    return shown ? ms : -1;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    // A home of its own: settings, working directories and services.
    QTemporaryDir home;
    for (const char *folder : {"config", "data", "runtime"})
        QDir().mkpath(home.filePath(QLatin1String(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Prepare_Window_Process_Environment();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tallowby"));
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    // The validator: a closed port unless PAGEWRIGHT_BENCH_VALIDATOR names
    // another (e.g. "local", the checker on this machine, as users have it).
    const QByteArray validator = qEnvironmentVariableIsEmpty("PAGEWRIGHT_BENCH_VALIDATOR")
                                     ? QByteArray("http://127.0.0.1:1/check")
                                     : qgetenv("PAGEWRIGHT_BENCH_VALIDATOR");
    const std::pair<const char *, const char *> settings[] = {
        {"validator", validator.constData()}, {"google-host", "127.0.0.1:1"}, {"bing-host", "127.0.0.1:1"},
        {"search-pause", "0"}};
    for (const auto &[name, value] : settings)
        StoreSetting(*FindStoredSetting(QLatin1String(name)), QLatin1String(value));

    TWindowDialogs dialogs;
    TFm_Main window(dialogs);
    window.show();
    window.PageAddressBox()->setEditText(examplePage("index.html"));
    window.CompetitorBox(0)->setEditText(examplePage("competitor1.html"));
    window.CompetitorBox(1)->setEditText(examplePage("competitor2.html"));
    window.KeywordBox(0)->setText(QStringLiteral("home coffee roasting"));
    window.KeywordBox(1)->setText(QStringLiteral("green coffee beans"));
    window.SelectedEngines[seYahoo] = {QStringLiteral("127.0.0.1:1")};

    std::vector<double> cold, warm, ratio;
    window.Analysis().SetKeepWarm(true);
    settle(2000);
    timedAnalysis(window); // the pane's engine and the files warmed up once
    for (int pair = 0; pair < pairs; ++pair) {
        window.Analysis().SetKeepWarm(false);
        const double c = timedAnalysis(window);
        window.Analysis().SetKeepWarm(true);
        window.Analysis().Warm();
        settle(1500); // the user has not pressed Analyze the moment the window opened
        timedAnalysis(window); // the first run of this child; the next is the repeat timed
        settle(300);
        const double w = timedAnalysis(window);
        if (c < 0 || w < 0) {
            std::fprintf(stderr, "an analysis did not finish\n");
            return 1;
        }
        cold.push_back(c);
        warm.push_back(w);
        ratio.push_back(w / c);
        std::printf("pair %d: cold start %.0f ms, warm repeat %.0f ms\n", pair + 1, c, w);
        std::fflush(stdout);
    }
    std::printf("\nAnalyze to report shown, %d pairs, medians: cold start %.0f ms, warm repeat %.0f ms, "
                "ratio warm/cold %.2f\n",
                pairs, median(cold), median(warm), median(ratio));
    window.Document.Project_Modified = false;
    window.close();
    return 0;
}
