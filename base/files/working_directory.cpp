#include "base/files/working_directory.h"

#include "base/files/app_paths.h"
#include "base/files/del_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

struct WorkingDirectoryState {
    QString current;
    QStringList used;
    QString error;
};

WorkingDirectoryState& State()
{
    static WorkingDirectoryState state;
    return state;
}

// A marker holds one path; anything longer than this is not a marker.
constexpr qint64 kMaxMarkerLineBytes = 64 * 1024;

QString MarkerPath(const QString& directory)
{
    return With_Trailing_Slash(directory) + QLatin1String(PROJECT_MARKER_FILE_NAME);
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A project-bound folder whose project file no longer exists, and that no
// run is using at the moment.
bool Owner_Is_Gone(const QString& directory)
{
    if (!FileExists(MarkerPath(directory)) || Working_Directory_Is_Locked(directory))
        return false;
    QLockFile inUse(With_Trailing_Slash(directory) + QLatin1String(WORKING_DIRECTORY_LOCK_FILE_NAME));
    inUse.setStaleLockTime(0);
    return inUse.tryLock(0); // released again when it goes out of scope
}

// Creates one folder level; false with the system's reason when it could not
// (an entry that exists already counts as a failure).
bool MakeDirectory(const QString& path, QString& reason)
{
    std::error_code error;
    if (std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(path).toStdString()), error))
        return true;
    reason = error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("a file or folder of that name exists");
    return false;
}

void SetError(const QString& folder, const QString& reason)
{
    State().error = folder + QStringLiteral(": ") + reason;
}

// A working directory a run made and then died in (killed, or its machine
// went down): it holds nothing but that run's staging folder and its lock
// file, no project owns it, and the lock's owner is no longer alive.
// Removed, holding its lock, so that such folders do not pile up.
void RemoveDeadRunLeftovers(const QString& root)
{
    const QDir folder(root);
    const QStringList names = folder.entryList({QLatin1String(WORKING_DIRECTORY_PREFIX) + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const QString candidate = root + name;
        if (QFileInfo(candidate).isSymLink())
            continue;
        const QStringList entries =
            QDir(candidate).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool onlyStaging = entries.contains(QLatin1String(STAGING_FOLDER_NAME))
            && Folder_Is_Ours(With_Trailing_Slash(candidate) + QLatin1String(STAGING_FOLDER_NAME))
            && std::all_of(entries.begin(), entries.end(), [](const QString& entry) {
                   return entry == QLatin1String(STAGING_FOLDER_NAME)
                       || entry == QLatin1String(WORKING_DIRECTORY_LOCK_FILE_NAME);
               });
        if (!onlyStaging)
            continue;
        QLockFile lock(With_Trailing_Slash(candidate) + QLatin1String(WORKING_DIRECTORY_LOCK_FILE_NAME));
        lock.setStaleLockTime(0); // only a dead owner frees it
        if (lock.tryLock(0))
            DelTree(candidate);
    }
}

} // namespace

QString Working_Directory_Error()
{
    return State().error;
}

QString Get_Working_Directory()
{
    return State().current;
}

const QStringList& Working_Directory_List()
{
    return State().used;
}

QString Read_Project_Marker(const QString& directory)
{
    QFile marker(MarkerPath(directory));
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = marker.readLine(kMaxMarkerLineBytes);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

bool Working_Directory_Is_Locked(const QString& directory)
{
    if (directory.isEmpty() || !FileExists(MarkerPath(directory)))
        return false;
    return FileExists(Read_Project_Marker(directory));
}

bool Create_Working_Directory()
{
    WorkingDirectoryState& state = State();
    static QString swept; // the data folder whose leftovers are gone
    if (const QString root = Get_App_Data_Directory(); !root.isEmpty() && root != swept) {
        swept = root;
        RemoveDeadRunLeftovers(root);
    }
    while (state.used.size() < MAX_WORKING_DIRECTORY_ENTRIES) {
        const QString root = Get_App_Data_Directory();
        if (root.isEmpty()) {
            SetError(QStringLiteral("(data folder)"), QStringLiteral("no usable data or temporary folder"));
            return false;
        }
        const QString candidate =
            root + QLatin1String(WORKING_DIRECTORY_PREFIX) + QString::number(state.used.size());
        // Taken: by a saved project, or by another run whose report the user
        // may still be reading. Only a folder whose project is gone is reused.
        if (EntryExists(candidate) && !Owner_Is_Gone(candidate)) {
            state.used.append(QString());
            continue;
        }
        if (EntryExists(candidate))
            DelTree(candidate);
        QString reason;
        if (MakeDirectory(candidate, reason)) {
            state.current = candidate;
            state.used.append(candidate);
            return true;
        }
        if (EntryExists(candidate)) // another run took it meanwhile
            continue;
        SetError(candidate, reason);
        if (Temporary_Fallback_Is_On())
            return false;
        Switch_On_Temporary_Fallback(); // and try the same index there
    }
    return false;
}

bool Find_Project_Working_Directory(const QString& projectFile)
{
    if (projectFile.isEmpty())
        return false;
    const QString root = Get_App_Data_Directory();
    if (root.isEmpty())
        return false;
    const QDir folder(root);
    const QStringList names = folder.entryList(
        {QLatin1String(WORKING_DIRECTORY_PREFIX) + QLatin1Char('*')},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const QString candidate = root + name;
        const QFileInfo info(candidate);
        if (info.isSymLink() || !info.isDir() || !FileExists(MarkerPath(candidate)))
            continue;
        if (Read_Project_Marker(candidate) == projectFile) {
            State().current = candidate;
            return true;
        }
    }
    return false;
}

void Lock_Working_Directory(const QString& projectFile)
{
    const QString current = State().current;
    if (current.isEmpty())
        return;
    QSaveFile marker(MarkerPath(current));
    if (!marker.open(QIODevice::WriteOnly))
        return;
    marker.write(projectFile.toUtf8() + '\n');
    marker.commit();
}

bool Create_Directory(const QString& directory)
{
    const QString path = Without_Trailing_Slash(directory);
    QString reason = QStringLiteral("no folder given");
    if (!path.isEmpty() && (QFileInfo(path).isDir() || MakeDirectory(path, reason))) {
        State().current = path;
        return true;
    }
    SetError(path, reason);
    State().current.clear();
    return false;
}

void Adopt_Working_Directory(const QString& directory)
{
    WorkingDirectoryState& state = State();
    const QString path = Without_Trailing_Slash(directory);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    state.current = path;
    // Only the program's own numbered folders are ever removed.
    if (QFileInfo(path).fileName().startsWith(QLatin1String(WORKING_DIRECTORY_PREFIX)) && !state.used.contains(path))
        state.used.append(path);
}

void Reset_Working_Directory()
{
    State().current.clear();
}

void Remove_Working_Directorys()
{
    WorkingDirectoryState& state = State();
    for (const QString& directory : std::as_const(state.used)) {
        if (!directory.isEmpty() && !Working_Directory_Is_Locked(directory))
            DelTree(directory);
    }
    state.used.clear();
    state.current.clear();
}

bool Folder_Is_Ours(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink()
           && FileExists(With_Trailing_Slash(folder) + QLatin1String(OWN_FOLDER_MARKER_FILE_NAME));
}

bool Make_Own_Folder(const QString& folder, QString& reason)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error) {
        reason = QString::fromLocal8Bit(error.message());
        return false;
    }
    QFile marker(With_Trailing_Slash(folder) + QLatin1String(OWN_FOLDER_MARKER_FILE_NAME));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("Written by Pagewright.\n") < 0) {
        reason = marker.errorString();
        return false;
    }
    return true;
}
