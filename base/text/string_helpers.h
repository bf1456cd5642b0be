#pragma once
// INI value quoting, splitting by a separator and cutting between markers.
#include <QChar>
#include <QString>
#include <QStringView>

#include "base/text/text_types.h"

// A value that is itself quoted ("x") gets one more pair of quotes, so that an
// INI reader stripping one pair gives it back unchanged.
QString QuotifyForIni(const QString &text);
// The inverse: one pair of surrounding quotes removed.
QString DeQuotifyForIni(const QString &text);

// The pieces between separators; empty pieces in the middle are kept, a
// trailing empty piece is not ("a,b," gives "a" and "b").
TStringArray StringExplode(QStringView text, QChar separator);

// The text between the first start marker and the next end marker ("" when a
// marker is missing). An empty start marker means the beginning of the text,
// an empty end marker its end.
QString Between(QStringView startMarker, QStringView endMarker, QStringView text);
// The text between the last end marker and the start marker nearest before it.
QString BetweenReverse(QStringView startMarker, QStringView endMarker, QStringView text);
