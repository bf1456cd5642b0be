#pragma once
// The main program's side of the change signal: tell a running tray
// program that the monitored-projects list changed.

#include <QString>

enum class TTrayCommandResult {
    Handled,      // the tray program answered that it handled the command
    NoTray,       // no tray program is listening
    AccessDenied, // a tray program listens but we may not connect
    Failed,       // anything else (no answer in time, broken connection)
};

// Connects to serverName, sends command and waits up to timeoutMs for the
// answer. Never throws.
TTrayCommandResult Send_Tray_Command(const QString& serverName, const char* command,
                                     int timeoutMs = 5000);

// Writes the empty flag file at flagPath (replacing one that is there).
bool Write_Monitorlist_Changed_Flag(const QString& flagPath);

// After each add or remove: sends UM_MONITORLIST_CHANGED to the tray
// program; when that is refused for lack of rights, writes the flag file
// instead. Other failures are ignored, as is a tray program that does not
// run (it reads the list when it starts).
TTrayCommandResult Notify_Tray_Monitorlist_Changed(const QString& serverName, const QString& flagPath,
                                                   int timeoutMs = 5000);
TTrayCommandResult Notify_Tray_Monitorlist_Changed();
