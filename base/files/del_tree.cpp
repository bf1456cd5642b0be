#include "base/files/del_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { const int fd = fd_; fd_ = -1; return fd; }
private:
    int fd_;
};

std::vector<std::string> EntryNames(int directoryFd)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor, so hand it a duplicate.
    FileDescriptor duplicate(dup(directoryFd));
    if (duplicate.get() < 0)
        return names;
    DIR* stream = fdopendir(duplicate.get());
    if (!stream)
        return names;
    duplicate.release();
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(stream);
    return names;
}

// Removes `name` inside the folder `parentFd`. Every step is relative to an
// open descriptor and refuses to follow links, so a link swapped in while we
// work cannot lead the deletion out of the tree.
bool RemoveEntryAt(int parentFd, const char* name)
{
    struct stat st {};
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parentFd, name, 0) == 0;

    bool ok = true;
    {
        FileDescriptor folder(openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            return false;
        const std::vector<std::string> names = EntryNames(folder.get());
        for (const std::string& child : names)
            ok = RemoveEntryAt(folder.get(), child.c_str()) && ok;
    }
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

bool DelTree(const QString& directory)
{
    // Only absolute names: a relative one (".", "x/..") would be resolved
    // against whatever the current directory happens to be.
    if (directory.trimmed().isEmpty() || !QDir::isAbsolutePath(directory))
        return false;
    const QString absolute = QDir::cleanPath(directory);
    const QFileInfo info(absolute);
    const QString parent = info.path();
    const QString name = info.fileName();
    if (absolute == QLatin1String("/") || name.isEmpty() || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;

    FileDescriptor parentFd(open(QFile::encodeName(parent).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd.get() < 0)
        return false;
    return RemoveEntryAt(parentFd.get(), QFile::encodeName(name).constData());
}
