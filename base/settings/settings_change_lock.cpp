#include "base/settings/settings_change_lock.h"

#include "base/settings/registry_error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// The clock the kernel stamps files with: it advances once per tick.
qint64 FileClockMsecs()
{
    timespec now {};
#ifdef CLOCK_REALTIME_COARSE
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool FileTimeMsecs(const QString& path, qint64* msecs)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *msecs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

QString LockPathFor(const QString& settingsFile)
{
    return settingsFile + QStringLiteral(".projects.lock");
}

} // namespace

void Wait_Until_File_Time_Has_Passed(const QString& path)
{
    qint64 fileTime = 0;
    if (!FileTimeMsecs(path, &fileTime))
        return;
    // A few ticks at most; a file stamped in the future (clock set back)
    // must not stall the program.
    for (int attempt = 0; attempt < 200 && FileClockMsecs() <= fileTime; ++attempt)
        usleep(250);
}

TSettingsChangeLock::TSettingsChangeLock(const QString& settingsFile, int timeoutMs)
    : settingsFile_(settingsFile), lock_(LockPathFor(settingsFile))
{
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    // QLockFile's own waiting sleeps 100 ms and more between attempts; a
    // change takes a few milliseconds, so poll more often.
    QDeadlineTimer deadline(timeoutMs);
    while (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError || deadline.hasExpired())
            throw TRegistryError("Cannot lock the settings file " + settingsFile.toStdString());
        usleep(1000);
    }
    Wait_Until_File_Time_Has_Passed(settingsFile_);
    // A reader that raced a replacement of the file may have kept the old
    // content under the new file's time, and would take it for current. A
    // new time stamp makes every reader look at the file again.
    ::utimensat(AT_FDCWD, QFile::encodeName(settingsFile_).constData(), nullptr, 0);
}

TSettingsChangeLock::~TSettingsChangeLock()
{
    Wait_Until_File_Time_Has_Passed(settingsFile_);
    lock_.unlock();
}
