#pragma once
// Which projects one worker measures: the due ones of its shard, from a
// folder of project files or from the per-user monitored list.
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "engine/fleet/due_rule.h"
#include "engine/fleet/project_shard.h"

// A project file of the shard that is there but cannot be read.
struct TUnreadableProject {
    QString Project;
    QString Reason;
};

// Every "*.pgwr" file below the folder (subfolders included, links to
// folders not followed), as absolute paths in a stable order.
QStringList Find_Folder_Projects(const QString &folder);

// The projects of the folder in the shard that have monitoring switched on
// and are due at `now`. The shard is decided before a file is opened, so a
// worker reads only the heads of its own shard's files. Those of the shard
// that cannot be read are added to `unreadable`, when given.
QStringList Due_Folder_Projects(const QString &folder, const TProjectShard &shard, const QDateTime &now,
                                TDueRhythm rhythm = TDueRhythm::Continuous,
                                QList<TUnreadableProject> *unreadable = nullptr);

// The projects of the per-user monitored list in the shard that are due at
// `now` (list order). Throws TRegistryError when the list cannot be read.
QStringList Due_Listed_Projects(const TProjectShard &shard, const QDateTime &now,
                                TDueRhythm rhythm = TDueRhythm::Continuous);
