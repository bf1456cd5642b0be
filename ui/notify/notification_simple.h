#pragma once
// The toast: a small borderless window in the lower right corner of the
// screen with the program's title, the notification's title and message and
// up to two buttons. It can be pushed away to the right; a click on it runs
// its click action. Without buttons it goes away by itself.
#include <QAbstractButton>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "engine/notify/notification_document.h"

class QLabel;
class QPushButton;

// The close cross in the toast's top right corner.
class TNotificationCloseCross : public QAbstractButton {
    Q_OBJECT
public:
    explicit TNotificationCloseCross(QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TfmNotificationSimple : public QWidget {
    Q_OBJECT
public:
    // The design size, in pixels at 96 dots per inch.
    static constexpr int kDesignWidth = 440;
    static constexpr int kDesignHeight = 214;
    // Opacity while the toast lies far enough to the right to go away.
    static constexpr int kDraggedAlpha = 150;

    // `openAddress` opens a link of the message in the user's browser; a toast
    // without visible buttons closes itself after `autoCloseMs` (0: never).
    TfmNotificationSimple(const QString &appTitle, const TNotification &notification,
                          std::function<void(const QString &)> openAddress, int autoCloseMs = 20000);

    const TNotificationFormData &FormData() const { return FData; }
    // Where the toast rests (its top left corner), and where it is now.
    QPoint HomePosition() const { return FHome; }

    QLabel *AppTitleLabel() const { return FAppTitle; }
    QLabel *TitleLabel() const { return FTitle; }
    QLabel *MessageLabel() const { return FMessage; }
    QPushButton *ActionButton() const { return FActionButton; }
    QPushButton *CancelButton() const { return FCancelButton; }
    QAbstractButton *CloseCross() const { return FCross; }

    // Closes the window without any decision (the program is going away).
    void Discard();

signals:
    // The user decided (or the toast timed out); the receiver applies the
    // decision and closes the window. Emitted once.
    void ActionChosen(const QString &action, int laterDays);
    // The window has closed.
    void Closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void decide(const QString &action, int laterDays);
    void layoutContents();
    void placeOnScreen();
    bool mouse(QObject *watched, QEvent *event);

    TNotificationFormData FData;
    std::function<void(const QString &)> FOpenAddress;
    QLabel *FAppTitle = nullptr;
    QLabel *FTitle = nullptr;
    QString FFullTitle;
    QLabel *FMessage = nullptr;
    QPushButton *FActionButton = nullptr;
    QPushButton *FCancelButton = nullptr;
    TNotificationCloseCross *FCross = nullptr;
    QTimer FAutoClose;
    bool FClosesItself = false; // no visible button: goes away after a while
    QString FHoveredLink;
    QPoint FHome;
    QPoint FPressedAt;
    bool FPressed = false;
    bool FDragging = false;
    int FOffset = 0;
    bool FDecided = false;
};
