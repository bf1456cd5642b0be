/*
 * Ties the notification model to the windows that show its notifications. The constructor
 * completes the model's callbacks, builds the request address and starts the model, whose
 * ShowRequested signal drives ShowNotification. showNotification picks the notification for a
 * moment, creates a toast or a web dialog, and records it in FWindow, FNotificationVisible and
 * FShownMoments. ProcessAction and each window's destroyed handler clear that record so a later
 * moment can show another window; the "exit" moment blocks until its window is gone.
 */
#include "ui/notify/notification_center.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QUrl>
#include <QWidget>

#include "engine/notify/notification_request.h"
#include "ui/notify/notification_simple.h"
#include "ui/notify/notification_web.h"

TNotificationCenter::TNotificationCenter(QWidget *mainForm, const QString &appTitle, const QString &serviceAddress,
                                         const QString &language, TNotificationCenterOptions options)
    : FMainForm(mainForm), FAppTitle(appTitle), FOptions(std::move(options))
{
    // Without an address no model is created, so showNotification always returns early and Model()
    // stays null.
    if (serviceAddress.isEmpty())
        return;
    TNotificationModelOptions &model = FOptions.Model;
    // A caller's own opener is kept; the desktop opener fills in only when none was given.
    if (!model.OpenAddress)
        model.OpenAddress = [](const QString &address) { QDesktopServices::openUrl(QUrl(address)); };
    model.ActivateMainWindow = [this] {
        if (!FMainForm)
            return;
        FMainForm->showNormal();
        FMainForm->raise();
        FMainForm->activateWindow();
    };
    // The callbacks are set in FOptions.Model before the model is built from those options.
    const QString address =
        NotificationRequestAddress(serviceAddress, Program_Build_Number(), language, Operating_System_Version());
    FModel = std::make_unique<TNotificationModel>(address, FOptions.Model, mainForm);
    // Connected before Start so no show request the model emits is missed.
    connect(FModel.get(), &TNotificationModel::ShowRequested, this, &TNotificationCenter::ShowNotification);
    FModel->Start();
}

TNotificationCenter::~TNotificationCenter()
{
    if (auto *toast = qobject_cast<TfmNotificationSimple *>(FWindow.data()))
        toast->Discard();
    else if (auto *dialog = qobject_cast<TfmNotificationWeb *>(FWindow.data()))
        dialog->Discard();
    delete FWindow.data();
    FModel.reset();
}

QWidget *TNotificationCenter::createWindow(const TNotification &notification)
{
    const QString id = notification.Id;
    if (notification.IsWeb()) {
        // A web notification whose address fails the check yields no window, and its moment is not
        // marked as shown.
        if (!IsNotificationWebAddress(notification.Url))
            return nullptr;
        auto *dialog = new TfmNotificationWeb(notification, FOptions.Model.OpenAddress, FMainForm);
        // The id is copied into the handler because the notification is a temporary of the caller.
        connect(dialog, &TfmNotificationWeb::ActionChosen, this, [this, dialog, id](const QString &action, int days) {
            ProcessAction(dialog, id, days, action);
        });
        return dialog;
    }
    auto *toast = new TfmNotificationSimple(FAppTitle, notification, FOptions.Model.OpenAddress, FOptions.ToastTimeoutMs);
    connect(toast, &TfmNotificationSimple::ActionChosen, this, [this, toast, id](const QString &action, int days) {
        ProcessAction(toast, id, days, action);
    });
    return toast;
}

void TNotificationCenter::ShowNotification(const QString &moment)
{
    // Nothing about notifications ever reaches the user as an error.
    try {
        showNotification(moment);
    } catch (...) {
    }
}

void TNotificationCenter::showNotification(const QString &moment)
{
    if (FNotificationVisible || !FModel || !FModel->HasDocument() || FShownMoments.contains(moment))
        return;
    const std::optional<TNotification> notification = FModel->Pick(moment);
    if (!notification)
        return;
    QWidget *window = createWindow(*notification);
    if (!window)
        return;
    // A moment is marked only once a window exists, and a marked moment is never shown again by
    // this center.
    FShownMoments.insert(moment);
    FWindow = window;
    FNotificationVisible = true;
    // However the window goes, another may be shown afterwards.
    connect(window, &QObject::destroyed, this, [this, window] {
        // A late destroyed signal from an older window does not clear the record of a newer one.
        if (FWindow == window || !FWindow) {
            FWindow = nullptr;
            FNotificationVisible = false;
        }
    });
    const bool modal = moment == QLatin1String(NOTIFY_EXIT);
    QPointer<QWidget> guard(window);
    if (auto *dialog = qobject_cast<TfmNotificationWeb *>(window)) {
        if (modal) {
            // Queued because exec blocks; the signal then fires from inside the dialog's own loop,
            // and the guard skips it if the dialog is already gone.
            QMetaObject::invokeMethod(this, [this, guard] { if (guard) emit NotificationShown(guard); },
                                      Qt::QueuedConnection);
            dialog->exec(); // the closing program waits
            return;
        }
        dialog->show();
        emit NotificationShown(window);
        return;
    }
    // createWindow makes only these two kinds, so a window that is not a web dialog is a toast.
    auto *toast = static_cast<TfmNotificationSimple *>(window);
    if (!modal) {
        toast->show();
        emit NotificationShown(window);
        return;
    }
    toast->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(toast, &TfmNotificationSimple::Closed, &loop, &QEventLoop::quit);
    connect(toast, &QObject::destroyed, &loop, &QEventLoop::quit);
    toast->show();
    emit NotificationShown(window);
    // The loop starts only if the toast survived the NotificationShown handlers and is still
    // visible; otherwise no Closed or destroyed signal would come to end it.
    if (guard && toast->isVisible())
        loop.exec(QEventLoop::DialogExec);
}

void TNotificationCenter::ProcessAction(QWidget *window, const QString &id, int laterDays, const QString &action)
{
    // The decision goes to the model before the window closes; the record is cleared only for the
    // current window or when no window is given.
    if (FModel)
        FModel->ProcessAction(id, laterDays, action);
    if (window)
        window->close();
    if (!window || window == FWindow) {
        FWindow = nullptr;
        FNotificationVisible = false;
    }
}
