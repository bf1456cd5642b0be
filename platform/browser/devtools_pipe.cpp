/*
 * Starts a headless Chromium-based browser on a throw-away profile and exchanges protocol messages
 * with it over two pipes, each message a compact JSON text ended by a NUL byte. Start makes the
 * profile, the pipes and the process, and hands our pipe ends to socket notifiers. Send queues
 * commands and FlushWrites drains them without blocking, while OnReadable splits incoming bytes
 * and Dispatch either calls the answer stored under the message's id or emits Event. Every failure
 * goes through CloseConnection, which later fails the waiting answers and emits Closed. Callbacks
 * queued to the event loop check the shared FAlive flag, cleared by the destructor, before
 * touching the object.
 */
#include "platform/browser/devtools_pipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The current environment, handed unchanged to the browser by posix_spawn.
extern char **environ;

namespace {

// The descriptors the browser expects its protocol pipes on.
constexpr int kBrowserReadsFd = 3;
constexpr int kBrowserWritesFd = 4;
// Our ends are moved at least this high, clear of 0 to 4 in the child.
constexpr int kLowestOwnFd = 10;

// A write into a pipe the browser has closed must fail with EPIPE, not end
// this program.
void IgnoreBrokenPipes()
{
    // A function-local static makes this run once per process; later calls do nothing.
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
}

int MoveHigh(int fd)
{
    // F_DUPFD_CLOEXEC gives the lowest free descriptor at or above 10, marked close-on-exec, and
    // the original is closed. If a pipe end stayed at 3 or 4, one dup2 in the child could
    // overwrite another end before that end was copied.
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kLowestOwnFd);
    ::close(fd);
    return high;
}

// Reads and writes then return EAGAIN instead of waiting, which the read and write loops take as
// the cue to wait for their notifier.
void SetNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Where the throw-away profile goes: a memory-backed folder where there is
// one (the user's runtime folder, else /dev/shm), so that making and removing
// its files costs little; else the temporary folder.
QStringList ProfileBases()
{
    // ProfileBase tries the first two and falls back on the last; RemoveDeadProfiles sweeps all
    // three, so a profile is found again wherever it was made. An unset runtime variable gives an
    // empty entry.
    return {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm"), QDir::tempPath()};
}

QString ProfileBase()
{
    const QStringList bases = ProfileBases();
    // Only the two memory-backed candidates are checked; the temporary folder is taken without a
    // check as the last resort.
    for (const QString &folder : bases.first(2)) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable())
            return folder;
    }
    return bases.last();
}

// Profile folder names start with this, so the sweep matches only folders made here.
constexpr char kProfilePrefix[] = "pagewright-browser-";
// In each profile: who made it, as "PID START", START being the process's
// start time, so that a process id used again is not taken for the maker.
constexpr char kProfileOwnerFile[] = "pagewright-owner";

QByteArray ProcessStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // The command name in parentheses may itself hold spaces or parentheses, so fields are counted
    // from the last closing parenthesis, and the +2 skips it and the following space. The state
    // (field 3) is then index 0, so field 22 is index 19. Empty when the process is gone or the
    // text is too short.
    const QByteArray text = stat.read(4096);
    // Field 22 (start time), counted after the command's closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QByteArray OwnStamp()
{
    // Example: process 1234 with start time 5678 gives "1234 5678".
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + ' ' + ProcessStartTime(pid);
}

bool StampAlive(const QByteArray &stamp)
{
    // Trimmed first because the stamp is written with a trailing newline.
    const QList<QByteArray> parts = stamp.trimmed().split(' ');
    bool number = false;
    const qint64 pid = parts.value(0).toLongLong(&number);
    if (!number || pid <= 0 || parts.size() != 2)
        return true; // not a stamp of ours: leave it
    // Alive only when a process with that id exists and started at the same time; a reused id has
    // another start time and counts as dead, so its profile is removed.
    const QByteArray started = ProcessStartTime(pid);
    return !started.isEmpty() && started == parts.at(1);
}

