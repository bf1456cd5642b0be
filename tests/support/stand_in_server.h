#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that answers like a search engine or
// the popularity service: canned replies, slow or silent answers, endless
// bodies, and an optional TLS listener with the test-only certificate.
// It lives on the test's main thread; HttpGet's local event loop and the
// tests' waits keep it serving.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <functional>

struct TRecordedRequest {
    QByteArray Target;  // the request target exactly as sent ("/search?q=a%20b")
    QByteArray Head;    // request line and headers, as sent
};

struct TCannedReply {
    int Status = 200;
    QList<QPair<QByteArray, QByteArray>> Headers = {{"Content-Type", "text/html; charset=utf-8"}};
    QByteArray Body;
    int DelayMs = 0;         // answer this late
    bool Silent = false;     // never answer
    qint64 StreamBytes = 0;  // send this many filler bytes instead of Body
    bool StreamWithLength = false;  // announce StreamBytes in Content-Length
};

using TStandInHandler = std::function<TCannedReply(const TRecordedRequest &)>;

class TStandInServer : public QTcpServer {
    Q_OBJECT
public:
    explicit TStandInServer(TStandInHandler handler, bool tls = false);
    // Listens on 127.0.0.1 at a free port; false when that fails.
    bool start();
    // "127.0.0.1:PORT"
    QString Authority() const;
    const QList<TRecordedRequest> &Requests() const { return FRequests; }
    QStringList Targets() const;

    // The test-only certificate (also the trusted root the clients get).
    static QList<QSslCertificate> TestCertificates();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void serve(QTcpSocket *socket, const TCannedReply &reply);

    TStandInHandler FHandler;
    bool FTls;
    QList<TRecordedRequest> FRequests;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; true when done.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);
