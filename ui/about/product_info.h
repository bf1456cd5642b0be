#pragma once
// The product's name, version and outside addresses, in one place: the About
// box, the options dialog and the main window's help commands take them from
// here.
#include <QString>

inline constexpr char PRODUCT_NAME[] = "Pagewright";
inline constexpr char PRODUCT_MAKER[] = "Tallowby";
inline constexpr char PRODUCT_COPYRIGHT_YEAR[] = "2026";

// The maker's home page; also the website address a report carries until the
// user sets one of their own.
inline constexpr char PRODUCT_HOME_URL[] = "https://pagewright.example/";
inline constexpr char PRODUCT_SUPPORT_URL[] = "https://pagewright.example/support/";
inline constexpr char PRODUCT_FORUM_URL[] = "https://pagewright.example/forum/";
inline constexpr char PRODUCT_DOCUMENTATION_URL[] = "https://pagewright.example/docs/";
inline constexpr char PRODUCT_SOCIAL_URL[] = "https://social.example/pagewright";

// The program's icon in the data folder (app_paths.h), relative to it.
inline constexpr char PRODUCT_ICON_FILE[] = "icons/pagewright.svg";

// The version as the About box shows it: the major and the minor number
// joined by ".", followed directly by the release number unless that is 0
// (2.9.0 gives "2.9", 2.9.1 gives "2.91"). The build number is never shown.
QString Version_Number_Text(int major, int minor, int release);

// Version_Number_Text of this build's version (the CMake project version).
QString Program_Version_Number();
