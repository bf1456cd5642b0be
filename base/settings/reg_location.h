#pragma once
// The per-user settings store both programs share: QSettings in its native
// format for "Tallowby" / "Pagewright" (~/.config/Tallowby/Pagewright.conf).
// The branding and the monitored projects live in the group "Settings".

#include <QSettings>

#include <memory>

inline constexpr char REG_ORGANIZATION[] = "Tallowby";
inline constexpr char REG_APPLICATION[] = "Pagewright";
inline constexpr char REG_SETTINGS_GROUP[] = "Settings";

// A fresh handle on the store's root. Handles are cheap: Qt shares the
// parsed file between them inside one process.
std::unique_ptr<QSettings> Open_Reg_Location();
