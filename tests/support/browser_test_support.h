#pragma once
// Waiting for the browser without blocking its event loop.
#include "platform/browser/browser_control.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// Runs the event loop until `done` holds or `ms` have passed; true if it held.
inline bool WaitUntil(const std::function<bool()> &done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The outcome of one load.
struct TLoadOutcome {
    bool Completed = false;
    bool Ok = false;
};

// Starts a load with `start` and waits for its DocumentComplete.
inline TLoadOutcome LoadAndWait(TBrowserControl &browser, const std::function<void()> &start, int ms = 15000)
{
    TLoadOutcome outcome;
    auto connection = QObject::connect(&browser, &TBrowserControl::DocumentComplete,
                                       [&outcome](const QUrl &, bool ok) {
                                           outcome.Completed = true;
                                           outcome.Ok = ok;
                                       });
    start();
    WaitUntil([&] { return outcome.Completed; }, ms);
    QObject::disconnect(connection);
    return outcome;
}

inline std::optional<QVariant> RunScriptAndWait(TBrowserControl &browser, const QString &source)
{
    // Shared, so that an answer arriving after a time-out writes nowhere stale.
    auto result = std::make_shared<std::optional<QVariant>>();
    browser.RunScript(source, [result](const QVariant &value) { *result = value; });
    WaitUntil([&] { return result->has_value(); });
    return *result;
}

inline QString ReadyStateAndWait(TBrowserControl &browser)
{
    auto state = std::make_shared<std::optional<QString>>();
    browser.ReadyState([state](const QString &value) { *state = value; });
    WaitUntil([&] { return state->has_value(); });
    return state->value_or(QStringLiteral("<no answer>"));
}

// The renderer processes of the browser whose process group is `browserPid`.
inline QList<qint64> RendererProcesses(qint64 browserPid)
{
    QList<qint64> renderers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the fields after the name's ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == browserPid && cmdline.readAll().contains("--type=renderer"))
            renderers << pid;
    }
    return renderers;
}
