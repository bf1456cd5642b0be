#pragma once
// How the program's browsers introduce themselves to web servers.
#include <QString>

// The product's web address, shown in the user agent and wherever the
// program names its home.
inline constexpr char kProductWebAddress[] = "https://pagewright.app";

// "Pagewright (https://pagewright.app)".
QString BrowserUserAgent();
