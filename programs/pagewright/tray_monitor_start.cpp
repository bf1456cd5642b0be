/*
 * Starts the tray monitor program detached, through a replaceable handler held in a function-local
 * static. With no handler set, the real program is looked for beside this executable, then on
 * PATH.
 */
#include "programs/pagewright/tray_monitor_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

std::function<bool()> &starter()
{
    static std::function<bool()> handler;
    return handler;
}

bool startInstalled()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pagewrighttray"));
    const QString program = QFileInfo(beside).isExecutable()
                                ? beside
                                : QStandardPaths::findExecutable(QStringLiteral("pagewrighttray"));
    // False when neither place has the program or the detached start fails.
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace

bool Start_Tray_Monitor()
{
    return starter() ? starter()() : startInstalled();
}

void Set_Tray_Monitor_Starter(std::function<bool()> handler)
{
    starter() = std::move(handler);
}
