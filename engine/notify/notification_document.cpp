/*
 * Parses a JSON document of notifications keyed by id into TNotification records, in the order the
 * ids appear in the text. It also picks which one to show and maps a dialog's answer to an action.
 * QJsonDocument loses member order, so TMemberScanner walks the raw bytes again to find the
 * top-level names, and ReadNotificationDocument merges that order with the parsed object. The
 * member helpers turn values of the wrong type or out of range into fixed defaults instead of
 * failing. PickNotification returns the first unread entry whose When equals the moment.
 * WebDialogDecision and NotificationFormData then carry the chosen actions to the dialog.
 */
#include "engine/notify/notification_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QUrl>

#include <climits>
#include <cmath>

namespace {

QString stringMember(const QJsonObject &object, const char *name, const QString &absent = QString())
{
    const QJsonValue value = object.value(QLatin1String(name));
    // Any value that is not a string, including null or a number, gives `absent` rather than its
    // text.
    return value.isString() ? value.toString() : absent;
}

// A later-days value: `absent` when the member is missing, -1 when it is not
// a whole number a 32-bit integer holds.
int laterDaysMember(const QJsonObject &object, const char *name, int absent)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined())
        return absent;
    // A value that is present but not a number (a string, null or a bool) gives NOTIFY_FOREVER, as
    // does a fraction or a value beyond int range. For example, 2.5 and 3e10 both give
    // NOTIFY_FOREVER, while 7 gives 7 and -3 gives -3.
    if (!value.isDouble())
        return NOTIFY_FOREVER;
    const double days = value.toDouble();
    if (!std::isfinite(days) || std::floor(days) != days || days < INT_MIN || days > INT_MAX)
        return NOTIFY_FOREVER;
    return int(days);
}

// A size in pixels at 96 dots per inch; 0 (the design size) unless positive.
int sizeMember(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isDouble())
        return 0;
    const double pixels = value.toDouble();
    if (!std::isfinite(pixels) || pixels < 1)
        return 0;
    // Anything above 100000 is capped before rounding, which keeps the cast in int range. For
    // example, 640.6 gives 641 and 1e9 gives 100000.
    return int(std::lround(std::min(pixels, 100000.0)));
}

QString whenMember(const QJsonObject &object)
{
    const QJsonValue value = object.value(QLatin1String("when"));
    // A string is kept verbatim. A whole number within int range becomes its decimal text, so 5
    // and "5" match the same moment.
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    const double number = value.toDouble();
    if (std::isfinite(number) && std::floor(number) == number && std::abs(number) <= INT_MAX)
        return QString::number(qint64(number));
    return QString::number(number); // a text no moment matches
}

TNotificationButton buttonMember(const QJsonObject &buttons, const char *name)
{
    TNotificationButton button;
    const QJsonValue value = buttons.value(QLatin1String(name));
    // A missing button, or one that is not an object, comes back default-constructed with Present
    // left unset by this function.
    if (!value.isObject())
        return button;
    const QJsonObject object = value.toObject();
    button.Present = true;
    button.Caption = stringMember(object, "caption");
    // A button with no string action closes, and a missing actionLaterDays means 0.
    button.Action = stringMember(object, "action", QString::fromLatin1(NOTIFY_ACTION_CLOSE));
    button.LaterDays = laterDaysMember(object, "actionLaterDays", 0);
    return button;
}

