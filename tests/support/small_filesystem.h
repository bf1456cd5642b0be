#pragma once
// A small file system a test can fill: a tmpfs mounted on a temporary folder
// where the test may mount one (as root, as in CI). Where it may not, tests
// fall back to a file-size limit on the program they run (prlimit --fsize).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TSmallFileSystem {
public:
    explicit TSmallFileSystem(int kilobytes)
    {
        if (!m_folder.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData())
                    == 0;
    }
    ~TSmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    TSmallFileSystem(const TSmallFileSystem &) = delete;
    TSmallFileSystem &operator=(const TSmallFileSystem &) = delete;

    bool Mounted() const { return m_mounted; }
    QString Path() const { return m_folder.path(); }

    // Fills the file system until fewer than `left` bytes are free.
    void FillLeaving(qint64 left)
    {
        const QByteArray name = QFile::encodeName(m_folder.path() + QStringLiteral("/.filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        for (;;) {
            struct statvfs fs {};
            if (::statvfs(name.constData(), &fs) != 0 || qint64(fs.f_bavail) * qint64(fs.f_frsize) < left + 4096)
                break;
            if (::write(fd, block.constData(), size_t(block.size())) <= 0)
                break;
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};
