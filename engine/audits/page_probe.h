#pragma once
// Fetches, beside the browser's own load of a page, what the technical checks
// need from the network: the main document's HTTP answer (redirects
// followed, reading stopped after the headers) and then the robots.txt of the
// site the page ended up on (size and time bounded). Finished() follows once
// both are in, or at once for a page that is no http(s) address. The requests
// go as the browser's would: with its user agent, through its proxy.
#include "engine/audits/audit_input.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QUrl;
class THttpFetch;

class TPageProbe : public QObject {
    Q_OBJECT
public:
    // `proxySetting`: the stored setting "proxy" as it reads.
    explicit TPageProbe(const QString &proxySetting = QString(), QObject *parent = nullptr);
    ~TPageProbe() override;

    // Both requests together get at most `limitMs`.
    void Start(const QString &address, int limitMs = 15000);
    bool IsFinished() const { return FFinished; }
    const TPageHttpAnswer &Answer() const { return FAnswer; }
    const TRobotsTxtAnswer &Robots() const { return FRobots; }

signals:
    void Finished();

private:
    void OnPageDone();
    void StartRobots(const QUrl &site);
    void OnRobotsDone();
    void OnLimit();
    void Finish();

    const QString FProxySetting;
    std::unique_ptr<THttpFetch> FPage;
    std::unique_ptr<THttpFetch> FRobotsTxt;
    QTimer FLimit;
    int FLimitMs = 15000;
    QString FAddress;
    TPageHttpAnswer FAnswer;
    TRobotsTxtAnswer FRobots;
    bool FFinished = false;
};
