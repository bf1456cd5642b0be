/*
 * Builds the paths in the shared checker folder and reads, writes and touches its port file.
 * LocalCheckerPlace returns an invalid place unless a runtime folder is known and the checker
 * folder is a directory owned by this user with no group or other access. RunningChecker accepts
 * the port file only when its "PORT PID" text parses and that process exists.
 */
#include "engine/validation/local_checker_place.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDefaultIdleSeconds = 600;

// The folder must be ours and closed to others: whoever could write into it
// could point our pages at a port of theirs.
bool PrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is accepted so an existing folder is reused, then checked like a new one; lstat is
    // used so a symbolic link fails S_ISDIR.
    if (mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool Alive(qint64 pid)
{
    // Signal 0 sends nothing; it only reports whether the process exists and this user may signal
    // it.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

TLocalCheckerPlace LocalCheckerPlace()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString folder = QDir(runtime).filePath(QStringLiteral("pagewright-checker"));
    if (!PrivateFolder(folder))
        return {};
    const QDir dir(folder);
    return {folder,
            dir.filePath(QStringLiteral("checker.lock")),
            dir.filePath(QStringLiteral("checker.port")),
            dir.filePath(QStringLiteral("checker.failed")),
            dir.filePath(QStringLiteral("checker.log")),
            dir.filePath(QStringLiteral("style.css"))};
}

std::optional<TCheckerAddress> RunningChecker(const TLocalCheckerPlace &place)
{
    QFile file(place.PortFile);
    if (!place.IsValid() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<TCheckerAddress> address = CheckerAddressFromText(file.read(64));
    if (!address || !Alive(address->Pid))
        return std::nullopt;
    return address;
}

std::optional<TCheckerAddress> CheckerAddressFromText(const QByteArray &text)
{
    // simplified turns the trailing newline and runs of spaces into single spaces, so "8888
    // 1234\n" splits into exactly two fields.
    const QList<QByteArray> fields = text.simplified().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    bool portOk = false, pidOk = false;
    const TCheckerAddress address{fields[0].toInt(&portOk), fields[1].toLongLong(&pidOk)};
    if (!portOk || !pidOk || address.Port <= 0 || address.Port > 65535 || address.Pid <= 0)
        return std::nullopt;
    return address;
}

bool WriteCheckerPort(const TLocalCheckerPlace &place, const TCheckerAddress &address)
{
    QSaveFile file(place.PortFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile writes a temporary file and renames it on commit, so readers never see a
    // half-written port file.
    file.write(QByteArray::number(address.Port) + ' ' + QByteArray::number(address.Pid) + '\n');
    return file.commit();
}

void TouchChecker(const TLocalCheckerPlace &place)
{
    QFile file(place.PortFile);
    // Only the modification time is set; it is what the supervisor reads as the last use.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

int CheckerIdleSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("PAGEWRIGHT_CHECKER_IDLE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : kDefaultIdleSeconds;
}
