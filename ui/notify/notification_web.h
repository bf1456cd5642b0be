#pragma once
// The web notification: a dialog, always on top and centred on the screen,
// showing the notification's web page, with an optional "do not show again"
// check box and an optional Close button below it.
#include <QDialog>
#include <QWebEnginePage>

#include <functional>

#include "engine/notify/notification_document.h"

class QCheckBox;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

// The dialog's page: http(s) pages only; links that would open a new window
// open in the user's browser instead, and nothing else leaves the page.
class TNotificationWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    TNotificationWebPage(QWebEngineProfile *profile, QObject *parent,
                         std::function<void(const QString &)> openAddress);
    void OpenElsewhere(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    // The page's console stays with the page: nothing about it is logged.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    std::function<void(const QString &)> FOpenAddress;
};

class TfmNotificationWeb : public QDialog {
    Q_OBJECT
public:
    // The design size, in pixels at 96 dots per inch.
    static constexpr int kDesignWidth = 551;
    static constexpr int kDesignHeight = 421;
    static constexpr int kMinimumWidth = 470;

    TfmNotificationWeb(const TNotification &notification, std::function<void(const QString &)> openAddress,
                       QWidget *parent = nullptr);
    ~TfmNotificationWeb() override;

    const TNotificationFormData &FormData() const { return FData; }
    QWebEngineView *Browser() const { return FBrowser; }
    TNotificationWebPage *Page() const { return FPage; }
    QCheckBox *CheckBox() const { return FCheckBox; }
    QPushButton *CloseButton() const { return FCloseButton; }
    QWidget *BottomPanel() const { return FBottomPanel; }

    // Closes the window without any decision (the program is going away).
    void Discard();

public slots:
    // Closing the dialog in any way but its Close button: the close action.
    void reject() override;

signals:
    // The decision, after the check box had its say; emitted once. The
    // receiver applies it and closes the window.
    void ActionChosen(const QString &action, int laterDays);

private:
    void decide(const QString &action, int laterDays);

    TNotificationFormData FData;
    QWebEngineProfile *FProfile = nullptr;
    TNotificationWebPage *FPage = nullptr;
    QWebEngineView *FBrowser = nullptr;
    QWidget *FBottomPanel = nullptr;
    QCheckBox *FCheckBox = nullptr;
    QPushButton *FCloseButton = nullptr;
    bool FDecided = false;
};