TNotification readNotification(const QString &id, const QJsonObject &object)
{
    TNotification notification;
    notification.Id = id;
    notification.When = whenMember(object);
    notification.Title = stringMember(object, "title");
    notification.Message = stringMember(object, "message");
    notification.Url = stringMember(object, "url");
    notification.Width = sizeMember(object, "width");
    notification.Height = sizeMember(object, "height");
    notification.CloseCheckboxTitle = stringMember(object, "closeCheckboxTitle");
    const QJsonValue checked = object.value(QLatin1String("closeCheckboxChecked"));
    // Only JSON true ticks the box; the string "true" or the number 1 does not.
    notification.CloseCheckboxChecked = checked.isBool() && checked.toBool();
    const QJsonValue buttons = object.value(QLatin1String("buttons"));
    // Each button is looked up on its own, so one may be present without the other.
    if (buttons.isObject()) {
        notification.ActionButton = buttonMember(buttons.toObject(), "btnAction");
        notification.CancelButton = buttonMember(buttons.toObject(), "btnCancel");
    }
    notification.CloseAction = stringMember(object, "closeAction");
    notification.CloseLaterDays = laterDaysMember(object, "closeLaterDays", 0);
    // A click on the notification itself activates by default. With no actionLaterDays it gets
    // NOTIFY_FOREVER, unlike a button's 0.
    notification.ClickAction = stringMember(object, "action", QString::fromLatin1(NOTIFY_ACTION_ACTIVATE));
    notification.ClickLaterDays = laterDaysMember(object, "actionLaterDays", NOTIFY_FOREVER);
    return notification;
}

// A scanner over JSON text that QJsonDocument has accepted.
class TMemberScanner {
public:
    // Only a reference to the bytes is kept, so the array must outlive the scanner;
    // ObjectMemberOrder uses the scanner within a single call.
    explicit TMemberScanner(const QByteArray &json) : FJson(json) {}

    QStringList Members()
    {
        QStringList names;
        QSet<QString> seen;
        if (FJson.startsWith("\xEF\xBB\xBF")) // one byte order mark, as the reader allows
            FPos = 3;
        skipBlanks();
        // A top level that is not an object gives an empty list, and so does an empty object.
        if (!take('{'))
            return names;
        for (;;) {
            skipBlanks();
            if (at() != '"')
                return names;
            const qsizetype start = FPos;
            if (!skipString())
                return names;
            // The name's escapes decoded the way the document reader decodes them.
            const QByteArray token = "[" + FJson.mid(start, FPos - start) + "]";
            const QString name = QJsonDocument::fromJson(token).array().at(0).toString();
            // A duplicate name keeps only its first position.
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
            skipBlanks();
            // A malformed rest ends the scan with the names found so far, and the caller appends
            // any that are missing.
            if (!take(':') || !skipValue())
                return names;
            skipBlanks();
            // No comma means the closing brace or the end of the text, so the member list is
            // complete.
            if (!take(','))
                return names;
        }
    }

private:
    char at() const { return FPos < FJson.size() ? FJson.at(FPos) : '\0'; }
    bool take(char c)
    {
        if (at() != c)
            return false;
        ++FPos;
        return true;
    }
    void skipBlanks()
    {
        while (at() == ' ' || at() == '\t' || at() == '\n' || at() == '\r')
            ++FPos;
    }
    // From the opening quote to just past the closing one.
    bool skipString()
    {
        ++FPos;
        while (FPos < FJson.size()) {
            const char c = FJson.at(FPos++);
            // A backslash skips the next byte, so an escaped quote does not end the string.
            if (c == '\\')
                ++FPos;
            else if (c == '"')
                return true;
        }
        // Reaching the end without a closing quote means the text ended inside a string.
        return false;
    }
    bool skipValue()
    {
        skipBlanks();
        // Depth tracking passes over commas and brackets inside nested values. Strings are skipped
        // whole, so brackets inside them never count.
        int depth = 0;
        while (FPos < FJson.size()) {
            const char c = at();
            if (c == '"') {
                if (!skipString())
                    return false;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++FPos;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return true; // the end of the enclosing object
                --depth;
                ++FPos;
            } else if (c == ',' && depth == 0) {
                return true;
            } else {
                ++FPos;
            }
            // A top-level string or a just-closed nested value is the whole value. Numbers, true,
            // false and null instead run on until the comma or closing brace at depth 0, which is
            // left unconsumed.
            if (depth == 0 && (c == '"' || c == '}' || c == ']')) {
                skipBlanks();
                return true;
            }
        }
        // The text ended in the middle of a value.
        return false;
    }

