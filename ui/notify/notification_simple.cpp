/*
 * Builds and runs the toast window. The constructor creates the labels, two stock-text buttons and
 * the close cross, and wires each control to decide(). It then sizes the window with
 * layoutContents() and parks it in the lower right corner with placeOnScreen(). The buttons, the
 * cross, a click, a drag to the right, the timer and an outside close all end in decide(), which
 * emits ActionChosen at most once, guarded by FDecided. Mouse handling on the background and
 * labels runs through eventFilter() and mouse(), which share FPressed, FDragging, FOffset and
 * FHome.
 */
#include "ui/notify/notification_simple.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocumentFragment>

#include <algorithm>

#include "ui/scaling/display_scaling.h"
#include "engine/notify/notify_text_table.h"
#include "engine/notify/toast_markup.h"

namespace {

// The layout at 96 dots per inch.
constexpr int kMargin = 20;           // left and right
constexpr int kScreenGap = 10;        // from the screen's right and bottom edges
constexpr int kAppTitleTop = 12;
constexpr int kTitleTop = 32;
constexpr int kMessageTop = 66;
constexpr int kMessageHeight = 84;    // the message label's design height
constexpr int kButtonGap = 14;        // between the message and the buttons
constexpr int kButtonHeight = 32;
// What is left of the design height below the buttons: 214 - 66 - 84 - 14 - 32 = 18 design pixels.
constexpr int kBottomMargin = TfmNotificationSimple::kDesignHeight - kMessageTop - kMessageHeight - kButtonGap - kButtonHeight;
constexpr int kButtonMinWidth = 96;
constexpr int kButtonSpacing = 8;
constexpr int kCrossBox = 24;
constexpr int kCrossInset = 8;

const QColor kFrame(0xEE, 0xEE, 0xEE);
const QColor kAppTitleColor(0xBB, 0xBB, 0xBB);
const QColor kCrossColor(0xCC, 0xCC, 0xCC);

// A caption as a button shows it: "&" is no mnemonic marker.
QString buttonCaption(const QString &text)
{
    QString caption = text;
    // Doubling each "&" makes the button show it literally instead of taking it as a shortcut
    // marker, so "Q&A" becomes "Q&&A" and is displayed as "Q&A".
    return caption.replace(u'&', QLatin1String("&&"));
}

// Creates a hidden, flat, blue button with the given object name; its horizontal padding of 14
// design pixels is scaled once, when the button is created.
QPushButton *flatButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #2983CC; color: white; border: 1px solid #2983CC; padding: 0 %1px; }"
        "QPushButton:hover { background-color: #59A2DE; border-color: #59A2DE; }"
        "QPushButton:focus { border: 1px dotted white; }")
                              .arg(DefAdjust(14)));
    // Hidden by default, so layoutContents and the self-closing rule treat the button as absent
    // until the constructor shows it.
    button->hide();
    return button;
}

} // namespace

TNotificationCloseCross::TNotificationCloseCross(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("btnClose"));
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: the keyboard can reach the cross, while a mouse click does not move focus to
    // it.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(NotifyText(TNotifyText::strNotifyClose));
    setAccessibleName(NotifyText(TNotifyText::strNotifyClose));
}

QSize TNotificationCloseCross::sizeHint() const
{
    return QSize(DefAdjust(kCrossBox), DefAdjust(kCrossBox));
}

