#pragma once
// The per-user settings store every program shares: one file in QSettings'
// INI format, ~/.config/Tallowby/Pagewright.conf (under $XDG_CONFIG_HOME when
// that is set), read and written through the settings codec
// (settings_codec.h). The branding and the monitored projects live in the
// group "Settings".
//
// A read parses the file as it is at that moment, so every read sees every
// change made before it, in this process or in another. A change is one
// read-modify-write of the file under its one lock file ("<file>.lock", see
// base/ini/ini_file.h), replacing the file atomically: readers never see half
// a change and two programs never lose each other's changes.
#include <QString>

#include <functional>

#include "base/settings/settings_codec.h"

inline constexpr char REG_ORGANIZATION[] = "Tallowby";
inline constexpr char REG_APPLICATION[] = "Pagewright";
inline constexpr char REG_SETTINGS_GROUP[] = "Settings";

// The store's file, where QSettings (native format, user scope) puts it.
QString Settings_File_Name();

// The stored values as the file holds them now; a missing or unreadable file
// holds none.
TSettingsValues Open_Reg_Location();

// Reads the store and applies the changes `change` makes from what it read,
// in one step under the store's lock; nothing is written when it makes none.
// `secret`: a value among them is for the owner's eyes only, so the file is
// created 0600 (and made so when it exists); a new store is always created
// 0600. Throws TRegistryError naming the file and the reason when the store
// cannot be read or written; the file is then as it was.
void Change_Settings(const std::function<void(const TSettingsValues &stored, TSettingsChanges &changes)> &change,
                     bool secret = false);
// The same for changes that do not depend on what is stored.
void Write_Settings_Changes(const TSettingsChanges &changes, bool secret = false);
