/*
 * Runs the tray program: parses its arguments, keeps one instance per user through a lock file,
 * and otherwise builds the application, loads the language and search settings, and starts the
 * tray monitor and its command server. SIGTERM, SIGINT and SIGHUP end the event loop through a
 * socket pair. A run that ends while measuring leaves with _exit instead of unwinding.
 */
#include "programs/tray/tray_application.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "base/lang/language.h"
#include "engine/search/search_settings.h"
#include "base/settings/stored_settings.h"
#include "platform/tray_channel/tray_channel.h"
#include "platform/tray_channel/tray_notify.h"
#include "programs/tray/tray_monitor.h"
#include "programs/tray/tray_text_table.h"

namespace {

constexpr int kDefaultWaitSeconds = 180;
constexpr char kInstanceLockName[] = "Pagewright Tray Agent Mutex.lock";

// SIGTERM, SIGINT and SIGHUP (the session ending) reach the event loop through a socket pair.
int gSignalPipe[2] = {-1, -1};

extern "C" void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &byte, 1);
}

QString lockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QLatin1String(kInstanceLockName));
}

struct TTrayArguments {
    bool Exit = false;
    int WaitSeconds = kDefaultWaitSeconds;
    QString Error;
};

TTrayArguments parseArguments(const QStringList &args)
{
    TTrayArguments parsed;
    // "-exit" counts only as the first argument.
    if (!args.isEmpty() && args.front() == QLatin1String("-exit"))
        parsed.Exit = true;
    const int at = args.indexOf(QStringLiteral("--interval"));
    if (at >= 0) {
        bool ok = false;
        // A missing value reads as an empty string, which fails toInt; e.g. "--interval 0" or
        // "--interval x" is an error, while "--interval 60" gives 60.
        parsed.WaitSeconds = args.value(at + 1).toInt(&ok);
        if (!ok || parsed.WaitSeconds < 1 || parsed.WaitSeconds > 86400)
            parsed.Error = QStringLiteral("--interval takes seconds from 1 to 86400");
    }
    return parsed;
}

} // namespace

int Run_Pagewright_Tray(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const TTrayArguments parsed = parseArguments(args);
    if (!parsed.Error.isEmpty()) {
        std::fprintf(stderr, "pagewrighttray: %s\n", qPrintable(parsed.Error));
        return 1;
    }

    // One instance per user: the lock file in the runtime folder is ours
    // while this process lives (a crashed owner's lock is taken over).
    QLockFile instance(lockPath());
    instance.setStaleLockTime(0);
    // tryLock(0) returns at once. LockFailedError means another instance holds the lock; any other
    // error means the file could not be made.
    if (!instance.tryLock(0)) {
        if (instance.error() != QLockFile::LockFailedError) {
            std::fprintf(stderr, "pagewrighttray: cannot create %s\n", qPrintable(lockPath()));
            return 1;
        }
        // This process exits either way; with -exit it first asks the running instance to close.
        if (parsed.Exit)
            Send_Tray_Command(Tray_Server_Name(), UM_CLOSE);
        return 0;
    }
    if (parsed.Exit)
        return 0; // nothing runs that could be closed

    // The application object is built only after the lock is taken, so a second instance shows
    // nothing.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    QApplication::setOrganizationName(QStringLiteral("Tallowby"));
    // Closing the About window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    LoadInterfaceLanguage(Start_Interface_Language(StoredInterfaceLanguageChoice()));
    QApplication::setApplicationDisplayName(TrayText(TTrayText::strTrayTitle));

    TSearchSettings settings;
    const QString problem = Apply_Search_Service_Settings(settings, TServiceSettings::Load());
    if (!problem.isEmpty())
        std::fprintf(stderr, "pagewrighttray: stored setting %s: %s\n", SettingName::CaCertificates, qPrintable(problem));

    // Seconds become milliseconds: the default 180 gives 180000, and the upper bound 86400 gives
    // 86400000, which still fits an int.
    TfmTray tray(settings, parsed.WaitSeconds * 1000);
    QObject::connect(&tray, &TfmTray::CloseRequested, &application, &QCoreApplication::quit);
    // A server that cannot listen is reported, but the tray keeps running.
    if (!tray.StartServer(Tray_Server_Name()))
        std::fprintf(stderr, "pagewrighttray: the main program cannot reach this instance: %s\n",
                     qPrintable(Tray_Server_Name()));

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
        auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &application);
        QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, onTerminate);
    }

    const int status = application.exec();
    // _exit skips destructors and stdio's own flushing, so every C stream is flushed first.
    if (tray.Measuring()) {
        // Ending at once: what each family stored is complete (every write
        // replaces the file whole); the searches still running are dropped.
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}
