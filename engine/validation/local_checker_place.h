#pragma once
// Where the user's one local markup checker announces itself, so that every
// Pagewright process of the user shares it: a private folder in the user's
// runtime folder ($XDG_RUNTIME_DIR/pagewright-checker) holding
//   checker.lock   held by the checker's supervisor for as long as it runs
//   checker.port   "PORT PID" once the checker answers; touched on every use,
//                  so its age is the checker's idle time
//   checker.failed why the last start failed
//   checker.log    the checker's own output
//   style.css      the checker's style sheet, for saved answer pages
#include <QString>

#include <optional>

struct TLocalCheckerPlace {
    QString Folder;
    QString LockFile;
    QString PortFile;
    QString FailureFile;
    QString LogFile;
    QString StyleSheet;
    bool IsValid() const { return !Folder.isEmpty(); }
};

// The folder (created, readable by its owner only); an invalid place when it
// cannot be made or is not the user's own.
TLocalCheckerPlace LocalCheckerPlace();

struct TCheckerAddress {
    int Port = 0;
    qint64 Pid = 0; // the checker's process
};

// The port file's text ("PORT PID") read; nothing when it is not that.
std::optional<TCheckerAddress> CheckerAddressFromText(const QByteArray &text);
// The checker the port file names, when that process is alive; a port file
// left by a checker that is gone reads as none.
std::optional<TCheckerAddress> RunningChecker(const TLocalCheckerPlace &place);
// Writes the port file atomically.
bool WriteCheckerPort(const TLocalCheckerPlace &place, const TCheckerAddress &address);
// Marks the checker as used now (the port file's time).
void TouchChecker(const TLocalCheckerPlace &place);

// How long the checker may stay unused before it ends: 10 minutes, or
// PAGEWRIGHT_CHECKER_IDLE_SECONDS when that is a positive number.
int CheckerIdleSeconds();
