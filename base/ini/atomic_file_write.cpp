/*
 * Replaces a file through a uniquely named temporary file beside it. The temporary file is filled,
 * synced, size-checked and closed, and only then renamed over the target, so the old file stays as
 * it was until the rename. Each failure throws TFileWriteError with a phrase from
 * Write_Error_Reason. TTemporaryFile's destructor closes and unlinks whatever was not handed off,
 * which cleans up after every throw.
 */
#include "base/ini/atomic_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A process over its file-size limit gets SIGXFSZ, which ends it: ignored,
// the write fails with EFBIG and is reported like any other failure.
void ignoreFileSizeSignal()
{
    // The lambda runs once per process, on the first write; later calls only read the flag.
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw TFileWriteError(QStringLiteral("Cannot write \"%1\": %2").arg(path, reason).toStdString());
}

// Closes and removes the temporary file unless it was renamed.
class TTemporaryFile {
public:
    ~TTemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.isEmpty())
            ::unlink(name.constData());
    }
    int fd = -1;
    QByteArray name;
};

// Loops because write may store fewer bytes than asked. EINTR retries. A zero-byte write is
// reported as ENOSPC, so the loop cannot spin and the caller gets a full-disk reason.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

QString Write_Error_Reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the folder is on a read-only file system");
    case EACCES:
    case EPERM:
        return QStringLiteral("the folder is read-only (no permission to write in it)");
    case EFBIG:
        return QStringLiteral("the file would exceed the size allowed (file size limit)");
    case ENOENT:
        return QStringLiteral("the folder does not exist");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case EISDIR:
        return QStringLiteral("it is a folder");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Checks in order: the file system's read-only flag, then write and search permission on the
// folder, then free blocks and free inodes. The first problem found is returned. An f_files of
// zero means no inode count is kept, so f_favail is skipped then.
QString Folder_Write_Problem(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs fs {};
    if (::statvfs(name.constData(), &fs) != 0)
        return Write_Error_Reason(errno);
    if (fs.f_flag & ST_RDONLY)
        return Write_Error_Reason(EROFS);
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return Write_Error_Reason(errno);
    if (fs.f_bavail == 0 || (fs.f_files > 0 && fs.f_favail == 0))
        return Write_Error_Reason(ENOSPC);
    return {};
}

QString Resolved_File_Path(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // A chain of links, each resolved against its own folder; bounded against loops.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            break;
        // A relative target is joined to the link's own folder: /a/b/l pointing to ../x gives
        // /a/x.
        current = QDir(info.absolutePath()).absoluteFilePath(target);
    }
    const QFileInfo info(current);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // When the file itself does not exist, its folder is canonicalized and the name appended. When
    // the folder is missing too, the path is only cleaned.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(current) : QDir(folder).filePath(info.fileName());
}

void Write_File_Atomically(const QString &givenPath, const QByteArray &bytes, const TAtomicWriteOptions &options)
{
    ignoreFileSizeSignal();
    // With RefuseSymlink the path stays unresolved, so the lstat below sees the link and refuses
    // it.
    const QString path = options.RefuseSymlink ? givenPath : Resolved_File_Path(givenPath);
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode))
        fail(path, QStringLiteral("it is a symbolic link"));
    if (exists && S_ISDIR(old.st_mode))
        fail(path, Write_Error_Reason(EISDIR));
    if (exists && !S_ISREG(old.st_mode))
        fail(path, QStringLiteral("it is not a regular file"));

    TTemporaryFile temporary;
    const mode_t mode = options.OwnerOnly ? 0600 : 0666;
    // O_EXCL and O_NOFOLLOW make each attempt create a fresh file or fail. Only EEXIST tries the
    // next suffix (".tmp-<pid>-0", then "-1"), up to 100 times.
    for (int attempt = 0; attempt < 100 && temporary.fd < 0; ++attempt) {
        const QByteArray name = target + ".tmp-" + QByteArray::number(::getpid()) + '-'
                                + QByteArray::number(attempt);
        temporary.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (temporary.fd >= 0)
            temporary.name = name;
        else if (errno != EEXIST)
            break;
    }
    if (temporary.fd < 0)
        fail(path, Write_Error_Reason(errno));

    // An existing file keeps its permissions (a secret's file becomes private).
    if (exists) {
        // OwnerOnly keeps only the owner bits, so 0644 becomes 0600. Otherwise all mode bits, the
        // special ones included, carry over.
        const mode_t kept = options.OwnerOnly ? (old.st_mode & 0700) : (old.st_mode & 07777);
        if (::fchmod(temporary.fd, kept) != 0)
            fail(path, Write_Error_Reason(errno));
    }
    if (!writeAll(temporary.fd, bytes))
        fail(path, Write_Error_Reason(errno));
    if (::fsync(temporary.fd) != 0)
        fail(path, Write_Error_Reason(errno));
    struct stat written {};
    if (::fstat(temporary.fd, &written) != 0 || written.st_size != bytes.size())
        fail(path, QStringLiteral("%1 bytes were stored where %2 were written").arg(written.st_size).arg(bytes.size()));
    // The descriptor is cleared before close so the destructor never closes it a second time,
    // whatever close returns.
    const int fd = temporary.fd;
    temporary.fd = -1;
    if (::close(fd) != 0)
        fail(path, Write_Error_Reason(errno));
    if (::rename(temporary.name.constData(), target.constData()) != 0)
        fail(path, Write_Error_Reason(errno));
    // Clearing the name keeps the destructor from unlinking the file that now bears the target's
    // name.
    temporary.name.clear();
}
