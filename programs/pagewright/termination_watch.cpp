/*
 * Carries SIGTERM and SIGINT over to the event loop. The signal handler writes one byte into one
 * end of a socket pair, and a notifier on the other end drains it and calls the stored function
 * there. The previous handlers are kept and put back on destruction. The file also sets the window
 * process's environment switches.
 */
#include "programs/pagewright/termination_watch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};
struct sigaction gPreviousTerm {};
struct sigaction gPreviousInt {};

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

} // namespace

TTerminationWatch::TTerminationWatch(std::function<void()> onTermination) : FOnTermination(std::move(onTermination))
{
    // If the pair cannot be made, no handler is installed and FNotifier stays null, which the
    // destructor checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The socket is non-blocking, so this drains every pending byte and stops once it is
        // empty; several signals that arrive before the loop looks give a single call.
        while (::read(gSignalPipe[1], bytes, sizeof bytes) > 0) {
        }
        if (FOnTermination)
            FOnTermination();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &gPreviousTerm);
    sigaction(SIGINT, &action, &gPreviousInt);
}

TTerminationWatch::~TTerminationWatch()
{
    if (!FNotifier)
        return;
    // The old handlers go back before the sockets close, so no late signal writes into a closed
    // descriptor.
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    sigaction(SIGINT, &gPreviousInt, nullptr);
    delete FNotifier;
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
}

void Prepare_Window_Process_Environment()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    // Example: as root with flags "--foo", the result is "--foo --no-sandbox"; with no flags set,
    // it is just "--no-sandbox".
    if (geteuid() == 0 && !flags.split(' ').contains("--no-sandbox"))
        flags += flags.isEmpty() ? "--no-sandbox" : " --no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
