#include "engine/validation/loopback_http.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The read loop stops once the reply exceeds this, so it can overshoot by one read; the body is
// cut again when it is parsed.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

} // namespace

TLoopbackAnswer LoopbackGet(int port, const QByteArray &path, int limitMs)
{
    TLoopbackAnswer answer;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    // One deadline covers both steps: if connecting takes 300 of 1000 ms, reading gets the
    // remaining 700.
    const QDeadlineTimer deadline(limitMs);
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return answer;
    // The checker refuses requests without a User-Agent.
    socket.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                 + "\r\nUser-Agent: Pagewright\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (reply.size() <= kMaxAnswerBytes && !deadline.hasExpired()) {
        // Clamped to at least 1 ms, so a deadline that runs out between the loop check and this
        // call still gets a brief wait instead of 0.
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break; // closed (the whole answer is in) or out of time
        reply += socket.readAll();
    }
    reply += socket.readAll();
    return ParseLoopbackAnswer(reply);
}

TLoopbackAnswer ParseLoopbackAnswer(const QByteArray &reply, qint64 maxBodyBytes)
{
    TLoopbackAnswer answer;
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/") || headEnd < 0)
        return answer;
    const QList<QByteArray> statusLine = reply.left(reply.indexOf("\r\n")).split(' ');
    bool ok = false;
    const int status = statusLine.size() >= 2 ? statusLine[1].toInt(&ok) : 0;
    // A missing or out-of-range code reads as 0, e.g. "HTTP/1.1 abc" or "HTTP/1.1 1000".
    answer.Status = ok && status >= 100 && status <= 999 ? status : 0;
    answer.Body = reply.mid(headEnd + 4, maxBodyBytes);
    return answer;
}

int FreeLoopbackPort()
{
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

bool LoopbackPortAnswers(int port, int limitMs)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(limitMs);
}
