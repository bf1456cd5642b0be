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
    QDirIterator it(QDir(folder).absolutePath(), {QStringLiteral("*.pgwr")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

QStringList Due_Folder_Projects(const QString &folder, const TProjectShard &shard, const QDateTime &now)
{
    const QString root = QDir(folder).absolutePath();
    QStringList due;
    for (const QString &file : Find_Folder_Projects(root))
        if (shard.Holds(Folder_Project_Shard_Key(root, file)) && Peek_Project_Monitor_Key(file).IsDue(now))
            due.append(file);
    return due;
}

QStringList Due_Listed_Projects(const TProjectShard &shard, const QDateTime &now)
{
    TMonitoredProjects &list = MonitoredProjects();
    list.Load();
    QStringList due;
    for (int i = 0; i < list.Items.size(); ++i)
        if (shard.Holds(Listed_Project_Shard_Key(list.Items[i])) && Is_Listed_Project_Due(list, i, now))
            due.append(list.Items[i]);
    return due;
}
