#pragma once
// The tray program's side of the channel (tray_channel.h): a local server
// that takes one short command per connection, has it handled and answers
// "ok". Only the user's own programs can reach it: the socket lives in the
// user's private runtime folder and is readable and writable by the user only.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class TTrayServer : public QObject {
    Q_OBJECT
public:
    explicit TTrayServer(QObject *parent = nullptr);

    // Listens under `name`, taking over a socket file a crashed instance left
    // (the caller holds the single-instance lock). False with ErrorString().
    bool Listen(const QString &name);
    QString ErrorString() const;

signals:
    // Emitted after the answer went out, so the sender is not left waiting.
    void CloseRequested();
    // Handled before the answer: the sender knows the list was reloaded.
    void MonitorListChanged();

private:
    void serve(QLocalSocket *socket);

    QLocalServer *FServer;
};
