/*
 * Serves canned replies over plain TCP or TLS on the loopback address. incomingConnection wraps
 * each accepted descriptor in a socket and buffers its bytes until a blank line ends the head. It
 * then records the request and asks the handler for a reply, which serve writes out: status line,
 * headers and either the body or a stream of filler bytes. Every served reply closes the
 * connection, and the buffer is cleared after each head. WaitUntil runs the event loop so that the
 * server keeps serving while a test waits.
 */
#include "tests/support/stand_in_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

namespace {

QByteArray readDataFile(const char *name)
{
    // A file that cannot be opened gives empty bytes, and from them no certificate or key.
    QFile file(QStringLiteral(PW_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // Any status not listed above goes out with the reason phrase "Status".
    default: return "Status";
    }
}

} // namespace

TStandInServer::TStandInServer(TStandInHandler handler, bool tls) : FHandler(std::move(handler)), FTls(tls) {}

bool TStandInServer::start()
{
    // Port 0 lets the system choose a free port; Authority reports it.
    return listen(QHostAddress::LocalHost, 0);
}

QString TStandInServer::Authority() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

QStringList TStandInServer::Targets() const
{
    QStringList targets;
    for (const TRecordedRequest &request : FRequests)
        targets.append(QString::fromLatin1(request.Target));
    return targets;
}

QList<QSslCertificate> TStandInServer::TestCertificates()
{
    return QSslCertificate::fromData(readDataFile("test-only-standin.crt"), QSsl::Pem);
}

void TStandInServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = nullptr;
    if (FTls) {
        auto *tlsSocket = new QSslSocket(this);
        tlsSocket->setSocketDescriptor(socketDescriptor);
        // value(0) yields a null certificate when the list is empty, rather than indexing out of
        // range.
        tlsSocket->setLocalCertificate(TestCertificates().value(0));
        tlsSocket->setPrivateKey(QSslKey(readDataFile("test-only-standin.key"), QSsl::Ec));
        // VerifyNone: the server asks the client for no certificate.
        tlsSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
        tlsSocket->startServerEncryption();
        socket = tlsSocket;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(socketDescriptor);
    }
    // Each socket deletes itself on disconnect; the readyRead connection below goes away with it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // One buffer per connection, shared with the lambda so it lives as long as that connection's
    // handler.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // Only the head up to the blank line is recorded; any request body is not parsed.
        if (end < 0)
            return;
        TRecordedRequest request;
        request.Head = buffer->left(end + 4);
        // Example: "GET /search?q=a HTTP/1.1" splits into three words and Target becomes
        // "/search?q=a"; value(1) gives empty bytes for a line with a single word.
        const QList<QByteArray> requestLine = request.Head.left(request.Head.indexOf("\r\n")).split(' ');
        request.Target = requestLine.value(1);
        buffer->clear();
        FRequests.append(request);
        const TCannedReply reply = FHandler(request);
        // A silent reply is still recorded, and the connection stays open until the client closes
        // it.
        if (reply.Silent)
            return;
        if (reply.DelayMs > 0) {
            // The QPointer turns null if the socket is deleted before the delay ends, for instance
            // after the client disconnects, and the late answer is then skipped.
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(reply.DelayMs, this, [this, guarded, reply] {
                if (guarded)
                    serve(guarded, reply);
            });
        } else {
            serve(socket, reply);
        }
    });
}

void TStandInServer::serve(QTcpSocket *socket, const TCannedReply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + reasonFor(reply.Status) + "\r\n";
    for (const auto &header : reply.Headers)
        head += header.first + ": " + header.second + "\r\n";
    // Content-Length goes out for a plain body, and for a stream only when StreamWithLength is
    // set; otherwise the end of the body is marked only by the close.
    if (reply.StreamBytes == 0 || reply.StreamWithLength)
        head += "Content-Length: "
                + QByteArray::number(reply.StreamBytes ? reply.StreamBytes : qint64(reply.Body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (reply.StreamBytes == 0) {
        socket->write(reply.Body);
        socket->disconnectFromHost();
        return;
    }
    // An endless-looking body, written in chunks as the client takes them.
    auto left = std::make_shared<qint64>(reply.StreamBytes);
    // Keeps under about 1 MiB queued: each call tops the queue up in pieces of at most 256 KiB
    // until StreamBytes are sent or the socket leaves the connected state. Setting left to -1
    // after closing keeps later bytesWritten calls from closing again.
    auto refill = [socket, left] {
        static const QByteArray chunk(256 * 1024, 'x');
        while (*left > 0 && socket->bytesToWrite() < 1024 * 1024 && socket->state() == QAbstractSocket::ConnectedState) {
            const qint64 n = qMin<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), n);
            *left -= n;
        }
        if (*left == 0) {
            *left = -1;
            socket->disconnectFromHost();
        }
    };
    // The socket is the context object, so this connection ends when the socket is deleted.
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // done is checked before the deadline, so a condition that holds at expiry still counts. Each
    // round runs events for at most 20 ms, then sleeps 1 ms, so the wait can overrun the timeout
    // by about that much.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}
