#pragma once
// The analysis's side of the local markup checker: finds the user's running
// checker or has its supervisor start one, and says when it answers or why
// it cannot. Event-driven on the calling thread; a wait never lasts longer
// than the checker's start limit.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "engine/validation/local_checker_place.h"

// Why the checker cannot be used: the cause and what the user can do, in one
// sentence each, ready to show.
QString LocalCheckerProblem(const QString &cause, const QString &fix);

class TLocalChecker : public QObject {
    Q_OBJECT
public:
    explicit TLocalChecker(QObject *parent = nullptr);

    // Starts looking; Ready or Failed follows from the event loop (at once
    // when the checker already runs). `serviceProgram` is the program that
    // runs the supervisor (the analysis program); empty: the one this
    // process finds (Find_Analysis_Program).
    void Start(const QString &serviceProgram = QString());
    // Has the supervisor start the checker when none runs, without waiting
    // for it (the window at start-up). False when it cannot run here.
    static bool StartInBackground(const QString &serviceProgram = QString());

    bool IsReady() const { return FPort > 0; }
    bool HasFailed() const { return !FProblem.isEmpty(); }
    // The checker's port on 127.0.0.1 and its check address,
    // "http://127.0.0.1:PORT/", once ready.
    int Port() const { return FPort; }
    QString CheckAddress() const;
    const QString &Problem() const { return FProblem; }
    const TLocalCheckerPlace &Place() const { return FPlace; }
    // Keeps the checker from ending for idleness; false when it is gone.
    bool MarkUsed();

signals:
    void Ready();
    void Failed(const QString &problem);

private:
    void Poll();
    void Succeed(int port);
    void Fail(const QString &problem);

    TLocalCheckerPlace FPlace;
    QTimer FPoll;
    QElapsedTimer FClock;
    int FPort = 0;
    QString FProblem;
};
