/*
 * Finds or starts the user's shared local checker for one analysis. Start first reuses a checker
 * whose port file names a live process that answers on its port. Otherwise it checks that Java and
 * the checker's jar exist, spawns a detached supervisor unless one holds the lock, and polls. Poll
 * succeeds once the port file names a live checker, or fails with the supervisor's failure text or
 * on timeout. Succeed and Fail stop the timer and emit through a queued call, so connected slots
 * run after Start returns.
 */
#include "engine/validation/local_checker.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <csignal>

#include "base/files/local_checker_files.h"
#include "engine/pipeline/analysis_program.h"
#include "engine/validation/checker_service.h"
#include "engine/validation/loopback_http.h"

namespace {

constexpr int kPollMs = 150;
// How long a supervisor may take to appear and take the lock.
constexpr int kSupervisorGraceMs = 5000;
constexpr int kConnectMs = 1000;

QString ServiceProgram(const QString &named)
{
    if (!named.isEmpty())
        return named;
    // An empty name means the analysis program found beside this executable.
    return Find_Analysis_Program(QCoreApplication::applicationDirPath());
}

// Why the checker cannot run on this machine; empty when it can.
QString InstallProblem()
{
    if (Local_Checker_Java().isEmpty())
        return LocalCheckerProblem(QStringLiteral("no Java runtime was found"),
                                   QStringLiteral("install the package \"%1\" (apt-get install %1), or set the "
                                                  "validator to an online address (pagewright-cli settings "
                                                  "validator http://validator.w3.org/check)")
                                       .arg(QLatin1String(kJavaPackage)));
    if (!QFileInfo(Local_Checker_Jar()).isFile())
        return LocalCheckerProblem(QStringLiteral("the checker's file %1 is missing").arg(Local_Checker_Jar()),
                                   QStringLiteral("run scripts/install-deps.sh and build again, or reinstall "
                                                  "Pagewright, or set the validator to an online address "
                                                  "(pagewright-cli settings validator "
                                                  "http://validator.w3.org/check)"));
    return {};
}

bool SpawnSupervisor(const QString &program)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments({QLatin1String(kCheckerServiceOption)});
    // Detached for good: nothing of ours for it to hold open.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Reports only whether the process started; a later failure of the supervisor shows in the
    // failure file or in the absence of the lock.
    return process.startDetached();
}

// True while a supervisor holds the lock.
bool SupervisorRunning(const TLocalCheckerPlace &place)
{
    QLockFile lock(place.LockFile);
    lock.setStaleLockTime(0);
    qint64 pid = 0;
    QString host, application;
    // getLockInfo only reads the holder recorded in the lock file; signal 0 then tests whether
    // that process still exists, so a lock left by a dead supervisor reads as no supervisor.
    return lock.getLockInfo(&pid, &host, &application) && pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

QString LocalCheckerProblem(const QString &cause, const QString &fix)
{
    return QStringLiteral("The local markup checker cannot be used: %1. To fix it, %2. The pages are marked "
                          "\"Not checked\".")
        .arg(cause, fix);
}

TLocalChecker::TLocalChecker(QObject *parent)
    : QObject(parent)
{
    FPoll.setInterval(kPollMs);
    connect(&FPoll, &QTimer::timeout, this, &TLocalChecker::Poll);
}

QString TLocalChecker::CheckAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(FPort);
}

bool TLocalChecker::StartInBackground(const QString &serviceProgram)
{
    const TLocalCheckerPlace place = LocalCheckerPlace();
    if (!place.IsValid() || !InstallProblem().isEmpty())
        return false;
    // A checker has announced itself or a supervisor is already bringing one up; a second
    // supervisor would find the lock taken and end.
    if (RunningChecker(place) || SupervisorRunning(place))
        return true;
    return SpawnSupervisor(ServiceProgram(serviceProgram));
}

