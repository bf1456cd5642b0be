/*
 * Opens a local socket to the tray program, sends one command line and waits for "ok". Connecting,
 * writing and reading all share one deadline. Notify_Tray_Monitorlist_Changed writes the flag file
 * only when the connection is refused for lack of rights; every other outcome is just returned.
 */
#include "platform/tray_channel/tray_notify.h"

#include "platform/tray_channel/tray_channel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>

namespace {

TTrayCommandResult ConnectFailure(QLocalSocket::LocalSocketError error)
{
    // Only SocketAccessError leads to the flag file; every other error becomes NoTray or Failed.
    switch (error) {
    case QLocalSocket::SocketAccessError:
        return TTrayCommandResult::AccessDenied;
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError: // a socket left behind by a tray program that is gone
        return TTrayCommandResult::NoTray;
    default:
        return TTrayCommandResult::Failed;
    }
}

// Reads the answer line within the deadline.
bool AnswerArrived(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    QByteArray received;
    while (!received.contains('\n')) {
        // Waits only when nothing is buffered. remainingTime shrinks on each pass, so the whole
        // answer must arrive within the caller's deadline.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        received += socket.readAll();
        // More than 256 bytes read is not an answer, so reading stops instead of going on forever.
        if (received.size() > 256)
            return false;
    }
    // Only the first line counts, and surrounding whitespace is ignored, so "ok\r\n" also passes.
    return received.left(received.indexOf('\n')).trimmed() == TRAY_COMMAND_HANDLED;
}

} // namespace

TTrayCommandResult Send_Tray_Command(const QString& serverName, const char* command, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return ConnectFailure(socket.error());

    socket.write(QByteArray(command) + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return TTrayCommandResult::Failed;
    const bool handled = AnswerArrived(socket, deadline);
    socket.disconnectFromServer();
    return handled ? TTrayCommandResult::Handled : TTrayCommandResult::Failed;
}

bool Write_Monitorlist_Changed_Flag(const QString& flagPath)
{
    if (flagPath.isEmpty())
        return false;
    QFile flag(flagPath);
    // Opening with Truncate creates the file or empties an existing one; its existence alone is
    // the signal.
    return flag.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

TTrayCommandResult Notify_Tray_Monitorlist_Changed(const QString& serverName, const QString& flagPath,
                                                   int timeoutMs)
{
    const TTrayCommandResult result = Send_Tray_Command(serverName, UM_MONITORLIST_CHANGED, timeoutMs);
    if (result == TTrayCommandResult::AccessDenied)
        Write_Monitorlist_Changed_Flag(flagPath);
    return result;
}

TTrayCommandResult Notify_Tray_Monitorlist_Changed()
{
    return Notify_Tray_Monitorlist_Changed(Tray_Server_Name(), Monitorlist_Changed_Flag_Path());
}
