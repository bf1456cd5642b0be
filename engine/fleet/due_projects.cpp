#include "engine/fleet/due_projects.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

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