void TNotificationCloseCross::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCrossColor, DefAdjust(2), Qt::SolidLine, Qt::FlatCap));
    // Half the cross's span: DefAdjust(10) is 10 at 96 dpi, so each stroke runs 5 pixels either
    // side of the centre in both directions.
    const qreal arm = DefAdjust(10) / 2.0;
    const QPointF centre = QRectF(rect()).center();
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    // QAbstractButton paints nothing of its own, so the focus frame has to be drawn here.
    if (hasFocus()) {
        painter.setPen(QPen(kCrossColor, 1, Qt::DotLine));
        // The half-pixel inset puts the 1-pixel line on pixel centres just inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

TfmNotificationSimple::TfmNotificationSimple(const QString &appTitle, const TNotification &notification,
                                             std::function<void(const QString &)> openAddress, int autoCloseMs)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FData(NotificationFormData(notification)),
      FOpenAddress(std::move(openAddress))
{
    setObjectName(QStringLiteral("fmNotificationSimple"));
    // After a close the window deletes itself, so a pointer to it is only good until Closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The toast appears without taking keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    setPalette(colours);
    // Assistive technology finds the toast by its title.
    const QString windowName = notification.Title.isEmpty() ? appTitle : notification.Title;
    setWindowTitle(windowName);
    setAccessibleName(windowName);

    FAppTitle = new QLabel(this);
    FAppTitle->setObjectName(QStringLiteral("lblAppTitle"));
    FAppTitle->setTextFormat(Qt::PlainText);
    FAppTitle->setText(appTitle);
    // The accessible name keeps the full app title; layoutContents elides the displayed text from
    // it each time it runs.
    FAppTitle->setAccessibleName(appTitle);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    FAppTitle->setFont(small);
    QPalette grey = FAppTitle->palette();
    grey.setColor(QPalette::WindowText, kAppTitleColor);
    FAppTitle->setPalette(grey);

    // The full title is kept apart because the label shows an elided copy that layoutContents
    // recomputes from this string.
    FFullTitle = notification.Title;
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("lblTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    FTitle->setAccessibleName(notification.Title);
    QFont large = font();
    large.setPointSizeF(font().pointSizeF() * 1.45);
    FTitle->setFont(large);

    const QString message = SafeToastHtml(notification.Message);
    FMessage = new QLabel(this);
    FMessage->setObjectName(QStringLiteral("lblMessage"));
    FMessage->setTextFormat(Qt::RichText);
    FMessage->setWordWrap(true);
    FMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FMessage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label opens no link itself; the linkActivated handler below decides.
    FMessage->setOpenExternalLinks(false);
    FMessage->setText(message);
    // The accessible name is the message's plain text with whitespace collapsed, so a screen
    // reader gets words rather than markup.
    FMessage->setAccessibleName(QTextDocumentFragment::fromHtml(message).toPlainText().simplified());
    // The last hovered link lets mouse() leave a press on a link to the label instead of starting
    // a click or a drag.
    connect(FMessage, &QLabel::linkHovered, this, [this](const QString &link) { FHoveredLink = link; });
    connect(FMessage, &QLabel::linkActivated, this, [this](const QString &link) {
        // A link is opened only when a callback was given and IsNotificationWebAddress accepts it;
        // any other link is ignored.
        if (FOpenAddress && IsNotificationWebAddress(link))
            FOpenAddress(link);
    });

    // Both buttons start with stock texts and stay hidden. The notification can show each one, and
    // a non-empty caption replaces its text.
    FActionButton = flatButton(this, "btnAction");
    FActionButton->setText(NotifyText(TNotifyText::strNotifyMoreInfo));
    FCancelButton = flatButton(this, "btnCancel");
    FCancelButton->setText(NotifyText(TNotifyText::strNotifyLater));
    if (notification.ActionButton.Present) {
        if (!notification.ActionButton.Caption.isEmpty())
            FActionButton->setText(buttonCaption(notification.ActionButton.Caption));
        FActionButton->show();
    }
    if (notification.CancelButton.Present) {
        if (!notification.CancelButton.Caption.isEmpty())
            FCancelButton->setText(buttonCaption(notification.CancelButton.Caption));
        FCancelButton->show();
    }
    // Accessible names undo the doubling of "&", so a caption shown from "Q&&A" is read as "Q&A".
    for (QPushButton *button : {FActionButton, FCancelButton})
        button->setAccessibleName(button->text().replace(QLatin1String("&&"), QLatin1String("&")));
    // The action button carries the positive action and the cancel button the negative one, each
    // with its own number of later days.
    connect(FActionButton, &QPushButton::clicked, this,
            [this] { decide(FData.PositiveAction, FData.PositiveActionLaterDays); });
    connect(FCancelButton, &QPushButton::clicked, this,
            [this] { decide(FData.NegativeAction, FData.NegativeActionLaterDays); });

    FCross = new TNotificationCloseCross(this);
    connect(FCross, &QAbstractButton::clicked, this, [this] { decide(FData.CloseAction, FData.CloseActionLaterDays); });

    // Title, message and background can be dragged and clicked.
    for (QWidget *part : {static_cast<QWidget *>(this), static_cast<QWidget *>(FAppTitle),
                          static_cast<QWidget *>(FTitle), static_cast<QWidget *>(FMessage)})
        part->installEventFilter(this);

    // The interval is set only for a positive autoCloseMs. With 0 the timer is never started,
    // because FClosesItself stays false.
    FAutoClose.setSingleShot(true);
    if (autoCloseMs > 0)
        FAutoClose.setInterval(autoCloseMs);
    // A timeout decides NOTIFY_ACTION_TIMEOUT with 0 later days.
    connect(&FAutoClose, &QTimer::timeout, this, [this] { decide(QString::fromLatin1(NOTIFY_ACTION_TIMEOUT), 0); });
    // isVisibleTo is needed because the window is not shown yet, so isVisible would be false for
    // every button. The timer runs only when neither button is shown and the delay is positive.
    FClosesItself = !FActionButton->isVisibleTo(this) && !FCancelButton->isVisibleTo(this) && autoCloseMs > 0;

    layoutContents();
    placeOnScreen();
}

// Places every child and fixes the window size from the screen scale, the message's wrapped height
// and which buttons are visible. Displayed texts are elided from the full texts each time, so a
// second call does not shorten them further.
void TfmNotificationSimple::layoutContents()
{
    const int width = DefAdjust(kDesignWidth);
    const int margin = DefAdjust(kMargin);
    const int contentWidth = width - 2 * margin;
    const int crossBox = DefAdjust(kCrossBox);
    FCross->setGeometry(width - DefAdjust(kCrossInset) - crossBox, DefAdjust(kCrossInset), crossBox, crossBox);
    // At 96 dpi the cross sits at 440 - 8 - 24 = 408, so the app title gets 408 - 20 - 4 = 384
    // pixels.
    const int appTitleWidth = FCross->x() - margin - DefAdjust(4);
    FAppTitle->setGeometry(margin, DefAdjust(kAppTitleTop), appTitleWidth, FAppTitle->sizeHint().height());
    FAppTitle->setText(FAppTitle->fontMetrics().elidedText(FAppTitle->accessibleName(), Qt::ElideRight, appTitleWidth));
    FTitle->setText(FTitle->fontMetrics().elidedText(FFullTitle, Qt::ElideRight, contentWidth));
    FTitle->setGeometry(margin, DefAdjust(kTitleTop), contentWidth, FTitle->sizeHint().height());

    // The window grows or shrinks with the message; without buttons it ends
    // just above the button row.
    const int messageTop = DefAdjust(kMessageTop);
    // Clamped at 0, so a negative answer from heightForWidth counts as no message height.
    const int needed = std::max(FMessage->heightForWidth(contentWidth), 0);
    const bool anyButton = FActionButton->isVisibleTo(this) || FCancelButton->isVisibleTo(this);
    // At 96 dpi a message needing 120 pixels gives 214 + 120 - 84 = 250. Without buttons that
    // becomes 250 - 32 - 18 = 200, and the 14-pixel button gap is left as the bottom margin.
    int height = DefAdjust(kDesignHeight) + needed - DefAdjust(kMessageHeight);
    if (!anyButton)
        height -= DefAdjust(kButtonHeight) + DefAdjust(kBottomMargin);
    // A very long message is cut off rather than pushing the toast off the screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, tallest equals height and nothing is cut.
    const int tallest = screen ? screen->availableGeometry().height() - 2 * DefAdjust(kScreenGap) : height;
    // With an available height of 600 at 96 dpi, tallest is 580; a height of 700 overflows by 120,
    // which is taken from the message label.
    const int overflow = std::max(0, height - tallest);
    height -= overflow;
    const int messageHeight = needed - overflow;
    FMessage->setGeometry(margin, messageTop, contentWidth, std::max(messageHeight, 0));

    // The buttons sit below the message's actual height, which may have been shortened.
    const int buttonTop = messageTop + messageHeight + DefAdjust(kButtonGap);
    int right = width - margin;
    // Buttons are placed right to left: Cancel against the right margin and Action to its left,
    // each at least 96 design pixels wide with 8 between them.
    for (QPushButton *button : {FCancelButton, FActionButton}) {
        if (!button->isVisibleTo(this))
            continue;
        const int buttonWidth = std::max(DefAdjust(kButtonMinWidth), button->sizeHint().width());
        button->setGeometry(right - buttonWidth, buttonTop, buttonWidth, DefAdjust(kButtonHeight));
        right -= buttonWidth + DefAdjust(kButtonSpacing);
    }
    // A fixed size, so the user cannot resize the toast; only another call here changes it.
    setFixedSize(width, height);
}

// Sets the top left corner so the window ends 10 design pixels from the bottom right of the
// primary screen's available area, and keeps that point in FHome for a drag to return to. Without
// a screen, the window and FHome stay as they were.
void TfmNotificationSimple::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int gap = DefAdjust(kScreenGap);
    FHome = QPoint(area.x() + area.width() - width() - gap, area.y() + area.height() - height() - gap);
    move(FHome);
}

// A white fill with a 1-pixel light frame; the half-pixel inset keeps the line inside the window.
void TfmNotificationSimple::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(kFrame, 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TfmNotificationSimple::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer starts only for a self-closing toast, and not if it is already running or a
    // decision has been made.
    if (FClosesItself && !FAutoClose.isActive() && !FDecided)
        FAutoClose.start();
    // An Alert accessibility event lets assistive technology announce the toast.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

// Every accepted close emits Closed. If nothing was decided yet, for example when the system
// closed the window, the close action is emitted first.
void TfmNotificationSimple::closeEvent(QCloseEvent *event)
{
    // Closed some other way than by its controls: the cross's decision.
    if (!FDecided)
        decide(FData.CloseAction, FData.CloseActionLaterDays);
    // Stopped so the timer cannot fire into a closing window.
    FAutoClose.stop();
    event->accept();
    emit Closed();
}

// Setting FDecided first makes closeEvent skip decide(), so closing emits Closed but no
// ActionChosen.
void TfmNotificationSimple::Discard()
{
    FDecided = true;
    close();
}

// The first call wins and later calls return at once. The window is not closed here; the receiver
// of ActionChosen does that.
void TfmNotificationSimple::decide(const QString &action, int laterDays)
{
    if (FDecided)
        return;
    FDecided = true;
    FAutoClose.stop();
    emit ActionChosen(action, laterDays);
}

// Only mouse press, move and release on the watched widgets go to mouse(); every other event takes
// the default path.
bool TfmNotificationSimple::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A left press and release without movement runs the click action, and a drag becomes a horizontal
// slide. On release past a fifth of the width (88 pixels at 440), the close action is decided;
// otherwise the window snaps back to FHome at full opacity. Global positions are used because the
// window moves under the mouse.
bool TfmNotificationSimple::mouse(QObject *watched, QEvent *event)
{
    const auto *mouseEvent = static_cast<QMouseEvent *>(event);
    const QPoint at = mouseEvent->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // After a decision, presses pass through untouched.
        if (mouseEvent->button() != Qt::LeftButton || FDecided)
            return false;
        // A link in the message is the label's to follow.
        if (watched == FMessage && !FHoveredLink.isEmpty())
            return false;
        FPressed = true;
        FDragging = false;
        FPressedAt = at;
        FOffset = 0;
        // Returning true consumes the press so the watched label or window does not handle it.
        return true;
    case QEvent::MouseMove: {
        if (!FPressed)
            return false;
        const QPoint moved = at - FPressedAt;
        // Movement counts as a drag only once it reaches the platform's drag distance, so a
        // slightly shaky click stays a click.
        if (!FDragging && moved.manhattanLength() >= QApplication::startDragDistance())
            FDragging = true;
        if (FDragging) {
            // Only to the right, at most one width away, never up or down.
            FOffset = std::clamp(moved.x(), 0, width());
            move(FHome + QPoint(FOffset, 0));
            // Past a fifth of the width the opacity drops to 150/255, about 0.59, showing that a
            // release now dismisses the toast.
            setWindowOpacity(FOffset > width() / 5 ? kDraggedAlpha / 255.0 : 1.0);
        }
        // Moves are consumed while the button is held, even before a drag starts.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!FPressed || mouseEvent->button() != Qt::LeftButton)
            return false;
        FPressed = false;
        if (!FDragging) {
            // A press and release without a drag counts as a click on the toast.
            decide(FData.ClickAction, FData.ClickActionLaterDays);
            return true;
        }
        FDragging = false;
        if (FOffset > width() / 5) {
            decide(FData.CloseAction, FData.CloseActionLaterDays);
        } else {
            move(FHome);
            setWindowOpacity(1.0);
        }
        FOffset = 0;
        return true;
    }
    default:
        return false;
    }
}
