/*
 * Copies a report's asset tree into another folder, replacing existing files, skipping entries
 * whose names start with a dot, and silently skipping any file or folder it cannot read or create.
 * Copy_Report_Assets refuses to copy a folder onto itself before CopyTree recurses, with a depth
 * limit.
 */
#include "engine/report/report_assets.h"

#include "base/files/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void CopyOneFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    const QFileInfo target(to);
    // Removing the old entry first, symlinks included, means the write creates a new file rather
    // than writing through a link to the link's target.
    if (target.exists() || target.isSymLink())
        QFile::remove(to);
    QFile out(to);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
}

void CopyTree(const QString &from, const QString &to, int depth)
{
    // The assets are a shallow tree; a deep one can only be a loop of links.
    if (depth > 16 || !QDir().mkpath(to))
        return;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // QDir::Hidden also lists hidden entries, but dot-named ones are skipped here, so only
        // hidden entries without a leading dot are copied.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir())
            CopyTree(from + name + QLatin1Char('/'), to + name + QLatin1Char('/'), depth + 1);
        else if (entry.isFile())
            CopyOneFile(from + name, to + name);
    }
}

} // namespace

void Copy_Report_Assets(const QString &from, const QString &to)
{
    const QString source = With_Trailing_Slash(from);
    const QString target = With_Trailing_Slash(to);
    // Never copy a folder into itself.
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing source folder copies
    // nothing.
    if (canonicalSource.isEmpty() || canonicalSource == QFileInfo(target).canonicalFilePath())
        return;
    CopyTree(source, target, 0);
}
