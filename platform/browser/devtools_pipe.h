#pragma once
// A headless Chromium-based browser started as our child, spoken to over the
// DevTools protocol on a pair of pipes (its file descriptors 3 and 4; no
// network port is opened). Each run gets a fresh profile folder that is
// removed when the browser has ended. Messages are JSON objects ended by a
// zero byte; commands are answered through callbacks on the thread that owns
// this object, events arrive as the Event signal, in the order sent.
#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTemporaryDir;
class QTimer;

class TDevToolsPipe : public QObject {
    Q_OBJECT
public:
    // `result` is the command's result object; `error` is empty on success,
    // else the browser's error message (or why no answer will come).
    using TAnswer = std::function<void(const QJsonObject &result, const QString &error)>;

    // Longest message accepted from the browser; a longer one ends the
    // connection rather than the memory.
    static constexpr qsizetype kMaxMessageBytes = qsizetype(768) * 1024 * 1024;
    // How long the browser may take to answer a command (unless the command
    // names another limit): past it the command is answered with an error.
    static constexpr int kAnswerLimitMs = 60000;
    // The end of the browser's error output kept to say why it ended.
    static constexpr qsizetype kKeptErrorOutputBytes = 4096;

    explicit TDevToolsPipe(QObject *parent = nullptr);
    // Closes the browser (asking first, then by force) and removes its profile.
    ~TDevToolsPipe() override;

    // Starts `program` with the fixed headless arguments plus `extraArguments`;
    // `preferences` (JSON) become the fresh profile's preferences. False
    // (with Error() saying why) when it cannot be started.
    bool Start(const QString &program, const QStringList &extraArguments = {}, const QByteArray &preferences = {});
    bool Running() const { return FPid > 0 && !FClosed; }
    // The browser's process id (its process group's too); 0 when none.
    qint64 ProcessId() const { return FPid; }
    QString Error() const { return FError; }

    // Sends a command to the browser (empty `sessionId`) or to an attached
    // target's session. Once the connection is closed every answer still
    // awaited, and every later command, is answered with an error; so is one
    // not answered within `answerLimitMs` (0: no limit of its own, for a
    // command whose wait is bounded by its caller).
    void Send(const QString &method, const QJsonObject &params = {}, const QString &sessionId = {},
              TAnswer answer = {}, int answerLimitMs = kAnswerLimitMs);

    // The arguments every start passes, besides the profile folder.
    static QStringList FixedArguments();
    // Removes the profiles that runs which were killed left behind: ours
    // only, and only those whose maker is no longer alive. The first start of
    // each process does it.
    static void RemoveProfilesOfDeadRuns();

signals:
    void Event(const QString &method, const QJsonObject &params, const QString &sessionId);
    // The connection ended (the browser exited or closed its end); `reason`
    // says how. Emitted once, from the event loop.
    void Closed(const QString &reason);

private:
    struct TPendingAnswer {
        TAnswer Answer;
        QString Method;
        qint64 Deadline = 0; // on FClock; 0: none
        int LimitMs = 0;
    };
    void OnReadable();
    void OnErrorOutput();
    void ExpireAnswers();
    // Why the browser ended, once it has: its exit status and the end of
    // its error output; empty while it runs.
    QString EndOfBrowser();
    void OnWritable();
    void FlushWrites();
    void Dispatch(const QByteArray &message);
    void CloseConnection(const QString &reason);
    void FailPendingAnswers(const QString &reason);
    void StopBrowser();

    qint64 FPid = 0;
    int FWriteFd = -1; // the browser reads its commands from this pipe
    int FReadFd = -1;  // and writes its answers and events into this one
    QSocketNotifier *FReadNotifier = nullptr;
    QSocketNotifier *FWriteNotifier = nullptr;
    QByteArray FIncoming;
    QByteArray FOutgoing;
    qint64 FNextId = 0;
    std::map<qint64, TPendingAnswer> FAnswers;
    QTimer *FAnswerWatch = nullptr; // ticks while an answer with a deadline is awaited
    QElapsedTimer FClock;
    int FErrorFd = -1; // the browser's standard error, unless it goes to ours
    QSocketNotifier *FErrorNotifier = nullptr;
    QByteArray FErrorOutput; // its last kKeptErrorOutputBytes
    bool FReaped = false;    // its exit status has been collected
    bool FClosed = false;
    QString FError;
    std::unique_ptr<QTemporaryDir> FProfile;
    // Cleared on destruction; answers given from the event loop check it.
    std::shared_ptr<bool> FAlive;
};
