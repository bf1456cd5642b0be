#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the browser tests: answers each
// path from a table, records every request it got, and can hold a request
// open without answering.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

struct TRecordedRequest {
    QByteArray Method;
    QByteArray Target; // path and query exactly as sent
    QMap<QByteArray, QByteArray> Headers; // names in lower case
    QByteArray Body;
};

struct TCannedReply {
    int Status = 200;
    QByteArray ContentType = "text/html; charset=utf-8";
    QByteArray Body;
    QByteArray ExtraHeaders; // whole lines, each ending in CR LF
    bool Hold = false;       // never answer
};

class TLocalHttpServer : public QObject {
    Q_OBJECT
public:
    TLocalHttpServer();
    ~TLocalHttpServer() override;

    // "http://127.0.0.1:<port>" + path.
    QString Url(const QString &path) const;
    // Replies for a path (without query); unknown paths get 404.
    void Serve(const QByteArray &path, const TCannedReply &reply) { FReplies.insert(path, reply); }
    // Announces `announcedLength` bytes, sends `html` (fewer) and closes the connection.
    void ServeCutShort(const QByteArray &path, const QByteArray &html, int announcedLength)
    {
        FCutShort.insert(path, announcedLength);
        Serve(path, html);
    }
    // Announces `announcedLength` bytes, sends `html` (fewer) and keeps the
    // connection open: the page never finishes loading.
    void ServeHeldOpen(const QByteArray &path, const QByteArray &html, int announcedLength)
    {
        FHeldOpen.insert(path);
        ServeCutShort(path, html, announcedLength);
    }
    void Serve(const QByteArray &path, const QByteArray &html) { FReplies.insert(path, TCannedReply{200, "text/html; charset=utf-8", html, {}, false}); }

    const QList<TRecordedRequest> &Requests() const { return FRequests; }
    const TRecordedRequest *LastRequestFor(const QByteArray &path) const;

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket *socket);
    void Answer(QTcpSocket *socket, const TRecordedRequest &request);

    QTcpServer FServer;
    QHash<QByteArray, TCannedReply> FReplies;
    QHash<QByteArray, int> FCutShort; // path: the length announced
    QSet<QByteArray> FHeldOpen;       // cut short, with the connection left open
    QList<TRecordedRequest> FRequests;
    QHash<QTcpSocket *, QByteArray> FPending; // bytes received so far per connection
};
