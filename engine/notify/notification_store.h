#pragma once
// Which notifications the user has dismissed, and until when: one value per
// notification in the settings group "notify", named "notification-" and
// the id, holding the moment until which it stays hidden as an 8-byte
// date-time (base/settings/date_time.h). Every failure of the store is silent.
#include <QString>

#include "base/settings/date_time.h"

inline constexpr char NOTIFY_SETTINGS_GROUP[] = "notify";

// The value's name for a notification id. A "/" or "\" in the id would make
// the store open a subgroup, so those (and "%") are written as %2F, %5C and
// %25; every other id is used as it is.
QString NotificationValueName(const QString &id);

// True when a moment is stored for `id` and `now` lies before it.
bool IsNotificationRead(const QString &id, TDateTime now);

// Hides `id` until `now` plus `days` days, or for 200 years when `days` is
// -1 (0 hides it only until the next chance to show it).
void MarkNotificationAsRead(const QString &id, int days, TDateTime now);

// The moment `MarkNotificationAsRead` stores.
TDateTime NotificationHiddenUntil(int days, TDateTime now);
