#pragma once
#include <QString>

// An hreflang value: "x-default", or a language (ISO 639-1, or three
// letters) with an optional script (four letters) and an optional region
// (ISO 3166-1 alpha-2, or three digits), separated by "-"; any letter case.
bool Is_Valid_Hreflang(const QString &value);
