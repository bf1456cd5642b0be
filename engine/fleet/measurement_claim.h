#pragma once
// Claiming a project for today's measurement: the due test and the stamp of
// the measuring time happen together under the project file's lock, so two
// workers that were given the same project (overlapping shards, a run
// started twice, the tray monitor and "monitor --due" at once) never both
// measure it. Every way of measuring goes through these.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/fleet/due_rule.h"

enum class TClaimResult {
    Claimed, // due, and now stamped as measured at `now`: measure it
    NotDue,  // switched off, or another worker measured it meanwhile
    Gone,    // the project file is no longer there
    Failed,  // the file or the list could not be read or written (see error)
};

// A project of a folder: the file's own monitoring keys decide and hold the stamp.
TClaimResult Claim_Folder_Project(const QString &projectFile, const QDateTime &now, QString &error,
                                  TDueRhythm rhythm = TDueRhythm::Continuous);
// A project of the per-user list: the list's measuring time decides and is
// stamped, while the project file's lock is held.
TClaimResult Claim_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error,
                                  TDueRhythm rhythm = TDueRhythm::Continuous);

// What walking the per-user list for the next project gave.
struct TListedClaim {
    QString Project; // the project claimed; empty when none could be
    struct TFailure {
        QString Project;
        QString Error;
    };
    QList<TFailure> Failures; // projects passed over because their claim failed
};

// The tray monitor's pick: the due projects of the per-user list in list
// order, passing over those in `passOver`, each tried until one is claimed.
// A project whose claim failed is not claimed; the walk goes on past it.
// Throws TRegistryError when the list cannot be read.
TListedClaim Claim_Next_Listed_Project(const QDateTime &now, const QStringList &passOver);

// A project measured on request, due or not: stamped on the per-user list
// (Claimed; NotDue when it is not listed) under the project file's lock, so
// that a claim at the same time finds it measured.
TClaimResult Stamp_Listed_Project(const QString &projectFile, const QDateTime &now, QString &error);
