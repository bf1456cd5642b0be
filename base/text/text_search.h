#pragma once
// Case folding, exact substring search and replacement on UTF-16 text.
// Positions are 1-based UTF-16 code unit indexes.
#include <QString>
#include <QStringView>

// Every UTF-16 code unit mapped by the Unicode simple lower-case mapping;
// the result always has the length of the input.
QString StrToLowerW(QStringView text);

// 1-based position of the first case-sensitive occurrence of `search` that
// begins at or after `start`; 0 when there is none, when `start` is 0 or when
// `search` is empty or longer than the rest of `source`.
int StrPosW(QStringView search, QStringView source, int start = 1);

// Every non-overlapping occurrence of `search` (left to right, case-sensitive)
// replaced by `replacement`. An empty `search` leaves the source unchanged.
QString StrReplaceW(QStringView source, QStringView search, QStringView replacement);