// Profiles left by runs that were killed (their browser ends with them, the
// folder stays): ours only, and only those whose maker is no longer alive.
void RemoveDeadProfiles()
{
    // Every base is swept, not just the one ProfileBase picks now, since an earlier run may have
    // found a different one writable.
    for (const QString &base : ProfileBases()) {
        if (base.isEmpty())
            continue;
        const QFileInfoList folders = QDir(base).entryInfoList({QLatin1String(kProfilePrefix) + u'*'},
                                                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo &folder : folders) {
            struct stat status {};
            // Symbolic links and folders owned by another user are passed over; lstat reads the
            // folder itself, not what a link points to.
            if (folder.isSymLink() || ::lstat(QFile::encodeName(folder.filePath()).constData(), &status) != 0
                || status.st_uid != ::geteuid())
                continue;
            QFile owner(QDir(folder.filePath()).filePath(QLatin1String(kProfileOwnerFile)));
            if (!owner.open(QIODevice::ReadOnly))
                continue; // one being made, or not one of ours
            // At most 256 bytes are read, more than a stamp of two numbers needs.
            const QByteArray stamp = owner.read(256);
            owner.close();
            // Removed only when the stamp names a process that is gone; profiles of runs still
            // going carry a live stamp and stay.
            if (!StampAlive(stamp))
                QDir(folder.filePath()).removeRecursively();
        }
    }
}

QString SystemError(const char *what, int error)
{
    // Example: ("pipe", EMFILE) gives "pipe: " followed by the system's text for that error.
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// The last lines of the browser's error output, on one line and short.
QString ErrorOutputTail(const QByteArray &output)
{
    constexpr qsizetype kShown = 400;
    // Example: "a\n\n b " becomes "a | b". Text over 400 characters keeps only its last 400, after
    // a leading "...".
    QString text = QString::fromLocal8Bit(output).trimmed();
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    text = lines.join(QStringLiteral(" | "));
    return text.size() > kShown ? QStringLiteral("...") + text.right(kShown) : text;
}

} // namespace

// FAlive is the flag that queued callbacks hold weakly; FClock measures answer deadlines from
// construction.
TDevToolsPipe::TDevToolsPipe(QObject *parent)
    : QObject(parent)
    , FAlive(std::make_shared<bool>(true))
{
    FClock.start();
    FAnswerWatch = new QTimer(this);
    // Ticks every half second while some answer has a deadline, so a late answer is reported up to
    // about 500 ms after its limit.
    FAnswerWatch->setInterval(500);
    connect(FAnswerWatch, &QTimer::timeout, this, &TDevToolsPipe::ExpireAnswers);
}

// The flag goes false before StopBrowser, so callbacks already queued to the event loop do nothing
// when they run.
TDevToolsPipe::~TDevToolsPipe()
{
    *FAlive = false;
    StopBrowser();
}

void TDevToolsPipe::RemoveProfilesOfDeadRuns()
{
    // The same sweep Start makes on its first call.
    RemoveDeadProfiles();
}

