/*
 * Copies a folder tree file by file, replacing files already in the destination and skipping names
 * that start with a dot. CopyFolder recurses into each subfolder and shares one CopyRun. The run's
 * set of canonical paths on the current branch stops a link loop from recursing forever. Its
 * destination root keeps the destination from being copied onto itself.
 */
#include "base/files/copy_files.h"

#include "base/files/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

struct CopyRun {
    QString destinationRoot;
    QSet<QString> foldersBeingCopied; // canonical paths on the current branch
};

void CopyFolder(const QString& from, const QString& to, bool nested, CopyRun& run)
{
    const QString canonicalFrom = QFileInfo(from).canonicalFilePath();
    // A source that cannot be resolved, or one already on the current branch, is skipped.
    if (canonicalFrom.isEmpty() || run.foldersBeingCopied.contains(canonicalFrom))
        return;
    const QString canonicalDestination = QFileInfo(run.destinationRoot).canonicalFilePath();
    // Copying a folder onto itself would delete each file before reading it.
    if (canonicalFrom == canonicalDestination)
        return;
    run.foldersBeingCopied.insert(canonicalFrom);

    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QString toFolder = Without_Trailing_Slash(to);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            // The subfolder is made before recursing, so its files have somewhere to go.
            if (!QFileInfo(to + name).isDir())
                QDir().mkdir(to + name);
            CopyFolder(from + name + QLatin1Char('/'), to + name + QLatin1Char('/'), nested, run);
        }
        if (!QFileInfo(from + name).isFile())
            continue;
        if (!QFileInfo(toFolder).isDir() && !QDir().mkdir(toFolder))
            continue;
        // An existing file, or a dangling link that exists() misses, is removed first, because
        // QFile::copy does not overwrite.
        if (QFileInfo::exists(to + name) || QFileInfo(to + name).isSymLink())
            QFile::remove(to + name);
        QFile::copy(from + name, to + name);
    }
    // Taken off on the way back, so the same folder reached through another branch is still
    // copied.
    run.foldersBeingCopied.remove(canonicalFrom);
}

} // namespace

void Copy_Files(const QString& from, const QString& to, bool nested)
{
    CopyRun run;
    // Stored without a trailing "/" so it compares with canonical paths.
    run.destinationRoot = Without_Trailing_Slash(to);
    CopyFolder(With_Trailing_Slash(from), With_Trailing_Slash(to), nested, run);
}
