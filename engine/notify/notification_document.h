#pragma once
// The notification document the news service publishes, and the rule that
// picks the notification to show for a moment.
//
// The document is one JSON object whose members are the notifications in the
// order the service lists them; a member's name is the notification's id.
// Everything in it comes from the network: every member is optional, a member
// of the wrong type counts as absent, and nothing here fails on any input.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The moments a notification can be shown at, besides a timer's number.
inline constexpr char NOTIFY_LAUNCH[] = "launch";
inline constexpr char NOTIFY_EXIT[] = "exit";

// The actions a decision can carry (besides an http(s) address, which is
// opened in the user's browser).
inline constexpr char NOTIFY_ACTION_CLOSE[] = "close";
inline constexpr char NOTIFY_ACTION_LATER[] = "later";
inline constexpr char NOTIFY_ACTION_ACTIVATE[] = "activate";
inline constexpr char NOTIFY_ACTION_TIMEOUT[] = "timeout";

// Later-days value meaning "hidden for good".
inline constexpr int NOTIFY_FOREVER = -1;

struct TNotificationButton {
    bool Present = false;
    QString Caption;           // empty: the button keeps its own caption
    QString Action = QString::fromLatin1(NOTIFY_ACTION_CLOSE);
    int LaterDays = 0;
};

struct TNotification {
    QString Id;
    // "launch", "exit", a timer's number in decimal ("5"), or another text
    // that no moment matches. Empty: never shown.
    QString When;
    QString Title;
    QString Message;             // the toast's text in the toast's small HTML subset
    QString Url;                 // not empty: a web dialog showing this page
    int Width = 0;               // web dialog size at 96 dots per inch; 0: design size
    int Height = 0;
    QString CloseCheckboxTitle;  // empty: the dialog's check box is hidden
    bool CloseCheckboxChecked = false;
    TNotificationButton ActionButton;  // "buttons" / "btnAction"
    TNotificationButton CancelButton;  // "buttons" / "btnCancel"
    QString CloseAction;               // what closing the window does
    int CloseLaterDays = 0;
    QString ClickAction = QString::fromLatin1(NOTIFY_ACTION_ACTIVATE); // clicking the toast's body
    int ClickLaterDays = NOTIFY_FOREVER;

    bool IsWeb() const { return !Url.isEmpty(); }
    // The timer's number n when "when" names one (a whole number from 1 to
    // NOTIFY_MAX_TIMER), else 0.
    int TimerNumber() const;
};

// The largest timer number: a timer for n waits n minutes, and a longer wait
// than this does not fit a timer.
inline constexpr int NOTIFY_MAX_TIMER = 35000;

// What a notification window keeps of its notification: the decisions its
// controls stand for.
struct TNotificationFormData {
    QString NotificationId;
    QString PositiveAction;
    int PositiveActionLaterDays = 0;
    QString NegativeAction;
    int NegativeActionLaterDays = 0;
    QString CloseAction;
    int CloseActionLaterDays = 0;
    QString ClickAction;
    int ClickActionLaterDays = NOTIFY_FOREVER;
};

TNotificationFormData NotificationFormData(const TNotification &notification);

// Reads a document. Empty when the text is not a JSON object; a member that
// is not an object is no notification and is left out. The notifications
// keep the document's order.
std::optional<QList<TNotification>> ReadNotificationDocument(const QByteArray &json);

// The names of the members of a JSON object text, in the order they appear
// (a name given twice counts at its first place). Call only on text that
// QJsonDocument read as an object.
QStringList ObjectMemberOrder(const QByteArray &json);

// The first notification whose "when" is `moment` and that `isRead` does not
// call dismissed; -1 when there is none.
int PickNotification(const QList<TNotification> &notifications, const QString &moment,
                     const std::function<bool(const QString &id)> &isRead);

// A decision of the web dialog: when its check box is visible and the action
// is "close", "later" or empty, the box decides instead ("close" for good
// when checked, "later" with 0 days when not).
struct TNotificationDecision {
    QString Action;
    int LaterDays = 0;
};
TNotificationDecision WebDialogDecision(const QString &action, int laterDays, bool checkboxVisible, bool checked);

// Whether `address` is an absolute http or https address with a host: the
// only addresses a notification may open or show.
bool IsNotificationWebAddress(const QString &address);
