/*
 * Performs one HTTP/1.0 POST to the local checker over a raw TCP socket on 127.0.0.1. Start builds
 * the whole request and connects; the connected handler writes it and readyRead accumulates the
 * reply. A disconnect or an error then calls Finish, which parses the reply and emits Finished
 * through the event loop.
 */
#include "engine/validation/checker_request.h"

#include <QHostAddress>
#include <QNetworkProxy>

namespace {

// An answer page lists every message; a page at the size limit full of
// errors still fits.
constexpr qint64 kMaxAnswerBytes = 64 << 20;

} // namespace

TCheckerRequest::TCheckerRequest(QObject *parent)
    : QObject(parent)
{
    FSocket.setProxy(QNetworkProxy::NoProxy);
    connect(&FSocket, &QTcpSocket::connected, this, [this] { FSocket.write(FRequest); });
    connect(&FSocket, &QTcpSocket::readyRead, this, [this] {
        FReply += FSocket.readAll();
        // Checked on every read, so an answer that keeps coming stops past the cap; Finish aborts
        // the socket.
        if (FReply.size() > kMaxAnswerBytes)
            Finish(QStringLiteral("its answer was larger than %1 MB").arg(kMaxAnswerBytes >> 20));
    });
    connect(&FSocket, &QTcpSocket::disconnected, this, [this] {
        FReply += FSocket.readAll();
        Finish(QString());
    });
    connect(&FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // With "Connection: close" the checker ends its answer by closing, so that close is left
        // to the disconnected handler, which parses the reply.
        if (error != QAbstractSocket::RemoteHostClosedError)
            Finish(FSocket.errorString());
    });
}

void TCheckerRequest::Start(int port, const QByteArray &body, const QByteArray &contentType)
{
    // The checker refuses requests without a User-Agent.
    FRequest = "POST / HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nUser-Agent: Pagewright\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    FSocket.connectToHost(QHostAddress::LocalHost, quint16(port));
}

void TCheckerRequest::Finish(const QString &error)
{
    // Several handlers can reach this point, for example an oversized read followed by
    // disconnection; the flag keeps the first result and a single Finished.
    if (FFinished)
        return;
    FFinished = true;
    FSocket.abort();
    if (error.isEmpty()) {
        FAnswer = ParseLoopbackAnswer(FReply, kMaxAnswerBytes);
        if (FAnswer.Status != 200)
            FError = FAnswer.Status ? QStringLiteral("it answered with HTTP status %1").arg(FAnswer.Status)
                                    : QStringLiteral("it gave no answer");
    } else {
        FError = error;
    }
    FReply.clear();
    QMetaObject::invokeMethod(this, [this] { emit Finished(); }, Qt::QueuedConnection);
}
