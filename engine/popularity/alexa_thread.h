#pragma once
// The popularity worker: one lookup per page address, on its own thread.
// The owner creates it, connects to QThread::finished (delivered queued on
// the owner's thread), starts it, copies ResXMLs in the handler and then
// releases it (deleteLater, or wait() and delete).
#include <QStringList>
#include <QThread>

#include "platform/http/http_get.h"
#include "engine/popularity/popularity_request.h"

class TAlexaThread : public QThread {
    Q_OBJECT
public:
    // Copies the addresses and settings; `http` defaults to the popularity profile.
    TAlexaThread(const QStringList &urls, const TPopularitySettings &settings,
                 const THttpRequestOptions &http = HttpProfileOptions(THttpProfile::Popularity),
                 QObject *parent = nullptr);

    // One reply text per address, same order; empty when there is none.
    // Read only after the thread has finished.
    QStringList ResXMLs;

    // The reply for one address: empty without a request for a local file or
    // when no service host is set; empty on any failure.
    QString GetAlexaXML(const QString &url) const;

protected:
    void run() override;

private:
    const QStringList FURLs;
    const TPopularitySettings FSettings;
    const THttpRequestOptions FHttp;
};