    const QByteArray &FJson;
    qsizetype FPos = 0;
};

} // namespace

int TNotification::TimerNumber() const
{
    // Only a plain decimal of one to five digits with no leading zero counts. For example, "12"
    // gives 12, while "012", "+12" and " 12" give 0, as does any number above NOTIFY_MAX_TIMER.
    if (When.isEmpty() || When.size() > 5 || When.startsWith(u'0'))
        return 0;
    for (const QChar c : When)
        if (c < u'0' || c > u'9')
            return 0;
    const int number = When.toInt();
    return number >= 1 && number <= NOTIFY_MAX_TIMER ? number : 0;
}

TNotificationFormData NotificationFormData(const TNotification &notification)
{
    TNotificationFormData data;
    data.NotificationId = notification.Id;
    // Flattens the four action and days pairs (action button, cancel button, close and click); the
    // title, message and sizes are not carried over.
    data.PositiveAction = notification.ActionButton.Action;
    data.PositiveActionLaterDays = notification.ActionButton.LaterDays;
    data.NegativeAction = notification.CancelButton.Action;
    data.NegativeActionLaterDays = notification.CancelButton.LaterDays;
    data.CloseAction = notification.CloseAction;
    data.CloseActionLaterDays = notification.CloseLaterDays;
    data.ClickAction = notification.ClickAction;
    data.ClickActionLaterDays = notification.ClickLaterDays;
    return data;
}

QStringList ObjectMemberOrder(const QByteArray &json)
{
    return TMemberScanner(json).Members();
}

std::optional<QList<TNotification>> ReadNotificationDocument(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Invalid JSON, or a top level that is not an object, gives nullopt. An object with no
    // object-valued members gives an empty list instead.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    // QJsonObject sorts its members; the document's order decides which
    // notification comes first.
    QStringList order = ObjectMemberOrder(json);
    for (const QString &name : object.keys())
        if (!order.contains(name))
            order.append(name); // only if the scan stopped early
    QList<TNotification> notifications;
    for (const QString &id : order) {
        const QJsonValue value = object.value(id);
        // Members whose value is not an object are skipped without notice.
        if (value.isObject())
            notifications.append(readNotification(id, value.toObject()));
    }
    return notifications;
}

int PickNotification(const QList<TNotification> &notifications, const QString &moment,
                     const std::function<bool(const QString &id)> &isRead)
{
    // An empty moment matches nothing, not even a notification whose When is empty.
    if (moment.isEmpty())
        return -1;
    for (qsizetype i = 0; i < notifications.size(); ++i)
        if (notifications[i].When == moment && !(isRead && isRead(notifications[i].Id)))
            return int(i);
    return -1;
}

TNotificationDecision WebDialogDecision(const QString &action, int laterDays, bool checkboxVisible, bool checked)
{
    // The checkbox overrides only close-like actions (an empty action, close or later); any other
    // action passes through with its own days.
    const bool boxDecides = checkboxVisible
                            && (action.isEmpty() || action == QLatin1String(NOTIFY_ACTION_CLOSE)
                                || action == QLatin1String(NOTIFY_ACTION_LATER));
    if (!boxDecides)
        return {action, laterDays};
    // Checked means close for good, and unchecked means later with 0 days.
    if (checked)
        return {QString::fromLatin1(NOTIFY_ACTION_CLOSE), NOTIFY_FOREVER};
    return {QString::fromLatin1(NOTIFY_ACTION_LATER), 0};
}

bool IsNotificationWebAddress(const QString &address)
{
    // StrictMode rejects malformed addresses. Only http or https, in any letter case, with a
    // non-empty host qualifies, so file: and relative addresses are refused.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}
