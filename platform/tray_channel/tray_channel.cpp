/*
 * Builds the paths where both programs meet; each side calls the same function, so the names
 * agree. Without a runtime folder, the server lives in the temp folder.
 */
#include "platform/tray_channel/tray_channel.h"

#include "base/files/app_paths.h"

#include <QDir>
#include <QStandardPaths>

QString Tray_Server_Name()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return With_Trailing_Slash(folder) + QString::fromLatin1(TRAY_WINDOW_CLASS_NAME);
}

QString Monitorlist_Changed_Flag_Path()
{
    const QString folder = Get_App_Data_Directory();
    if (folder.isEmpty())
        return QString();
    return With_Trailing_Slash(folder) + QString::fromLatin1(MONITORLIST_CHANGED_FLAG_FILE);
}
