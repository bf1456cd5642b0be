#pragma once
// The notification center's model (QtCore and the HTTP request profiles, no
// windows): it fetches the notification document on a worker thread, keeps
// it, runs the timers, picks the notification for a moment and applies the
// user's decisions to the dismissal store.
//
// Nothing here ever reports a failure: without a document nothing is shown.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "base/settings/date_time.h"
#include "engine/notify/notification_document.h"
#include "platform/http/http_get.h"

class TNotificationDownload;

// The notification request profile with a tighter size cap (a document is a
// few kilobytes), the extra trusted certificates and the proxy the settings name.
THttpRequestOptions Notification_Http_Options();

struct TNotificationModelOptions {
    THttpRequestOptions Http = Notification_Http_Options();
    // The download is given up after this long, however slowly bytes trickle in.
    int DownloadDeadlineMs = 60000;
    // A timer for n fires n of these after the document arrived.
    int TimerUnitMs = 60000;
    // The current moment (days since 30 December 1899, local time).
    std::function<TDateTime()> Clock = Now_DateTime;
    // Opens an http(s) address in the user's browser.
    std::function<void(const QString &)> OpenAddress;
    // Brings the main window back to its normal size and shows it.
    std::function<void()> ActivateMainWindow;
};

class TNotificationModel : public QObject {
    Q_OBJECT
public:
    // `requestAddress` as NotificationRequestAddress makes it; empty: the
    // model never fetches anything. Timers are created as children of
    // `timerOwner` (the main window; the model itself when null).
    TNotificationModel(const QString &requestAddress, TNotificationModelOptions options, QObject *timerOwner,
                       QObject *parent = nullptr);
    // Gives up a download still running and frees the timers.
    ~TNotificationModel() override;

    // Starts the download (once).
    void Start();
    bool Downloading() const { return FDownload != nullptr; }
    bool HasDocument() const { return FDocument.has_value(); }
    QList<TNotification> Notifications() const { return FDocument.value_or(QList<TNotification>()); }

    // The first notification for `moment` that is not dismissed; empty when
    // there is none or no document.
    std::optional<TNotification> Pick(const QString &moment) const;

    bool IsNotificationRead(const QString &id) const;
    void MarkNotificationAsRead(const QString &id, int days);

    // Applies a decision: empty or "close" hides the notification for good;
    // "later" for `laterDays`; "activate" for `laterDays` and brings the main
    // window back; an http(s) address is opened in the browser and hides it
    // for good; anything else ("timeout") leaves the store alone.
    void ProcessAction(const QString &id, int laterDays, const QString &action);

    // The timers created for the document (for tests to look at).
    QList<QTimer *> Timers() const;

    // The name of the timer for n.
    static QString TimerName(int number);

signals:
    // A moment has come: "launch" once the document arrived, a timer's
    // number when its timer fires.
    void ShowRequested(const QString &moment);

private:
    void downloadEnded(TNotificationDownload *download);
    void abandonDownload();
    void createTimers();

    QString FRequestAddress;
    TNotificationModelOptions FOptions;
    QPointer<QObject> FTimerOwner;
    std::optional<QList<TNotification>> FDocument;
    QList<QPointer<QTimer>> FTimers;
    TNotificationDownload *FDownload = nullptr;          // the one whose document counts
    QList<QPointer<TNotificationDownload>> FAllDownloads; // with those given up, until they end
    QTimer FDeadline;
    bool FStarted = false;
};
