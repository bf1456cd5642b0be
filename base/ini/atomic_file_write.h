#pragma once
// Replacing a file so that it is either wholly the new content or exactly
// what it was: the bytes go to a new file beside it, are flushed to the disk
// and checked, and only then renamed over the old one. Every failure on the
// way is reported with its reason (a full disk, a read-only folder, ...),
// and then the old file is untouched.
#include <QByteArray>
#include <QString>

#include <stdexcept>

class TFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TAtomicWriteOptions {
    // The file holds a secret: a new file is created readable by its owner
    // only, and an existing one is made so.
    bool OwnerOnly = false;
    // Refuse when `path` itself is a symbolic link instead of writing to its
    // target (for outputs written into folders others may prepare).
    bool RefuseSymlink = false;
};

// Replaces `path` with `bytes`. A new file gets the usual permissions (or
// 0600 with OwnerOnly), an existing one keeps its own. `path` should be
// resolved (Resolved_File_Path) unless RefuseSymlink is set. Throws
// TFileWriteError ("Cannot write \"path\": the disk is full" and the like).
void Write_File_Atomically(const QString &path, const QByteArray &bytes, const TAtomicWriteOptions &options = {});

// The path with every symbolic link resolved, also for a file that does not
// exist yet (its folder and a dangling link's target are resolved instead).
QString Resolved_File_Path(const QString &path);

// Why nothing can be written in `folder` now, as a phrase ("the folder is
// read-only", "the disk is full"); empty when nothing is found against it.
QString Folder_Write_Problem(const QString &folder);

// A phrase for an errno value of a failed write ("the disk is full", ...).
QString Write_Error_Reason(int error);
