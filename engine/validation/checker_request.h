#pragma once
// One check by the local checker: a page's bytes posted to 127.0.0.1 on the
// checker's port, its answer page read back. Event-driven on the calling
// thread, never through a proxy, its answer capped in size.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include "engine/validation/loopback_http.h"

class TCheckerRequest : public QObject {
    Q_OBJECT
public:
    explicit TCheckerRequest(QObject *parent = nullptr);

    void Start(int port, const QByteArray &body, const QByteArray &contentType);
    // The checker's answer (status 0 when none came) and, without one, why.
    const TLoopbackAnswer &Answer() const { return FAnswer; }
    const QString &Error() const { return FError; }

signals:
    // Once, from the event loop.
    void Finished();

private:
    void Finish(const QString &error);

    QTcpSocket FSocket;
    QByteArray FRequest;
    QByteArray FReply;
    TLoopbackAnswer FAnswer;
    QString FError;
    bool FFinished = false;
};
