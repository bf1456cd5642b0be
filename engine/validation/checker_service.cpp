#include "engine/validation/checker_service.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>

#include "base/files/local_checker_files.h"
#include "engine/validation/local_checker_place.h"
#include "engine/validation/loopback_http.h"

namespace {

constexpr int kPollMs = 200;
constexpr int kStopWaitMs = 5000;

void WriteFailure(const TLocalCheckerPlace &place, const QString &reason)
{
    QSaveFile file(place.FailureFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reason.toUtf8());
        file.commit();
    }
}

void StopChecker(QProcess &checker)
{
    if (checker.state() == QProcess::NotRunning)
        return;
    checker.terminate();
    if (!checker.waitForFinished(kStopWaitMs)) {
        checker.kill();
        checker.waitForFinished(kStopWaitMs);
    }
}

// The port file's age in seconds; a missing file counts as long unused.
qint64 IdleSeconds(const TLocalCheckerPlace &place)
{
    const QFileInfo info(place.PortFile);
    if (!info.exists())
        return std::numeric_limits<qint64>::max();
    return info.lastModified().secsTo(QDateTime::currentDateTime());
}

// Removes the port file if it still names `pid` (a newer checker's stays).
void Withdraw(const TLocalCheckerPlace &place, qint64 pid)
{
    QFile file(place.PortFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::optional<TCheckerAddress> named = CheckerAddressFromText(file.read(64));
    file.close();
    if (named && named->Pid == pid)
        QFile::remove(place.PortFile);
}

} // namespace

QStringList CheckerJavaArguments(const QString &jar, int port)
{
    return {QStringLiteral("-Xmx512m"),
            QStringLiteral("-Xss2m"),
            QStringLiteral("-XX:+UseSerialGC"),
            QStringLiteral("-Djava.awt.headless=true"),
            QStringLiteral("-Dnu.validator.servlet.bind-address=127.0.0.1"),
            // It checks what it is sent and fetches nothing: no page of ours
            // goes out again, and no web page shown elsewhere can make it
            // fetch an address of this machine's network.
            QStringLiteral("-Dnu.validator.servlet.allowed-address-type=none"),
            QStringLiteral("-Dnu.validator.servlet.max-file-size=%1").arg(kCheckerMaxPageBytes),
            QStringLiteral("-cp"),
            jar,
            QStringLiteral("nu.validator.servlet.Main"),
            QString::number(port)};
}

int RunCheckerService()
{
    const TLocalCheckerPlace place = LocalCheckerPlace();
    if (!place.IsValid())
        return 1;
    QLockFile lock(place.LockFile);
    lock.setStaleLockTime(0); // only a dead holder makes it stale
    if (!lock.tryLock(0))
        return 0; // another supervisor runs the checker
    QFile::remove(place.FailureFile);
    // A port file here is a dead checker's: its supervisor held the lock.
    QFile::remove(place.PortFile);

    const QString java = Local_Checker_Java();
    const QString jar = Local_Checker_Jar();
    if (java.isEmpty() || !QFileInfo(jar).isFile()) {
        WriteFailure(place, java.isEmpty() ? QStringLiteral("no Java runtime was found")
                                           : QStringLiteral("the checker's file %1 is missing").arg(jar));
        return 1;
    }
    const int port = FreeLoopbackPort();
    if (port <= 0) {
        WriteFailure(place, QStringLiteral("no free port on 127.0.0.1"));
        return 1;
    }

    QProcess checker;
    checker.setProgram(java);
    checker.setArguments(CheckerJavaArguments(jar, port));
    checker.setStandardInputFile(QProcess::nullDevice());
    checker.setStandardOutputFile(place.LogFile);
    checker.setStandardErrorFile(place.LogFile, QIODevice::Append);
    // The checker never outlives its supervisor, however that ends.
    checker.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    checker.start();
    if (!checker.waitForStarted(kCheckerStartLimitMs)) {
        WriteFailure(place, QStringLiteral("Java could not be started (%1)").arg(checker.errorString()));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (checker.state() == QProcess::NotRunning) {
            WriteFailure(place, QStringLiteral("the checker ended while starting (exit status %1; its output is in %2)")
                                    .arg(checker.exitCode())
                                    .arg(place.LogFile));
            return 1;
        }
        if (LoopbackGet(port, QByteArrayLiteral("/"), 2000).Status == 200)
            break;
        if (clock.elapsed() > kCheckerStartLimitMs) {
            StopChecker(checker);
            WriteFailure(place, QStringLiteral("the checker did not answer within %1 seconds of its start")
                                    .arg(kCheckerStartLimitMs / 1000));
            return 1;
        }
        QThread::msleep(kPollMs);
    }
    // The style sheet that saved answer pages use instead of the checker's address.
    const TLoopbackAnswer style = LoopbackGet(port, QByteArrayLiteral("/style.css"), 5000);
    if (style.Status == 200) {
        QSaveFile file(place.StyleSheet);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(style.Body);
            file.commit();
        }
    }
    const qint64 pid = checker.processId();
    if (!WriteCheckerPort(place, {port, pid})) {
        StopChecker(checker);
        WriteFailure(place, QStringLiteral("the port file %1 could not be written").arg(place.PortFile));
        return 1;
    }

    const int idle = CheckerIdleSeconds();
    const int tick = qBound(kPollMs, idle * 1000 / 4, 5000);
    while (checker.state() != QProcess::NotRunning && IdleSeconds(place) < idle)
        checker.waitForFinished(tick);
    Withdraw(place, pid);
    StopChecker(checker);
    return 0;
}
