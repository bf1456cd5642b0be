#pragma once
// User-visible texts are named: the name looks up the loaded language
// (Qt's ID-based translations), and the English default stands beside it in
// the code for when no language provides the text.
#include <QString>

// The translation of `id` in the current language, or `englishDefault`.
QString NamedText(const char *id, const char *englishDefault);
