#pragma once
// Which Chromium-based program loads the pages: the one named by the user
// (analyze --browser, or the stored setting "browser"), else the first of the
// usual names found on PATH.
#include <QString>

// The Debian package that provides the browser.
inline constexpr char kBrowserPackage[] = "chromium";

// The program to start for `chosen` (a path, or a name looked up on PATH;
// empty: the first of the usual names on PATH), as an absolute path; empty
// when none is found, with `why` (if given) saying what was looked for.
QString FindBrowserProgram(const QString &chosen, QString *why = nullptr);

// "Chromium 156.0.8078.149" from the protocol's product text
// ("Chrome/156.0.8078.149" or "HeadlessChrome/...") and the program's name.
QString BrowserVersionText(const QString &product, const QString &program);
