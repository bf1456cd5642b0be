/*
 * Accepts one command per connection. Each socket gets a drop timer and a readyRead handler that
 * waits for a full line, matches it against the known commands and answers "ok". Anything else
 * aborts the connection. Sockets delete themselves once disconnected.
 */
#include "platform/tray_channel/tray_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/tray_channel/tray_channel.h"

namespace {

// A command is one short line; anything longer is not ours.
constexpr qint64 kLongestCommand = 64;
constexpr int kCommandWaitMs = 5000;

} // namespace

TTrayServer::TTrayServer(QObject *parent)
    : QObject(parent),
      FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection, since one newConnection signal may stand for several.
        while (QLocalSocket *socket = FServer->nextPendingConnection())
            serve(socket);
    });
}

bool TTrayServer::Listen(const QString &name)
{
    if (FServer->listen(name))
        return true;
    QLocalServer::removeServer(name);
    return FServer->listen(name);
}

QString TTrayServer::ErrorString() const
{
    return FServer->errorString();
}

void TTrayServer::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that says nothing is dropped.
    QTimer::singleShot(kCommandWaitMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // With no full line yet, waits for more bytes, unless more than kLongestCommand bytes have
        // piled up without a newline.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestCommand)
                socket->abort();
            return;
        }
        const QByteArray command = socket->readLine(kLongestCommand + 1).trimmed();
        const QByteArray answer = QByteArray(TRAY_COMMAND_HANDLED) + '\n';
        if (command == UM_MONITORLIST_CHANGED) {
            emit MonitorListChanged();
            socket->write(answer);
            socket->flush();
        } else if (command == UM_CLOSE) {
            socket->write(answer);
            socket->flush();
            // Waits up to a second so the answer has left before CloseRequested is handled.
            socket->waitForBytesWritten(1000);
            emit CloseRequested();
        } else {
            socket->abort();
        }
    });
}
