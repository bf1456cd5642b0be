#pragma once
// Percent-encoding of a search keyword (and of a page address sent as a
// query value): UTF-8, with only the characters that cannot stand in a URL
// encoded. Letters, digits, "&", "+", "=", "?" and the like stay as they are;
// a "%" that already starts an escape ("%2F") is kept.
#include <QString>

QString EncodeQueryText(const QString &text);
