// The local markup checker: its cold start (the supervisor started until the
// checker answers), and the example site's analysis (three pages) by
// pagewright-cli with the checker already running against the same analysis
// without validation. Counters: the checker's resident memory.
// Compare the medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// (the machine is shared: pair the two analyses' runs where the load varies)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include "base/files/local_checker_files.h"
#include "engine/validation/local_checker.h"

namespace {

// The checker's resident memory in MB, from /proc.
double ResidentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts (or finds) the checker of the runtime folder now set; its pid, 0 on failure.
qint64 StartChecker()
{
    TLocalChecker checker;
    checker.Start(QStringLiteral(PW_ANALYZE_PATH));
    QElapsedTimer clock;
    clock.start();
    while (!checker.IsReady() && !checker.HasFailed() && clock.elapsed() < 120000) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    const auto running = RunningChecker(checker.Place());
    return checker.IsReady() && running ? running->Pid : 0;
}

void StopChecker(qint64 pid)
{
    ::kill(pid_t(pid), SIGTERM);
    for (int i = 0; i < 100 && ::kill(pid_t(pid), 0) == 0; ++i)
        QThread::msleep(50);
}

void CheckerColdStart(benchmark::State &state)
{
    if (!Local_Checker_Installed()) {
        state.SkipWithError("the local checker is not installed");
        return;
    }
    double memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        state.ResumeTiming();
        const qint64 pid = StartChecker();
        state.PauseTiming();
        if (!pid) {
            state.SkipWithError("the checker did not start");
            break;
        }
        memory = ResidentMegabytes(pid);
        StopChecker(pid);
        state.ResumeTiming();
    }
    state.counters["checker_rss_mb"] = memory;
}

void ExampleAnalysis(benchmark::State &state)
{
    const bool validate = state.range(0) != 0;
    if (validate && !Local_Checker_Installed()) {
        state.SkipWithError("the local checker is not installed");
        return;
    }
    QTemporaryDir runtime, output;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const qint64 pid = validate ? StartChecker() : 0;
    if (validate && !pid) {
        state.SkipWithError("the checker did not start");
        return;
    }
    const QString site = QStringLiteral(PW_SOURCE_DIR "/examples/site/");
    QStringList arguments = {u"analyze"_qs,    u"--page"_qs,      site + u"index.html"_qs, u"--competitor"_qs,
                             site + u"competitor1.html"_qs, u"--competitor"_qs, site + u"competitor2.html"_qs,
                             u"--keyword"_qs,  u"home coffee roasting"_qs, u"--keyword"_qs, u"green coffee beans"_qs,
                             u"--no-search"_qs, u"--no-rank"_qs, u"--output"_qs, output.path(),
                             u"--validator"_qs, u"local"_qs};
    if (!validate)
        arguments << u"--no-validate"_qs;
    auto analyse = [&arguments] {
        QProcess cli;
        cli.start(QStringLiteral(PW_CLI_PATH), arguments);
        return cli.waitForFinished(180000) && cli.exitCode() == 0;
    };
    // Warm: a checker that has just started is slow on its first pages.
    for (int i = 0; i < 2; ++i)
        analyse();
    for (auto _ : state) {
        if (!analyse()) {
            state.SkipWithError("the analysis failed");
            break;
        }
    }
    if (pid) {
        state.counters["checker_rss_mb"] = ResidentMegabytes(pid);
        StopChecker(pid);
    }
}

} // namespace

BENCHMARK(CheckerColdStart)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ExampleAnalysis)->ArgName("validate")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
