/*
 * Keeps one run's report folder as a transaction: Lock takes the working directory's lock file,
 * OpenStaging makes a fresh staging folder inside it, and Commit swaps the staged report into
 * place. Release deletes whatever staging is left and frees the lock. The calls must come in that
 * order, since OpenStaging and Commit read the target and staging paths the earlier steps set.
 * Only entries marked as written by Pagewright are deleted, so a folder the user named keeps the
 * user's own files.
 */
#include "engine/pipeline/report_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/files/del_tree.h"
#include "base/files/working_directory.h"
#include "base/text/analysis_text_table.h"
#include "engine/pipeline/analyse_input.h"
#include "engine/report/report_builder.h"

namespace {

// The report files a run writes directly into the working directory.
const QStringList &reportFileNames()
{
    static const QStringList names = {
        QLatin1String(REPORT_FULL_FILE),      QLatin1String(REPORT_QUALITY_FILE),
        QLatin1String(REPORT_KEYWORDS_FILE),  QLatin1String(REPORT_CHARTS_FILE),
        QLatin1String(REPORT_WORDCLOUD_FILE), QLatin1String(REPORT_SPIDER_FILE),
        QLatin1String(REPORT_SUGGESTIONS_FILE), QLatin1String(REPORT_TECHNICAL_FILE)};
    return names;
}

bool EntryExists(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symlink reports as not existing through exists(), so isSymLink catches it;
    // otherwise the foreign-entry check would miss it.
    return info.exists() || info.isSymLink();
}

QString strWorkingDirectoryInUse(const QString &folder)
{
    return AnalysisText(TAnalysisText::strWorkingDirectoryInUse).arg(QDir::toNativeSeparators(folder));
}

QString strForeignEntry(const QString &folder, const QString &entry)
{
    return AnalysisText(TAnalysisText::strForeignEntry).arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(entry));
}

TReportFolder::TLock lockState(QLockFile &lock)
{
    // Tries once without waiting; LockFailedError means another process holds the lock, while any
    // other error means the file cannot be written.
    if (lock.tryLock(0))
        return TReportFolder::TLock::Held;
    return lock.error() == QLockFile::LockFailedError ? TReportFolder::TLock::Busy : TReportFolder::TLock::Failed;
}

} // namespace

TReportFolder::TLock TReportFolder::Lock(const QString &target, bool namedByUser)
{
    FTarget = target;
    FNamedByUser = namedByUser;
    FLock = std::make_unique<QLockFile>(QDir(FTarget).filePath(QLatin1String(WORKING_DIRECTORY_LOCK_FILE_NAME)));
    FLock->setStaleLockTime(0); // a run may take longer than any age; only a dead owner frees it
    return lockState(*FLock);
}

TReportFolder::TLock TReportFolder::LockAgain()
{
    return FLock ? lockState(*FLock) : TLock::Failed;
}

TReportFolderRefusal TReportFolder::Refusal(TLock lock) const
{
    // Any value other than Busy, Held included, is reported as a directory that cannot be written.
    if (lock == TLock::Busy)
        return {TAnalysisOutcome::WorkingDirectoryRefused, strWorkingDirectoryInUse(FTarget)};
    return {TAnalysisOutcome::NoWorkingDirectory,
            strCanNotCreateWorkingDirectory() + u'\n' + FTarget + QStringLiteral(": its lock file could not be written")};
}