void TLocalChecker::Start(const QString &serviceProgram)
{
    FPort = 0;
    FProblem.clear();
    FPlace = LocalCheckerPlace();
    if (!FPlace.IsValid()) {
        Fail(LocalCheckerProblem(QStringLiteral("the user's runtime folder is missing or not private"),
                                 QStringLiteral("set XDG_RUNTIME_DIR to a folder only you can use")));
        return;
    }
    // The port file alone is not enough: a live pid whose port does not answer within kConnectMs
    // falls through to the install check and the supervisor.
    if (const auto running = RunningChecker(FPlace); running && LoopbackPortAnswers(running->Port, kConnectMs)) {
        // Touching resets the idle clock that the supervisor measures from the port file's age.
        TouchChecker(FPlace);
        Succeed(running->Port);
        return;
    }
    if (const QString problem = InstallProblem(); !problem.isEmpty()) {
        Fail(problem);
        return;
    }
    // A running supervisor is already starting the checker, so only its result is awaited. Before
    // spawning a new one, the old failure file is removed so Poll does not read a previous start's
    // reason.
    if (!SupervisorRunning(FPlace)) {
        QFile::remove(FPlace.FailureFile);
        const QString program = ServiceProgram(serviceProgram);
        if (!SpawnSupervisor(program)) {
            Fail(LocalCheckerProblem(QStringLiteral("its supervisor (%1 %2) could not be started")
                                         .arg(program.isEmpty() ? Analysis_Program_Name() : program,
                                              QLatin1String(kCheckerServiceOption)),
                                     QStringLiteral("reinstall Pagewright")));
            return;
        }
    }
    FClock.start();
    FPoll.start();
}

void TLocalChecker::Poll()
{
    if (const auto running = RunningChecker(FPlace)) {
        TouchChecker(FPlace);
        Succeed(running->Port);
        return;
    }
    // The supervisor writes this file only when its start failed; at most 2000 bytes of its text
    // become the cause.
    QFile failure(FPlace.FailureFile);
    if (failure.open(QIODevice::ReadOnly)) {
        Fail(LocalCheckerProblem(QString::fromUtf8(failure.read(2000)).trimmed(),
                                 QStringLiteral("see %1, or set the validator to an online address "
                                                "(pagewright-cli settings validator http://validator.w3.org/check)")
                                     .arg(FPlace.LogFile)));
        return;
    }
    const bool supervised = SupervisorRunning(FPlace);
    // Two limits apply. Without a supervisor holding the lock after the 5 s grace, it ended
    // without announcing a port. With one, the whole wait is capped at the 60 s start limit plus
    // the grace, 65 s.
    if ((!supervised && FClock.elapsed() > kSupervisorGraceMs) || FClock.elapsed() > kCheckerStartLimitMs + kSupervisorGraceMs)
        Fail(LocalCheckerProblem(
            supervised ? QStringLiteral("it did not start within %1 seconds").arg(kCheckerStartLimitMs / 1000)
                       : QStringLiteral("it ended while starting"),
            QStringLiteral("see %1, or set the validator to an online address (pagewright-cli settings validator "
                           "http://validator.w3.org/check)")
                .arg(FPlace.LogFile)));
}

void TLocalChecker::Succeed(int port)
{
    FPoll.stop();
    FPort = port;
    // Queued, so a success found inside Start still reaches slots connected after Start returns.
    QMetaObject::invokeMethod(this, [this] { emit Ready(); }, Qt::QueuedConnection);
}

void TLocalChecker::Fail(const QString &problem)
{
    FPoll.stop();
    FProblem = problem;
    // The problem text is copied into the lambda, so the emitted text is this call's own.
    QMetaObject::invokeMethod(this, [this, problem] { emit Failed(problem); }, Qt::QueuedConnection);
}

bool TLocalChecker::MarkUsed()
{
    const auto running = RunningChecker(FPlace);
    // False when the port file is gone, names a dead process, or names a port other than the one
    // this object uses.
    if (!running || running->Port != FPort)
        return false;
    TouchChecker(FPlace);
    return true;
}
