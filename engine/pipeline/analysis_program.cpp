#include "engine/pipeline/analysis_program.h"

#include <QDir>
#include <QFileInfo>

// Set by the build: the analysis program's file name, its installed folder as
// seen from bin/, the build tree and the program in it.
#ifndef PAGEWRIGHT_ANALYZE_PROGRAM
#define PAGEWRIGHT_ANALYZE_PROGRAM "pagewright-analyze"
#endif
#ifndef PAGEWRIGHT_ANALYZE_FROM_BIN
#define PAGEWRIGHT_ANALYZE_FROM_BIN "../libexec/pagewright"
#endif

namespace {

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

#if defined(PAGEWRIGHT_BUILD_ANALYZE_PATH) && defined(PAGEWRIGHT_BUILD_DIR)
// True when `folder` lies inside the build tree this program was built in.
bool inBuildTree(const QString &folder)
{
    const QString tree = QFileInfo(QStringLiteral(PAGEWRIGHT_BUILD_DIR)).canonicalFilePath();
    const QString own = QFileInfo(folder).canonicalFilePath();
    return !tree.isEmpty() && !own.isEmpty() && (own == tree || own.startsWith(tree + u'/'));
}
#endif

} // namespace

QString Analysis_Program_Name()
{
    return QStringLiteral(PAGEWRIGHT_ANALYZE_PROGRAM);
}

QStringList Analysis_Program_Candidates(const QString &ownFolder)
{
    const QString configured = qEnvironmentVariable("PAGEWRIGHT_ANALYZE_PROGRAM");
    if (!configured.isEmpty())
        return {QFileInfo(configured).absoluteFilePath()};
    const QDir folder(ownFolder);
    QStringList candidates = {
        QDir::cleanPath(folder.absoluteFilePath(Analysis_Program_Name())),
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral(PAGEWRIGHT_ANALYZE_FROM_BIN "/") + Analysis_Program_Name())),
    };
#if defined(PAGEWRIGHT_BUILD_ANALYZE_PATH) && defined(PAGEWRIGHT_BUILD_DIR)
    // A program run from the build tree (the window) may sit in another
    // folder of it than the analysis program.
    if (inBuildTree(ownFolder))
        candidates.append(QDir::cleanPath(QStringLiteral(PAGEWRIGHT_BUILD_ANALYZE_PATH)));
#endif
    candidates.removeDuplicates();
    return candidates;
}

QString Find_Analysis_Program(const QString &ownFolder)
{
    for (const QString &candidate : Analysis_Program_Candidates(ownFolder))
        if (isProgram(candidate))
            return candidate;
    return QString();
}
