#pragma once
// Stored date-times: days since 30 December 1899 00:00 local time, the
// fraction being the time of day. 0 is the origin and means "never".

#include <QByteArray>
#include <QDateTime>

using TDateTime = double;

// Local date and time to days since the origin. Dates before the origin
// count their days negatively while the time of day stays a positive
// fraction (29 December 1899 06:00 is -1.25).
TDateTime DateTimeFromQDateTime(const QDateTime& dateTime);
// The inverse, to the nearest millisecond, in local time. Not finite: an
// invalid QDateTime.
QDateTime QDateTimeFromDateTime(TDateTime value);
// The current local time as days since the origin.
TDateTime Now_DateTime();

// The 8-byte little-endian IEEE double the store keeps for a date-time.
QByteArray DateTimeToBinary(TDateTime value);
// Reads it back; false unless the value is exactly 8 bytes.
bool DateTimeFromBinary(const QByteArray& bytes, TDateTime* value);
