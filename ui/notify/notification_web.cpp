/*
 * Builds the web notification dialog and its page. TNotificationWebPage lets the main frame load
 * only addresses IsNotificationWebAddress accepts. It turns each new-window request into a
 * TNewWindowCatcher, whose first navigation goes to OpenElsewhere and from there to the browser
 * callback. TfmNotificationWeb puts the view above an optional bottom panel, sizes and centres
 * itself and loads the notification's address; its Close button and reject() end in decide(),
 * which emits ActionChosen once and then closes.
 */
#include "ui/notify/notification_web.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

#include "ui/scaling/display_scaling.h"
#include "ui/web_pages/new_window_catcher.h"
#include "engine/notify/notify_text_table.h"

namespace {

// Doubles "&" so the check box and button show it literally rather than as a shortcut marker.
QString captionText(const QString &text)
{
    QString caption = text;
    return caption.replace(u'&', QLatin1String("&&"));
}

} // namespace

TNotificationWebPage::TNotificationWebPage(QWebEngineProfile *profile, QObject *parent,
                                           std::function<void(const QString &)> openAddress)
    : QWebEnginePage(profile, parent), FOpenAddress(std::move(openAddress))
{
}

void TNotificationWebPage::OpenElsewhere(const QUrl &url)
{
    // Fully encoded, so the address check and the callback both see the same escaped form.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (FOpenAddress && IsNotificationWebAddress(address))
        FOpenAddress(address);
}

bool TNotificationWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // Web pages only: no local files, no other programs' schemes.
    if (IsNotificationWebAddress(url.toString(QUrl::FullyEncoded)))
        return true;
    // Everything else is refused; about:blank is allowed only in a subframe, never as the main
    // page.
    return !isMainFrame && url == QUrl(QStringLiteral("about:blank"));
}

QWebEnginePage *TNotificationWebPage::createWindow(WebWindowType)
{
    // The catcher is a child of this page. It reports the address to OpenElsewhere, where the same
    // address check applies, and then deletes itself.
    return new TNewWindowCatcher(profile(), this, [this](const QUrl &url) { OpenElsewhere(url); });
}

