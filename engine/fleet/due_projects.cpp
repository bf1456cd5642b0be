#include "engine/fleet/due_projects.h"

#include <QDir>
#include <QDirIterator>

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/settings/monitored_projects.h"
#include "engine/fleet/due_rule.h"
#include "engine/fleet/project_monitor_key.h"

QStringList Find_Folder_Projects(const QString &folder)
{
    QStringList files;
    // FIFOs, devices and sockets are listed too, so that they are reported
    // rather than passed over.
    QDirIterator it(QDir(folder).absolutePath(), {QStringLiteral("*.pgwr")}, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// The project files below `root` whose names are not UTF-8: the directory
// listing passes over them, as a name that does not decode cannot be opened
// again by it. As shown, with U+FFFD for the bytes that are not UTF-8.
QStringList undecodableProjects(const QString &root)
{
    namespace fs = std::filesystem;
    QStringList found;
    std::error_code error;
    fs::recursive_directory_iterator it(QFile::encodeName(root).toStdString(),
                                        fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".pgwr") != 0)
            continue;
        const QByteArray raw = QByteArray::fromStdString(it->path().native());
        const QString shown = QFile::decodeName(raw);
        if (QFile::encodeName(shown) != raw)
            found.append(shown);
    }
    return found;
}

} // namespace

QStringList Due_Folder_Projects(const QString &folder, const TProjectShard &shard, const QDateTime &now,
                                TDueRhythm rhythm, QList<TUnreadableProject> *unreadable)
{
    const QString root = QDir(folder).absolutePath();
    QStringList due;
    for (const QString &file : Find_Folder_Projects(root)) {
        if (!shard.Holds(Folder_Project_Shard_Key(root, file)))
            continue;
        QString problem;
        if (Peek_Project_Monitor_Key(file, &problem).IsDue(now, rhythm))
            due.append(file);
        else if (!problem.isEmpty() && unreadable)
            unreadable->append({file, problem});
    }
    if (unreadable)
        for (const QString &file : undecodableProjects(root))
            if (shard.Holds(Folder_Project_Shard_Key(root, file)))
                unreadable->append({file, QStringLiteral("its path is not valid UTF-8, so it cannot be opened; rename it")});
    return due;
}

QStringList Due_Listed_Projects(const TProjectShard &shard, const QDateTime &now, TDueRhythm rhythm)
{
    TMonitoredProjects &list = MonitoredProjects();
    list.Load();
    QStringList due;
    for (int i = 0; i < list.Items.size(); ++i)
        if (shard.Holds(Listed_Project_Shard_Key(list.Items[i])) && Is_Listed_Project_Due(list, i, now, rhythm))
            due.append(list.Items[i]);
    return due;
}
