#pragma once
// Where one run writes its report, as one transaction: the run holds the
// working directory's lock, writes everything into a fresh staging folder
// inside it, and only a complete report is put in place over the previous
// one (Commit). A run that ends otherwise (Release) leaves the previous
// report exactly as it was.
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

#include "engine/pipeline/analyse_options.h"

// Why a run cannot write into its working directory: the outcome it ends
// with and the message the user reads.
struct TReportFolderRefusal {
    TAnalysisOutcome::TKind Kind;
    QString Message;
};

class TReportFolder {
public:
    enum class TLock {
        Held,   // the run has the folder to itself
        Busy,   // another run holds it
        Failed, // the lock file cannot be written
    };

    // Takes `target` as the working directory and tries its lock once.
    // `namedByUser`: a folder the user named, which may hold files of the
    // user's own; else one of Pagewright's working directories, whose every
    // file belongs to the report.
    TLock Lock(const QString &target, bool namedByUser);
    // Tries the lock of the folder Lock found busy again.
    TLock LockAgain();
    // Why the run cannot have the folder after `lock` (Busy or Failed).
    TReportFolderRefusal Refusal(TLock lock) const;

    // With the lock held: a fresh staging folder with its "Report_Files".
    // Refused when the folder holds a "Report_Files" or a staging folder that
    // Pagewright did not write, or when the staging folder cannot be made.
    std::optional<TReportFolderRefusal> OpenStaging();
    // Moves the staged report over the previous one; false with `error`.
    bool Commit(QString &error);
    // Ends the hold on the folder: an uncommitted staging folder is deleted
    // and the lock freed.
    void Release();

    // The working directory, while held (empty otherwise).
    const QString &Target() const { return FTarget; }
    // Where the run writes until Commit (empty before OpenStaging and after
    // Commit or Release).
    const QString &Staging() const { return FStaging; }

private:
    QString FTarget;
    QString FStaging;
    bool FNamedByUser = false;
    std::unique_ptr<QLockFile> FLock;
};
