#pragma once
// Serialises changes of the monitored-projects list between processes.
//
// Each change is a read-modify-write of the settings file done while this
// lock is held. QSettings decides whether to re-read its file by comparing
// size and modification time (in milliseconds) with what it saw last, and
// file times on Linux advance only once per clock tick; two writes in the
// same tick with the same size would look like no change at all and a
// stale copy would be written back. So the lock also makes sure that a
// write done under it never shares its modification time with the state
// before it or with the next write: it waits for the clock to pass the
// file's time when it is taken and again before it is released.

#include <QLockFile>
#include <QString>

class TSettingsChangeLock {
public:
    // Takes the lock beside settingsFile ("<file>.projects.lock"; QSettings
    // itself uses "<file>.lock" for its own short writes). Throws
    // TRegistryError when it cannot be had within timeoutMs.
    explicit TSettingsChangeLock(const QString& settingsFile, int timeoutMs = 10000);
    ~TSettingsChangeLock();

    TSettingsChangeLock(const TSettingsChangeLock&) = delete;
    TSettingsChangeLock& operator=(const TSettingsChangeLock&) = delete;

private:
    QString settingsFile_;
    QLockFile lock_;
};

// Blocks until a file written now would carry a later modification time
// (milliseconds) than `path` has; returns at once when it does not exist.
// Gives up after a short while if the file's time lies in the future.
void Wait_Until_File_Time_Has_Passed(const QString& path);
