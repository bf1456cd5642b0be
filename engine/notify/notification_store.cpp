/*
 * Stores dismissals in the settings: each id maps to a value under the notify group that holds the
 * binary date-time until which it stays hidden. The read side compares that moment with now, and
 * the write side computes the moment and swallows registry errors.
 */
#include "engine/notify/notification_store.h"

#include <cmath>

#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"
#include "engine/notify/notification_document.h"

namespace {

QString settingsKey(const QString &id)
{
    return QString::fromLatin1(NOTIFY_SETTINGS_GROUP) + u'/' + NotificationValueName(id);
}

} // namespace

QString NotificationValueName(const QString &id)
{
    QString name = QStringLiteral("notification-");
    name.reserve(name.size() + id.size());
    // Escaping "%" too keeps names distinct: the id "a/b" becomes "notification-a%2Fb", while the
    // literal id "a%2Fb" becomes "notification-a%252Fb".
    for (const QChar c : id) {
        if (c == u'%')
            name += QLatin1String("%25");
        else if (c == u'/')
            name += QLatin1String("%2F");
        else if (c == u'\\')
            name += QLatin1String("%5C");
        else
            name += c;
    }
    return name;
}

bool IsNotificationRead(const QString &id, TDateTime now)
{
    const QVariant stored = Open_Reg_Location().Value(settingsKey(id));
    TDateTime until = 0;
    // A missing or unreadable value counts as not dismissed.
    if (!stored.isValid() || !DateTimeFromBinary(stored.toByteArray(), &until))
        return false;
    return now < until;
}

TDateTime NotificationHiddenUntil(int days, TDateTime now)
{
    // TDateTime counts days. Zero days stores now itself, and because the test is now < until, the
    // notification is not hidden at any later check.
    if (days != NOTIFY_FOREVER)
        return now + days;
    const QDateTime moment = QDateTimeFromDateTime(now);
    if (moment.isValid()) {
        const QDateTime later = moment.addYears(200);
        if (later.isValid())
            return DateTimeFromQDateTime(later);
    }
    // When the calendar cannot add 200 years, 200 × 365.2425 = 73048.5 days are added instead.
    return now + 200 * 365.2425;
}

void MarkNotificationAsRead(const QString &id, int days, TDateTime now)
{
    if (!std::isfinite(now))
        return;
    TSettingsChanges changes;
    changes.SetBytes(settingsKey(id), DateTimeToBinary(NotificationHiddenUntil(days, now)));
    try {
        Write_Settings_Changes(changes);
    } catch (const TRegistryError &) {
        // Not remembered: the notice shows again next time; the store stays as it was.
    }
}
