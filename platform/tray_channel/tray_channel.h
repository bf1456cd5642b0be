#pragma once
// What the main program and the tray program say to each other.
//
// The tray program listens on a QLocalServer named after its window class,
// in the user's runtime folder (one per user, out of other users' reach).
// A client connects, writes one command line ("<command>\n") and waits for
// the line "ok\n", which the tray program sends once it has handled the
// command. When connecting is refused for lack of rights (the tray program
// runs with other rights than the main program), the main program leaves
// the empty flag file in the application data directory instead; the tray
// program looks for it at every timer tick, deletes it and reloads the list.

#include <QString>

inline constexpr char TRAY_WINDOW_CLASS_NAME[] = "Pagewright.Tray";

// The tray program closes.
inline constexpr char UM_CLOSE[] = "close";
// The tray program reloads the monitored-projects list.
inline constexpr char UM_MONITORLIST_CHANGED[] = "monitorlist-changed";
// The answer to a handled command.
inline constexpr char TRAY_COMMAND_HANDLED[] = "ok";

inline constexpr char MONITORLIST_CHANGED_FLAG_FILE[] = "monitorlist_changed.txt";

// The full server name both sides use: <runtime folder>/Pagewright.Tray.
QString Tray_Server_Name();

// <application data directory>/monitorlist_changed.txt; empty when there is
// no application data directory.
QString Monitorlist_Changed_Flag_Path();
