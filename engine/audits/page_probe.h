#pragma once
// Fetches, beside the browser's own load of a page, what the technical checks
// need from the network: the main document's HTTP answer (redirects
// followed, reading stopped after the headers) and then the robots.txt of the
// site the page ended up on (size and time bounded). Finished() follows once
// both are in, or at once for a page that is no http(s) address.
#include "engine/audits/audit_input.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class TPageProbe : public QObject {
    Q_OBJECT
public:
    explicit TPageProbe(QObject *parent = nullptr);
    ~TPageProbe() override;

    // Each of the two requests gets at most `limitMs` in all.
    void Start(const QString &address, int limitMs = 15000);
    bool IsFinished() const { return FFinished; }
    const TPageHttpAnswer &Answer() const { return FAnswer; }
    const TRobotsTxtAnswer &Robots() const { return FRobots; }

signals:
    void Finished();

private:
    QNetworkReply *Get(const QUrl &url);
    void OnPageHeaders();
    void OnPageDone();
    void StartRobots(const QUrl &site);
    void StartRobotsAt(const QUrl &address);
    void OnRobotsGivenUp(const QString &why);
    static QUrl RedirectTarget(QNetworkReply *reply);
    void OnRobotsData();
    void OnRobotsDone();
    void OnLimit();
    void Finish();

    std::unique_ptr<QNetworkAccessManager> FManager;
    QPointer<QNetworkReply> FPageReply;
    QPointer<QNetworkReply> FRobotsReply;
    QTimer FLimit;
    int FLimitMs = 15000;
    QString FAddress;
    TPageHttpAnswer FAnswer;
    TRobotsTxtAnswer FRobots;
    bool FFinished = false;
    int FHops = 0; // redirects followed by the current request
};
