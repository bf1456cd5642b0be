/*
 * Finds the local checker's jar and the Java runtime that runs it, each from an environment
 * variable first and a default second. Local_Checker_Installed asks both lookups.
 */
#include "base/files/local_checker_files.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "base/files/app_paths.h"

QString Local_Checker_Jar()
{
    const QString named = qEnvironmentVariable("PAGEWRIGHT_VNU_JAR");
    if (!named.isEmpty())
        return named;
    return Get_Application_Path() + QLatin1String(kLocalCheckerJarInDataFolder);
}

QString Local_Checker_Java()
{
    QString program = qEnvironmentVariable("PAGEWRIGHT_JAVA");
    if (program.isEmpty())
        program = QStringLiteral("java");
    // A name with a slash is taken as a path and checked directly. A bare name is searched on
    // PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool Local_Checker_Installed()
{
    return QFileInfo(Local_Checker_Jar()).isFile() && !Local_Checker_Java().isEmpty();
}