std::optional<TReportFolderRefusal> TReportFolder::OpenStaging()
{
    const QDir target(FTarget);
    const QString staging = target.filePath(QLatin1String(STAGING_FOLDER_NAME));
    // Only what Pagewright wrote is ever deleted: a folder the user named may
    // hold a "Report_Files" of the user's own.
    const QString files = target.filePath(QLatin1String(REPORT_FILES_FOLDER));
    // A Pagewright working directory owns every file in it, so only a folder the user named is
    // checked for a foreign Report_Files.
    if (FNamedByUser && EntryExists(files) && !Folder_Is_Ours(files))
        return TReportFolderRefusal{TAnalysisOutcome::WorkingDirectoryRefused, strForeignEntry(FTarget, files)};
    if (EntryExists(staging) && !Folder_Is_Ours(staging))
        return TReportFolderRefusal{TAnalysisOutcome::WorkingDirectoryRefused, strForeignEntry(FTarget, staging)};
    DelTree(staging); // left by a run that ended without cleaning up; the lock says none is going on
    QString reason;
    if (!Make_Own_Folder(staging, reason)
        || !Make_Own_Folder(QDir(staging).filePath(QLatin1String(REPORT_FILES_FOLDER)), reason)) {
        // Removes a half-made staging folder so a failed open leaves nothing behind.
        DelTree(staging);
        return TReportFolderRefusal{TAnalysisOutcome::NoWorkingDirectory,
                                    strCanNotCreateWorkingDirectory() + u'\n' + staging + QStringLiteral(": ") + reason};
    }
    FStaging = staging;
    return std::nullopt;
}

bool TReportFolder::Commit(QString &error)
{
    const QDir target(FTarget);
    const QDir staging(FStaging);
    const QString files = target.filePath(QLatin1String(REPORT_FILES_FOLDER));
    const QString stagedFiles = staging.filePath(QLatin1String(REPORT_FILES_FOLDER));
    const QString previousFiles = staging.filePath(QStringLiteral("Report_Files.previous"));
    // The old Report_Files goes into the staging folder, so the final DelTree of staging removes
    // it, and it can be moved back if the new one cannot take its place.
    if (EntryExists(files) && !QDir().rename(files, previousFiles)) {
        error = QStringLiteral("Could not replace %1").arg(QDir::toNativeSeparators(files));
        return false;
    }
    if (!QDir().rename(stagedFiles, files)) {
        QDir().rename(previousFiles, files);
        error = QStringLiteral("Could not move the new report into %1").arg(QDir::toNativeSeparators(FTarget));
        return false;
    }
    // The previous report's own files go; a project's folder keeps only its marker.
    if (!FNamedByUser) {
        // In Pagewright's own folder every old top-level file goes, except the project marker and
        // the lock file still held.
        for (const QFileInfo &file : target.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (file.fileName() != QLatin1String(PROJECT_MARKER_FILE_NAME)
                && file.fileName() != QLatin1String(WORKING_DIRECTORY_LOCK_FILE_NAME))
                QFile::remove(file.absoluteFilePath());
    } else {
        // In a folder the user named, only report files this run did not produce are removed; the
        // ones it did produce are replaced by the move below.
        for (const QString &name : reportFileNames())
            if (!QFileInfo::exists(staging.filePath(name)))
                QFile::remove(target.filePath(name));
    }
    for (const QFileInfo &file : staging.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The marker belongs to the staging folder and would mark the target as Pagewright's if
        // moved.
        if (file.fileName() == QLatin1String(OWN_FOLDER_MARKER_FILE_NAME))
            continue;
        // rename() replaces an existing file of the same name in one step.
        if (std::rename(QFile::encodeName(file.absoluteFilePath()).constData(),
                        QFile::encodeName(target.filePath(file.fileName())).constData())
            != 0) {
            error = QStringLiteral("Could not move %1 into %2: %3")
                        .arg(file.fileName(), QDir::toNativeSeparators(FTarget),
                             QString::fromLocal8Bit(std::strerror(errno)));
            // Staging is kept on this path, so a later Release still deletes it.
            return false;
        }
    }
    DelTree(FStaging);
    FStaging.clear();
    return true;
}

void TReportFolder::Release()
{
    if (!FStaging.isEmpty()) {
        DelTree(FStaging);
        FStaging.clear();
    }
    FLock.reset(); // unlocks
    // Target becomes empty, so LockAgain after Release fails until Lock is called again.
    FTarget.clear();
}
