#pragma once
// SIGTERM and SIGINT turned into a call on the event loop (a signal handler
// may do next to nothing itself): the handler writes one byte into a pipe that
// the loop watches. One watch per program; the handlers are restored when it
// goes.
#include <QObject>

#include <functional>

class QSocketNotifier;

class TTerminationWatch : public QObject {
public:
    explicit TTerminationWatch(std::function<void()> onTermination);
    ~TTerminationWatch() override;

private:
    std::function<void()> FOnTermination;
    QSocketNotifier *FNotifier = nullptr;
};

// The window's process-wide switches, before the application object exists:
// the embedded pages' engine runs without its sandbox for root (it refuses to
// start otherwise) and shares its GL context with the widgets.
void Prepare_Window_Process_Environment();
