/*
 * Runs a plain HTTP/1.1 server on the loopback address that records each request and answers it
 * from per-path tables. OnNewConnection wires each accepted socket to OnReadyRead, which keeps the
 * bytes received so far per socket in FPending, cuts out every complete request, appends it to
 * FRequests and hands it to Answer. Answer looks up the path without its query in FReplies,
 * FCutShort and FHeldOpen, so the Serve methods must fill these tables before the request arrives.
 * A held reply is recorded but never answered.
 */
#include "tests/support/local_http_server.h"

#include <QTcpSocket>

TLocalHttpServer::TLocalHttpServer()
{
    // No port is given, so the system picks a free one; Url reads it back through serverPort.
    FServer.listen(QHostAddress::LocalHost);
    connect(&FServer, &QTcpServer::newConnection, this, &TLocalHttpServer::OnNewConnection);
}

TLocalHttpServer::~TLocalHttpServer()
{
    FServer.close();
}

QString TLocalHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort()) + path;
}

const TRecordedRequest *TLocalHttpServer::LastRequestFor(const QByteArray &path) const
{
    // Walks backwards so the newest matching request wins, and cuts the target at the first '?'
    // first, so "/a?x=1" matches "/a".
    for (qsizetype i = FRequests.size() - 1; i >= 0; --i)
        if (FRequests[i].Target.split('?').first() == path)
            return &FRequests[i];
    return nullptr;
}

void TLocalHttpServer::OnNewConnection()
{
    while (QTcpSocket *socket = FServer.nextPendingConnection()) {
        // Parenting to the server ties each socket's lifetime to it, so sockets still open when
        // the server goes are deleted with it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Drops the buffer entry so FPending keeps no key for a socket that is about to be
            // deleted.
            FPending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TLocalHttpServer::OnReadyRead(QTcpSocket *socket)
{
    // operator[] creates an empty buffer the first time a socket sends data.
    QByteArray &data = FPending[socket];
    data += socket->readAll();
    if (data.startsWith('\x16')) { // a TLS handshake: this server speaks plain HTTP only
        socket->abort();
        return;
    }
    // Loops so that several pipelined requests in one read are each answered; it returns while a
    // head or a body is incomplete and leaves those bytes for the next read.
    for (;;) {
        const qsizetype headerEnd = data.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = data.left(headerEnd).split('\n');
        TRecordedRequest request;
        // A request line with fewer than two words leaves Method and Target empty, but the request
        // is still recorded and answered.
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() >= 2) {
            request.Method = requestLine[0];
            request.Target = requestLine[1];
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // colon > 0 skips lines without a header name; a repeated header keeps its last value
            // because insert replaces.
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Without Content-Length the body is empty. Example: a head ending at offset 100 with
        // length 20 needs 100 + 4 + 20 = 124 bytes before the request counts as complete.
        const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
        if (data.size() < headerEnd + 4 + length)
            return; // the body is still on its way
        request.Body = data.mid(headerEnd + 4, length);
        data.remove(0, headerEnd + 4 + length);
        FRequests.append(request);
        Answer(socket, request);
    }
}

void TLocalHttpServer::Answer(QTcpSocket *socket, const TRecordedRequest &request)
{
    const QByteArray path = request.Target.split('?').first();
    const auto found = FReplies.constFind(path);
    const TCannedReply reply = found != FReplies.cend() ? *found : TCannedReply{404, "text/html", "<html><body>Not found</body></html>", {}, false};
    // The held request is already in FRequests, so a test can see that it arrived even though no
    // reply is sent.
    if (reply.Hold)
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Canned\r\n";
    answer += "Content-Type: " + reply.ContentType + "\r\n";
    const auto cut = FCutShort.constFind(path);
    // A cut-short path announces its stored length but sends the shorter body, so the client keeps
    // waiting for bytes that never come.
    const int announced = cut != FCutShort.cend() ? *cut : int(reply.Body.size());
    answer += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    answer += reply.ExtraHeaders;
    answer += "Connection: keep-alive\r\n\r\n";
    answer += reply.Body;
    socket->write(answer);
    // Only cut-short replies that are not held open close the connection; every other reply leaves
    // it open for the next request.
    if (cut != FCutShort.cend() && !FHeldOpen.contains(path))
        socket->disconnectFromHost();
}
