/*
 * Converts between QDateTime and a double count of days since 30 December 1899 00:00 local time,
 * and between that double and its 8-byte stored form. Both conversions go through local time. The
 * whole part counts days and the absolute fraction is the time of day. The binary pair copies the
 * double's bits unchanged in little-endian byte order.
 */
#include "base/settings/date_time.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

constexpr double MSecsPerDay = 86400000.0;

QDate Origin()
{
    return QDate(1899, 12, 30);
}

} // namespace

TDateTime DateTimeFromQDateTime(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const double days = static_cast<double>(Origin().daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / MSecsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime QDateTimeFromDateTime(TDateTime value)
{
    if (!std::isfinite(value))
        return QDateTime();
    const double wholeDays = std::trunc(value);
    // QDate covers far more than any double that reaches here as a date;
    // refuse the rest rather than overflow.
    if (std::abs(wholeDays) > 1e9)
        return QDateTime();
    // The fraction's absolute value is the time of day. For example, -1.25 gives wholeDays -1 and
    // 0.25 * 86400000 = 21600000 ms, which is 29 December 1899 06:00.
    double msecs = std::round(std::abs(value - wholeDays) * MSecsPerDay);
    QDate date = Origin().addDays(static_cast<qint64>(wholeDays));
    // Rounding can reach a whole day, as with 0.9999999999 giving 86400000 ms, which QTime cannot
    // hold. That case moves to 00:00 on the next day.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

TDateTime Now_DateTime()
{
    return DateTimeFromQDateTime(QDateTime::currentDateTime());
}

QByteArray DateTimeToBinary(TDateTime value)
{
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    // memcpy copies the double's bit pattern without breaking aliasing rules, and fixing the byte
    // order keeps the stored bytes the same on any host.
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

bool DateTimeFromBinary(const QByteArray& bytes, TDateTime* value)
{
    if (bytes.size() != 8)
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    // Writes through `value` only after the size check has passed.
    std::memcpy(value, &bits, sizeof bits);
    return true;
}
