#pragma once
// The supervisor of the user's local markup checker, run as a process of its
// own ("pagewright-analyze --checker-service"), detached from whoever started
// it. It takes the checker's lock (another supervisor holding it ends this
// one at once), starts the checker on a free port of 127.0.0.1 with a bounded
// Java heap, announces the port once the checker answers, and ends the
// checker when the port file has not been touched for the idle time or when
// the checker ends on its own. A failed start leaves its reason in the
// failure file for the processes waiting for it.
#include <QStringList>

// The command-line option that makes the analysis program the supervisor.
inline constexpr char kCheckerServiceOption[] = "--checker-service";

// Longest wait for a starting checker to answer.
inline constexpr int kCheckerStartLimitMs = 60000;
// The largest page the checker is sent; its own limit is set to the same.
inline constexpr qint64 kCheckerMaxPageBytes = 4 << 20;

// The Java command line that runs the checker on `port`.
QStringList CheckerJavaArguments(const QString &jar, int port);

// Runs the supervisor to its end; the process's exit status: 0 when the
// checker ran (or another supervisor has it), 1 when it could not start.
int RunCheckerService();
