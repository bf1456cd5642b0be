#pragma once
// The main program: start-up (settings, language, the window), the command
// line and the error dialog for errors nothing else caught.
#include <QApplication>

class TPagewrightApplication : public QApplication {
public:
    TPagewrightApplication(int &argc, char **argv);
    // Shows an error that escaped an event handler instead of ending the program.
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs the program: `pagewright [PROJECT [-monitor]]`.
int Run_Pagewright(int argc, char **argv);
