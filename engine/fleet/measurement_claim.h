#pragma once
// Claiming a project for today's measurement: the due test and the stamp of
// the measuring time happen together under the project file's lock, so two
// workers that were given the same project by mistake (overlapping shards,
// a run started twice) never both measure it.
#include <QDateTime>
#include <QString>

enum class TClaimResult {
    Claimed, // due, and now stamped as measured at `now`: measure it
    NotDue,  // switched off, or another worker measured it meanwhile
    Gone,    // the project file is no longer there
    Failed,  // the file or the list could not be read or written (see error)
};

// A project of a folder: the file's own monitoring keys decide and hold the stamp.
TClaimResult Claim_Folder_Project(const QString &projectFile, const QDateTime &now, QString &error);
// A project of the per-user list: the list's measuring time decides and is
// stamped, while the project file's lock is held.
TClaimResult Claim_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error);
