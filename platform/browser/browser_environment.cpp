#include "platform/browser/browser_environment.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>

#include <unistd.h>

namespace {

void AddChromiumFlag(QByteArray &flags, const QByteArray &flag)
{
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
}

} // namespace

void PrepareBrowserProcessEnvironment(bool headless)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    if (geteuid() == 0)
        AddChromiumFlag(flags, "--no-sandbox");
    if (headless) {
        AddChromiumFlag(flags, "--disable-gpu");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // The engine shares its GL context with the widgets; it must be asked
    // for before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
