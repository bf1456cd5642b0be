#pragma once
// The notification center of the main window: it fetches the maker's
// notification document when the window has started and shows the first
// notification that applies, as a toast or as a web dialog, at launch, at
// timed moments and when the window closes. Every failure is silent.
//
// The main window keeps one and calls ShowNotification("exit") while it
// closes; the window waits for the "exit" notification.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "engine/notify/notification_model.h"

class QWidget;

struct TNotificationCenterOptions {
    TNotificationModelOptions Model;
    // A toast without buttons goes away after this long.
    int ToastTimeoutMs = 20000;
};

class TNotificationCenter : public QObject {
    Q_OBJECT
public:
    // Starts the download at once. `serviceAddress` is the service's base
    // address (ending in "/notify/"); empty: the center never does anything.
    // Addresses the user chooses open through options.Model.OpenAddress
    // (the desktop's browser when it is not set).
    TNotificationCenter(QWidget *mainForm, const QString &appTitle, const QString &serviceAddress,
                        const QString &language, TNotificationCenterOptions options = {});
    // Gives up the download, frees the timers and closes an open notification
    // without deciding anything.
    ~TNotificationCenter() override;

    // Shows the first notification for `moment` ("launch", "exit" or a
    // timer's number) that is not dismissed, unless a notification is open
    // already or there is no document. "exit" waits until it is closed.
    void ShowNotification(const QString &moment);

    // Applies the user's decision about the notification `id` and closes its window.
    void ProcessAction(QWidget *window, const QString &id, int laterDays, const QString &action);

    bool NotificationVisible() const { return FNotificationVisible; }
    // The open notification window, if any.
    QWidget *VisibleNotification() const { return FWindow; }
    // Null when there is no service address.
    TNotificationModel *Model() const { return FModel.get(); }

signals:
    // A notification window has been shown.
    void NotificationShown(QWidget *window);

private:
    void showNotification(const QString &moment);
    QWidget *createWindow(const TNotification &notification);

    QPointer<QWidget> FMainForm;
    QString FAppTitle;
    TNotificationCenterOptions FOptions;
    std::unique_ptr<TNotificationModel> FModel;
    QPointer<QWidget> FWindow;
    bool FNotificationVisible = false;
    QSet<QString> FShownMoments;
};
