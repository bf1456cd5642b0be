/*
 * Resolves the program's folders. The data folder comes from an environment override, from paths
 * relative to the executable, or from the build tree. The report folder lies under the generic
 * data location, or in a private per-user folder inside the temporary folder once the fallback
 * flag is on. The flag is an atomic shared by all callers. Get_App_Data_Directory sets it itself
 * when the data location is unknown, and Switch_On_Temporary_Fallback sets it from outside.
 */
#include "base/files/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Atomic, so any thread can read and set the flag without a lock.
std::atomic<bool> temporaryFallback{false};

// The folder Set_Installed_Data_Folder names (set at start-up, then only read).
QString& installedDataFolder()
{
    static QString folder;
    return folder;
}

QString ExecutableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (early start-up, tools, tests).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The fallback lives in a world-writable folder, so it must be a real
// directory of our own that nobody else can write into; otherwise another
// user could plant working directories or ownership markers for us.
QString PrivateTemporaryFolder()
{
    const QString folder = Get_Temp_Directory()
        + QStringLiteral("Tallowby-Pagewright-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(folder);
    // Created for the owner only. A folder that already exists is accepted here and checked below.
    if (mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    struct stat st {};
    // lstat does not follow links, so a symbolic link put in place of the folder fails the
    // directory test.
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QString();
    return folder + QLatin1Char('/');
}

} // namespace

QString With_Trailing_Slash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString Without_Trailing_Slash(const QString& path)
{
    QString result = path;
    // The size check keeps a lone "/"; "a//" becomes "a".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString Get_Application_Path()
{
    const QString overridden = qEnvironmentVariable("PAGEWRIGHT_DATA_DIR");
    if (!overridden.isEmpty())
        return With_Trailing_Slash(QDir::cleanPath(QDir(overridden).absolutePath()));

    // "../share/pagewright" is tried first. An unset installed folder is empty and skipped.
    for (const QString& fromExecutable : {QStringLiteral("../share/pagewright"), installedDataFolder()}) {
        if (fromExecutable.isEmpty())
            continue;
        const QString installed = QDir::cleanPath(ExecutableDirectory() + QLatin1Char('/') + fromExecutable);
        if (QFileInfo(installed).isDir())
            return With_Trailing_Slash(installed);
    }

    return With_Trailing_Slash(QStringLiteral(PAGEWRIGHT_BUILD_SHARE_DIR));
}

void Set_Installed_Data_Folder(const QString& fromExecutableFolder)
{
    installedDataFolder() = fromExecutableFolder;
}

QString Get_Temp_Directory()
{
    return With_Trailing_Slash(QDir::tempPath());
}

QString Get_App_Data_Directory()
{
    // Once the location is found unknown, the fallback stays on, so later calls go straight to the
    // temporary folder.
    if (!temporaryFallback) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!base.isEmpty()) {
            const QString reports = base + QStringLiteral("/Tallowby/Pagewright/Reports/");
            QDir().mkpath(reports);
            return reports;
        }
        Switch_On_Temporary_Fallback();
    }
    // Empty when the private folder fails its checks.
    return PrivateTemporaryFolder();
}

QString GetDocumentsPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw std::runtime_error("SHGetPathFromIDList failed : invalid pidl");
    return Without_Trailing_Slash(documents);
}

bool Temporary_Fallback_Is_On()
{
    return temporaryFallback;
}

void Switch_On_Temporary_Fallback()
{
    temporaryFallback = true;
}

void Reset_Temporary_Fallback()
{
    temporaryFallback = false;
}