QStringList TDevToolsPipe::FixedArguments()
{
    // --headless and --remote-debugging-pipe make the browser run without a window and speak the
    // protocol on descriptors 3 and 4. Start puts the profile folder, the extra arguments and the
    // first address after these.
    return {
        QStringLiteral("--headless"),
        QStringLiteral("--remote-debugging-pipe"),
        // Quiet on a closed network: nothing fetched or reported on its own.
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--disable-extensions"),
        QStringLiteral("--disable-domain-reliability"),
        QStringLiteral("--disable-client-side-phishing-detection"),
        QStringLiteral("--disable-breakpad"),
        QStringLiteral("--disable-crash-reporter"),
        QStringLiteral("--no-pings"),
        QStringLiteral("--metrics-recording-only"),
        QStringLiteral("--safebrowsing-disable-auto-update"),
        QStringLiteral("--disable-quic"),
        QStringLiteral("--password-store=basic"),
        QStringLiteral("--use-mock-keychain"),
        // Addresses load as typed (no automatic switch to https) and nothing
        // is translated, routed to media devices or optimised on a guess.
        QStringLiteral("--disable-features=HttpsUpgrades,HttpsFirstBalancedModeAutoEnable,Translate,"
                       "MediaRouter,OptimizationHints,AutofillServerCommunication,InterestFeedContentSuggestions"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--mute-audio"),
        QStringLiteral("--hide-scrollbars"),
    };
}

bool TDevToolsPipe::Start(const QString &program, const QStringList &extraArguments, const QByteArray &preferences)
{
    // Done before any write, so a write to a browser that has ended cannot end this program.
    IgnoreBrokenPipes();
    // The sweep runs once per process, on the first Start, before this run's own profile exists.
    static bool swept = false;
    if (!swept) {
        swept = true;
        RemoveProfilesOfDeadRuns();
    }
    // QTemporaryDir replaces the trailing XXXXXX with random characters and removes the folder
    // when FProfile is reset.
    FProfile = std::make_unique<QTemporaryDir>(ProfileBase() + u'/' + QLatin1String(kProfilePrefix)
                                               + QStringLiteral("XXXXXX"));
    if (!FProfile->isValid()) {
        FError = QStringLiteral("no temporary profile folder for the browser: %1").arg(FProfile->errorString());
        FProfile.reset();
        return false;
    }
    {
        // If the stamp cannot be written, the folder has no owner file and the sweep passes it
        // over.
        QFile owner(FProfile->filePath(QLatin1String(kProfileOwnerFile)));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(OwnStamp() + '\n');
    }
    if (!preferences.isEmpty()) {
        // The preferences go into Default/Preferences under the user data folder; a failed or
        // short write fails the start and removes the profile.
        QDir(FProfile->path()).mkpath(QStringLiteral("Default"));
        QFile file(FProfile->filePath(QStringLiteral("Default/Preferences")));
        if (!file.open(QIODevice::WriteOnly) || file.write(preferences) != preferences.size()) {
            FError = QStringLiteral("cannot write the browser's preferences: %1").arg(file.errorString());
            FProfile.reset();
            return false;
        }
    }

    int commands[2];
    int events[2];
    // The browser's error output comes to us, so that a browser that ends at
    // once can say why; PAGEWRIGHT_BROWSER_LOG keeps it on standard error.
    const bool keepLog = !qEnvironmentVariableIsEmpty("PAGEWRIGHT_BROWSER_LOG");
    // -1 marks the error pipe as absent when the log is kept; later steps test its ends against
    // zero to know.
    int errors[2] = {-1, -1};
    // Every pipe is close-on-exec: the child gets only the copies its file actions place on 2, 3
    // and 4.
    if (!keepLog && ::pipe2(errors, O_CLOEXEC) != 0) {
        FError = SystemError("pipe", errno);
        return false;
    }
    if (::pipe2(commands, O_CLOEXEC) != 0) {
        FError = SystemError("pipe", errno);
        return false;
    }
    if (::pipe2(events, O_CLOEXEC) != 0) {
        FError = SystemError("pipe", errno);
        ::close(commands[0]);
        ::close(commands[1]);
        return false;
    }
    // Moved before the file actions are built, so no end sits on 0 to 4 in the child.
    for (int *fd : {&commands[0], &commands[1], &events[0], &events[1]})
        *fd = MoveHigh(*fd);
    if (!keepLog) {
        errors[0] = MoveHigh(errors[0]);
        errors[1] = MoveHigh(errors[1]);
    }

    QStringList arguments = FixedArguments();
    arguments << QStringLiteral("--user-data-dir=") + FProfile->path();
    arguments << extraArguments;
    // The first page is empty; pages load only by command.
    arguments << QStringLiteral("about:blank");
    // storage owns the bytes and argv only points into them, so storage must not change or go away
    // until posix_spawn has returned.
    std::vector<QByteArray> storage;
    // posix_spawn does not search PATH, so this path is run as given.
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, our command pipe's read end becomes 3, the event pipe's write end becomes 4,
    // and standard input reads /dev/null.
    posix_spawn_file_actions_adddup2(&actions, commands[0], kBrowserReadsFd);
    posix_spawn_file_actions_adddup2(&actions, events[1], kBrowserWritesFd);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The browser's own log is noise to our users (missing desktop bus and
    // the like): only its end is kept, to say why it ended.
    if (!keepLog) {
        // Standard output is discarded and standard error goes into our error pipe; with the log
        // kept, both stay as inherited.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: the browser and every process it starts end together.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    // The child starts with no signal blocked and SIGPIPE back at its default, since an ignored
    // signal would otherwise be passed on to the browser.
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn returns an error number rather than setting errno.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(commands[0]);
    ::close(events[1]);
    // The parent's copies of the child's ends are closed whether or not the start worked, so that
    // once the browser and its helpers exit our reads see end of file.
    if (errors[1] >= 0)
        ::close(errors[1]);
    if (spawned != 0) {
        FError = QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
        ::close(commands[1]);
        ::close(events[0]);
        if (errors[0] >= 0)
            ::close(errors[0]);
        FProfile.reset();
        return false;
    }
    // From here the connection is live; both our ends become non-blocking.
    FPid = pid;
    FWriteFd = commands[1];
    FReadFd = events[0];
    SetNonBlocking(FWriteFd);
    SetNonBlocking(FReadFd);
    FReadNotifier = new QSocketNotifier(FReadFd, QSocketNotifier::Read, this);
    connect(FReadNotifier, &QSocketNotifier::activated, this, &TDevToolsPipe::OnReadable);
    FWriteNotifier = new QSocketNotifier(FWriteFd, QSocketNotifier::Write, this);
    // Off until FlushWrites meets a full pipe; an empty pipe is always writable, so left on it
    // would fire on every turn of the loop.
    FWriteNotifier->setEnabled(false);
    connect(FWriteNotifier, &QSocketNotifier::activated, this, &TDevToolsPipe::OnWritable);
    if (errors[0] >= 0) {
        FErrorFd = errors[0];
        SetNonBlocking(FErrorFd);
        FErrorNotifier = new QSocketNotifier(FErrorFd, QSocketNotifier::Read, this);
        connect(FErrorNotifier, &QSocketNotifier::activated, this, &TDevToolsPipe::OnErrorOutput);
    }
    return true;
}

void TDevToolsPipe::OnErrorOutput()
{
    // Reads until the pipe is empty and keeps only the last kKeptErrorOutputBytes bytes by
    // dropping the oldest, so the buffer cannot grow without bound.
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(FErrorFd, buffer, sizeof buffer);
        if (got > 0) {
            FErrorOutput.append(buffer, got);
            if (FErrorOutput.size() > kKeptErrorOutputBytes)
                FErrorOutput.remove(0, FErrorOutput.size() - kKeptErrorOutputBytes);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // End of file turns the notifier off; EAGAIN or another error just returns until the next
        // activation.
        if (got == 0 && FErrorNotifier)
            FErrorNotifier->setEnabled(false); // the browser and its helpers closed it
        return;
    }
}

QString TDevToolsPipe::EndOfBrowser()
{
    // Empty when no browser was started.
    if (FPid <= 0)
        return QString();
    // The pipe closes as the browser exits: its status follows at once.
    int status = 0;
    pid_t ended = 0;
    // Polls up to 50 times, 10 ms apart, about half a second in all; an empty result means the
    // browser has not ended yet or waitpid failed.
    for (int tries = 0; tries < 50; ++tries) {
        ended = ::waitpid(pid_t(FPid), &status, WNOHANG);
        if (ended != 0)
            break;
        QThread::msleep(10);
    }
    if (ended != pid_t(FPid))
        return QString();
    // Marks the process as reaped, so StopBrowser does not wait for it again.
    FReaped = true;
    // Reads what the browser wrote last, so the tail includes it.
    if (FErrorFd >= 0)
        OnErrorOutput();
    // Example: exit code 1 gives "exit status 1"; a kill by signal 9 gives "ended by signal 9".
    QString how = WIFEXITED(status) ? QStringLiteral("exit status %1").arg(WEXITSTATUS(status))
                : WIFSIGNALED(status) ? QStringLiteral("ended by signal %1").arg(WTERMSIG(status))
                                      : QStringLiteral("ended");
    const QString said = ErrorOutputTail(FErrorOutput);
    return said.isEmpty() ? how : how + QStringLiteral(": ") + said;
}

void TDevToolsPipe::Send(const QString &method, const QJsonObject &params, const QString &sessionId, TAnswer answer,
                         int answerLimitMs)
{
    // Before Start or after the connection closed, the answer still comes with the stored reason,
    // but from the event loop and never inside Send.
    if (FClosed || FWriteFd < 0) {
        std::weak_ptr<bool> alive = FAlive;
        const QString reason = FError.isEmpty() ? QStringLiteral("the browser is not running") : FError;
        QMetaObject::invokeMethod(
            this,
            [alive, answer = std::move(answer), reason] {
                const auto token = alive.lock();
                if (token && *token && answer)
                    answer({}, reason);
            },
            Qt::QueuedConnection);
        return;
    }
    // Ids start at 1 and only grow, so each pending answer has its own key in FAnswers.
    const qint64 id = ++FNextId;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (!sessionId.isEmpty())
        message.insert(QStringLiteral("sessionId"), sessionId);
    if (answer) {
        // Deadline 0 means no limit. Example: a limit of 2000 at clock 10000 gives deadline 12000,
        // and ExpireAnswers fails the answer on its first tick at or after that.
        const qint64 deadline = answerLimitMs > 0 ? FClock.elapsed() + answerLimitMs : 0;
        FAnswers.emplace(id, TPendingAnswer{std::move(answer), method, deadline, answerLimitMs});
        if (deadline > 0 && !FAnswerWatch->isActive())
            FAnswerWatch->start();
    }
    // Each message is one compact JSON text followed by a NUL byte, the separator used in both
    // directions.
    const QByteArray text = QJsonDocument(message).toJson(QJsonDocument::Compact);
    FOutgoing += text;
    FOutgoing += '\0';
    // Written at once where the pipe has room; the rest stays in FOutgoing for OnWritable.
    FlushWrites();
}

void TDevToolsPipe::FlushWrites()
{
    // Partial writes remove only what went out, so queued messages stay whole and in order.
    while (!FOutgoing.isEmpty() && FWriteFd >= 0) {
        const ssize_t written = ::write(FWriteFd, FOutgoing.constData(), size_t(FOutgoing.size()));
        if (written > 0) {
            FOutgoing.remove(0, written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // Pipe full: the write notifier calls FlushWrites again once there is room.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            FWriteNotifier->setEnabled(true);
            return;
        }
        // Mostly a browser that ended: then its end says why.
        const QString how = EndOfBrowser();
        // Any other error, or a write of zero bytes, closes the connection; the reason includes
        // EndOfBrowser's text when the process has ended.
        CloseConnection(how.isEmpty() ? QStringLiteral("the browser stopped reading its commands")
                                      : QStringLiteral("the browser ended unexpectedly (%1)").arg(how));
        return;
    }
    // Everything written: the notifier goes off. It is null before Start.
    if (FWriteNotifier)
        FWriteNotifier->setEnabled(false);
}

void TDevToolsPipe::OnWritable()
{
    FlushWrites();
}

void TDevToolsPipe::OnReadable()
{
    // A larger message arrives over several reads and is joined in FIncoming.
    char buffer[256 * 1024];
    for (;;) {
        const ssize_t got = ::read(FReadFd, buffer, sizeof buffer);
        if (got > 0) {
            // The search starts at the new bytes, since the older ones hold no NUL.
            qsizetype scanFrom = FIncoming.size();
            FIncoming.append(buffer, got);
            // Every complete message, in order; the rest waits for more.
            qsizetype start = 0;
            for (;;) {
                const qsizetype end = FIncoming.indexOf('\0', scanFrom);
                if (end < 0)
                    break;
                // Example: FIncoming "A\0B\0C" dispatches A, then B, and keeps C for the next
                // read.
                const QByteArray message = FIncoming.mid(start, end - start);
                start = end + 1;
                scanFrom = start;
                Dispatch(message);
                // A handler may close the connection; nothing more is dispatched then.
                if (FClosed)
                    return;
            }
            if (start > 0)
                FIncoming.remove(0, start);
            // Checked after complete messages are removed, so only an unfinished message above
            // kMaxMessageBytes ends the connection.
            if (FIncoming.size() > kMaxMessageBytes) {
                CloseConnection(QStringLiteral("the browser sent a message larger than %1 MB")
                                    .arg(kMaxMessageBytes / (1024 * 1024)));
                return;
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of file or a read error: the browser has ended or closed its end.
        const QString how = EndOfBrowser();
        CloseConnection(how.isEmpty() ? QStringLiteral("the browser ended unexpectedly")
                                      : QStringLiteral("the browser ended unexpectedly (%1)").arg(how));
        return;
    }
}

void TDevToolsPipe::Dispatch(const QByteArray &message)
{
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(message, &parseError).object();
    // Text that does not parse is dropped without a reply; parsed JSON that is not an object gives
    // an empty object.
    if (parseError.error != QJsonParseError::NoError)
        return; // not a message of the protocol: nothing can be done with it
    const auto id = object.value(QStringLiteral("id"));
    if (!id.isUndefined()) {
        // JSON numbers arrive as doubles and are turned back into the integer Send used. An id
        // with no entry (no callback given, or already expired) is ignored.
        const auto found = FAnswers.find(qint64(id.toDouble()));
        if (found == FAnswers.end())
            return;
        // Taken out of the map before the call, so the callback may send new commands or close the
        // connection without touching this entry.
        TAnswer answer = std::move(found->second.Answer);
        FAnswers.erase(found);
        const QJsonObject error = object.value(QStringLiteral("error")).toObject();
        // An error object without a message still yields a non-empty text, so an empty error text
        // alone means success.
        const QString errorText = error.isEmpty()
            ? QString()
            : error.value(QStringLiteral("message")).toString(QStringLiteral("the browser refused the command"));
        if (answer)
            answer(object.value(QStringLiteral("result")).toObject(), errorText);
        return;
    }
    // Messages without an id are events; sessionId is empty when an event carries none.
    emit Event(object.value(QStringLiteral("method")).toString(), object.value(QStringLiteral("params")).toObject(),
               object.value(QStringLiteral("sessionId")).toString());
}

void TDevToolsPipe::CloseConnection(const QString &reason)
{
    // Only the first reason counts; later calls are ignored.
    if (FClosed)
        return;
    FClosed = true;
    FError = reason;
    if (FReadNotifier)
        FReadNotifier->setEnabled(false);
    if (FWriteNotifier)
        FWriteNotifier->setEnabled(false);
    std::weak_ptr<bool> alive = FAlive;
    // Answers fail and Closed is emitted later from the event loop, not inside the read or write
    // that found the failure.
    QMetaObject::invokeMethod(
        this,
        [this, alive, reason] {
            const auto token = alive.lock();
            if (!token || !*token)
                return;
            FailPendingAnswers(reason);
            emit Closed(reason);
        },
        Qt::QueuedConnection);
}

void TDevToolsPipe::FailPendingAnswers(const QString &reason)
{
    std::map<qint64, TPendingAnswer> answers;
    // Swapped out first, so answers added by the callbacks are not part of this loop and none is
    // called twice.
    answers.swap(FAnswers);
    FAnswerWatch->stop();
    std::weak_ptr<bool> alive = FAlive;
    for (auto &[id, pending] : answers) {
        const auto token = alive.lock();
        // A callback may destroy this object; the loop then stops without touching it.
        if (!token || !*token)
            return;
        if (pending.Answer)
            pending.Answer({}, reason);
    }
}

void TDevToolsPipe::ExpireAnswers()
{
    const qint64 now = FClock.elapsed();
    std::vector<TPendingAnswer> late;
    bool waiting = false;
    for (auto it = FAnswers.begin(); it != FAnswers.end();) {
        // Deadline 0 never expires.
        if (it->second.Deadline > 0 && it->second.Deadline <= now) {
            late.push_back(std::move(it->second));
            it = FAnswers.erase(it);
            continue;
        }
        waiting = waiting || it->second.Deadline > 0;
        ++it;
    }
    // The timer stops when no remaining answer has a deadline; Send starts it again.
    if (!waiting)
        FAnswerWatch->stop();
    std::weak_ptr<bool> alive = FAlive;
    for (TPendingAnswer &pending : late) {
        const auto token = alive.lock();
        if (!token || !*token)
            return;
        // Example: a 2500 ms limit reads "within 2.5 seconds".
        pending.Answer({}, QStringLiteral("the browser did not answer %1 within %2 seconds")
                               .arg(pending.Method)
                               .arg(pending.LimitMs / 1000.0));
    }
}

void TDevToolsPipe::StopBrowser()
{
    // The notifiers are deleted before their descriptors are closed.
    delete FReadNotifier;
    FReadNotifier = nullptr;
    delete FWriteNotifier;
    FWriteNotifier = nullptr;
    delete FErrorNotifier;
    FErrorNotifier = nullptr;
    if (FWriteFd >= 0)
        ::close(FWriteFd);
    if (FReadFd >= 0)
        ::close(FReadFd);
    if (FErrorFd >= 0)
        ::close(FErrorFd);
    // Reset to -1 so that a second call, from the destructor, closes nothing twice.
    FWriteFd = FReadFd = FErrorFd = -1;
    if (FPid > 0) {
        // The profile is thrown away, so nothing is lost by not asking: the
        // whole group ends at once, also helpers the browser left behind.
        ::kill(-pid_t(FPid), SIGKILL);
        // Waits for the process unless EndOfBrowser already reaped it; repeats only when a signal
        // interrupts the wait.
        while (!FReaped && ::waitpid(pid_t(FPid), nullptr, 0) < 0 && errno == EINTR) {
        }
        // With FPid at 0, EndOfBrowser and a later StopBrowser leave the process alone.
        FPid = 0;
    }
    FProfile.reset(); // removes the profile folder
}
