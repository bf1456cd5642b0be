// Reads fuzzed bytes as a notification document and checks what the program
// relies on: the member scan finds exactly the members the JSON reader found,
// in an order that keeps the notifications' order; picking returns a
// notification of the moment that is not dismissed; the web dialog's
// decision is one the dismissal rules know; and the toast's markup filter
// lets through nothing but its small subset, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include "engine/notify/notification_document.h"
#include "engine/notify/toast_markup.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every "<" opens one of the kept tags, every ">" closes one, and every "&"
// starts a character reference.
void checkSafeMarkup(const QString &html)
{
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'>') {
            std::abort();
        } else if (c == u'&') {
            const qsizetype end = html.indexOf(u';', i);
            check(end > i + 1 && end - i <= 40);
            for (qsizetype j = i + 1; j < end; ++j)
                check((html[j].isLetterOrNumber() && html[j].unicode() < 128) || (j == i + 1 && html[j] == u'#'));
            i = end + 1;
        } else if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            check(end > i);
            const QString tag = html.mid(i + 1, end - i - 1);
            if (tag.startsWith(QLatin1String("a href=\""))) {
                check(tag.endsWith(u'"'));
                const QString href = tag.mid(8, tag.size() - 9);
                check(!href.contains(u'"') && !href.contains(u'<'));
                QString unescaped = href;
                unescaped.replace(QLatin1String("&quot;"), QLatin1String("\""))
                    .replace(QLatin1String("&lt;"), QLatin1String("<"))
                    .replace(QLatin1String("&gt;"), QLatin1String(">"))
                    .replace(QLatin1String("&amp;"), QLatin1String("&"));
                check(IsNotificationWebAddress(unescaped));
            } else {
                check(IsSafeToastTag(tag.startsWith(u'/') ? tag.mid(1) : tag));
            }
            i = end + 1;
        } else {
            ++i;
        }
    }
}

void checkFilter(const QString &text)
{
    const QString safe = SafeToastHtml(text);
    checkSafeMarkup(safe);
    check(SafeToastHtml(safe) == safe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkFilter(QString::fromUtf8(bytes));

    const auto document = ReadNotificationDocument(bytes);
    if (!document)
        return 0;
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const QStringList order = ObjectMemberOrder(bytes);
    const QStringList names = object.keys();
    check(QSet<QString>(order.begin(), order.end()) == QSet<QString>(names.begin(), names.end()));
    check(order.size() == object.size());

    qsizetype last = -1;
    QStringList moments = {QString::fromLatin1(NOTIFY_LAUNCH), QString::fromLatin1(NOTIFY_EXIT)};
    for (const TNotification &notification : *document) {
        const qsizetype at = order.indexOf(notification.Id);
        check(at > last); // document order, each id once
        last = at;
        check(object.value(notification.Id).isObject());
        const int timer = notification.TimerNumber();
        check(timer >= 0 && timer <= NOTIFY_MAX_TIMER);
        if (timer > 0) {
            check(notification.When == QString::number(timer));
            moments << notification.When;
        }
        check(notification.Width >= 0 && notification.Height >= 0);
        const TNotificationFormData data = NotificationFormData(notification);
        check(data.NotificationId == notification.Id);
        for (const bool checked : {false, true}) {
            const TNotificationDecision decision =
                WebDialogDecision(data.CloseAction, data.CloseActionLaterDays, true, checked);
            if (decision.Action != data.CloseAction || decision.LaterDays != data.CloseActionLaterDays)
                check(decision.Action == QLatin1String(checked ? NOTIFY_ACTION_CLOSE : NOTIFY_ACTION_LATER));
        }
        checkFilter(notification.Message);
    }

    // Half of the notifications are dismissed, by a rule of their ids.
    auto dismissed = [](const QString &id) { return qHash(id) % 2 == 1; };
    for (const QString &moment : moments) {
        const int picked = PickNotification(*document, moment, dismissed);
        if (picked < 0) {
            for (const TNotification &notification : *document)
                check(notification.When != moment || dismissed(notification.Id));
            continue;
        }
        check(picked < document->size());
        const TNotification &chosen = document->at(picked);
        check(chosen.When == moment && !dismissed(chosen.Id));
        for (int i = 0; i < picked; ++i)
            check(document->at(i).When != moment || dismissed(document->at(i).Id));
    }
    return 0;
}