TfmNotificationWeb::TfmNotificationWeb(const TNotification &notification,
                                       std::function<void(const QString &)> openAddress, QWidget *parent)
    : QDialog(parent), FData(NotificationFormData(notification))
{
    setObjectName(QStringLiteral("fmNotificationWeb"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // An untitled notification falls back to the stock caption.
    setWindowTitle(notification.Title.isEmpty() ? NotifyText(TNotifyText::strNotifyCaption) : notification.Title);
    setAccessibleName(windowTitle());

    // A page of its own that keeps nothing after the dialog is gone.
    FProfile = new QWebEngineProfile(this);
    FPage = new TNotificationWebPage(FProfile, this, std::move(openAddress));
    // Windows open on a click only, in the user's browser.
    FPage->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    FBrowser = new QWebEngineView(this);
    FBrowser->setObjectName(QStringLiteral("wbNotification"));
    FBrowser->setAccessibleName(NotifyText(TNotifyText::strNotifyPage));
    FBrowser->setPage(FPage);
    // Qt scales for the device pixel ratio itself; the page follows a larger
    // font resolution like the rest of the windows.
    const qreal zoom = Display_Scale(QGuiApplication::primaryScreen()).LogicalDpi / DESIGN_DPI;
    FPage->setZoomFactor(zoom);
    // The zoom is applied again after every finished load, so each loaded page keeps it.
    connect(FPage, &QWebEnginePage::loadFinished, this, [this, zoom] { FPage->setZoomFactor(zoom); });

    FBottomPanel = new QWidget(this);
    FBottomPanel->setObjectName(QStringLiteral("pnlBottom"));
    auto *row = new QHBoxLayout(FBottomPanel);
    row->setContentsMargins(DefAdjust(10), DefAdjust(8), DefAdjust(10), DefAdjust(8));
    FCheckBox = new QCheckBox(NotifyText(TNotifyText::strNotifyDoNotShowAgain), FBottomPanel);
    FCheckBox->setObjectName(QStringLiteral("cbDoNotShow"));
    FCloseButton = new QPushButton(NotifyText(TNotifyText::strNotifyClose), FBottomPanel);
    FCloseButton->setObjectName(QStringLiteral("btnClose"));
    FCloseButton->setMinimumWidth(DefAdjust(75));
    row->addWidget(FCheckBox);
    row->addStretch(1);
    row->addWidget(FCloseButton);

    // The check box is shown only when the notification gives it a title.
    FCheckBox->setVisible(!notification.CloseCheckboxTitle.isEmpty());
    if (!notification.CloseCheckboxTitle.isEmpty())
        FCheckBox->setText(captionText(notification.CloseCheckboxTitle));
    FCheckBox->setChecked(notification.CloseCheckboxChecked);
    // The Close button appears only for a present cancel button; a non-empty caption replaces its
    // stock text.
    FCloseButton->setVisible(notification.CancelButton.Present);
    if (notification.CancelButton.Present && !notification.CancelButton.Caption.isEmpty())
        FCloseButton->setText(captionText(notification.CancelButton.Caption));
    // isHidden is used because the dialog is not shown yet; the panel is hidden when both of its
    // controls are.
    FBottomPanel->setVisible(!FCheckBox->isHidden() || !FCloseButton->isHidden());
    for (QAbstractButton *control : {static_cast<QAbstractButton *>(FCheckBox), static_cast<QAbstractButton *>(FCloseButton)})
        control->setAccessibleName(control->text().replace(QLatin1String("&&"), QLatin1String("&")));
    // Without auto-default, Enter in the dialog does not press Close.
    FCloseButton->setAutoDefault(false);
    connect(FCloseButton, &QPushButton::clicked, this,
            [this] { decide(FData.NegativeAction, FData.NegativeActionLaterDays); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FBrowser, 1);
    column->addWidget(FBottomPanel);

    // The notification's size or the design size, never larger than the screen.
    QSize size(DefAdjust(notification.Width > 0 ? notification.Width : kDesignWidth),
               DefAdjust(notification.Height > 0 ? notification.Height : kDesignHeight));
    // At 96 dpi a notification 300 wide becomes 470. At 120 dpi, 300 gives 375, and the minimum
    // DefAdjust(470) = 587.5 rounds to 588.
    size.setWidth(std::max(size.width(), DefAdjust(kMinimumWidth)));
    setMinimumWidth(DefAdjust(kMinimumWidth));
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Bounded to the available area before centring, so the dialog stays on screen.
        size = size.boundedTo(area.size());
        resize(size);
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(size);
    }

    // Any other address leaves the page empty.
    if (IsNotificationWebAddress(notification.Url))
        FPage->load(QUrl(notification.Url));
}

TfmNotificationWeb::~TfmNotificationWeb()
{
    // The page goes before its profile.
    delete FPage;
    // The profile is a child of the dialog and is deleted only after this body runs, so deleting
    // the page here keeps that order.
    FPage = nullptr;
}

void TfmNotificationWeb::decide(const QString &action, int laterDays)
{
    if (FDecided)
        return;
    FDecided = true;
    // Besides the chosen action, WebDialogDecision gets whether the check box is shown and whether
    // it is checked.
    const TNotificationDecision decision =
        WebDialogDecision(action, laterDays, !FCheckBox->isHidden(), FCheckBox->isChecked());
    emit ActionChosen(decision.Action, decision.LaterDays);
    // This calls QDialog::reject rather than reject(), because the override would route straight
    // back here.
    if (isVisible())
        QDialog::reject();
}

// A reject with no decision yet decides the close action, and decide() then closes the dialog;
// once decided, reject only closes.
void TfmNotificationWeb::reject()
{
    if (!FDecided) {
        decide(FData.CloseAction, FData.CloseActionLaterDays);
        return;
    }
    if (isVisible())
        QDialog::reject();
}

void TfmNotificationWeb::Discard()
{
    // With FDecided set first, the close that follows emits no ActionChosen.
    FDecided = true;
    QDialog::reject();
}
