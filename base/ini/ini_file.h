#pragma once
// An INI file on disk. Reads take the file as it is now; every change is one
// read-modify-write under a lock file with an atomic replace, so two programs
// writing the same file (the main program and the tray monitor) never lose
// each other's changes or leave a half-written file.
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "base/ini/ini_document.h"

class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger files are not INI files this program wrote; reading one would only
// cost memory.
inline constexpr qint64 kMaxIniFileSize = qint64(256) * 1024 * 1024;

struct TIniUpdateOptions {
    // The file must exist (looked at under the lock): when it is gone,
    // nothing is written and the update returns false.
    bool MustExist = false;
    // The file holds a secret: created 0600, and made so when it exists.
    bool OwnerOnly = false;
};

// The one way project and settings files are changed.
//
// Symbolic links in `fileName` are resolved first, so every spelling of one
// file shares one lock ("<resolved file>.lock"). Under that lock the file's
// current content is read and parsed and handed to `change`, which edits the
// document in place and returns whether it is to be written (a caller can so
// run its own check-and-update under the lock, and decline to write). The
// result is written atomically (Write_File_Atomically): every line `change`
// did not touch keeps its bytes, and after any failure the file is exactly
// as it was. Returns whether the file was written.
//
// Throws IniFileError naming the file and the reason when the lock cannot be
// had (the folder is read-only, the disk is full, another writer holds it for
// more than 10 s), when a file that exists cannot be read (or is over
// kMaxIniFileSize: it is never replaced by what a failed read gave) or when
// it cannot be written. Exceptions thrown by `change` pass through and
// nothing is written.
bool Update_Ini_File(const QString &fileName, const std::function<bool(TIniDocument &)> &change,
                     const TIniUpdateOptions &options = {});

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return m_fileName; }

    // The file's current content; a missing or unreadable file (or one over
    // kMaxIniFileSize) reads as empty.
    // Text is UTF-8 (with or without byte-order mark), with Windows-1252 for
    // bytes that are not UTF-8, or UTF-16 after a byte-order mark.
    TIniDocument Read() const;
    // The same, but a file that exists and cannot be read, or is too large,
    // raises IniFileError saying why; a missing file reads as empty.
    TIniDocument ReadChecked() const;
    // Why the file, when it exists, cannot be read (or is too large), without
    // reading it; empty when nothing is found against it.
    QString ReadProblem() const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool SectionExists(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSectionValues(const QString &section) const;

    // Applies `change` to the current content and writes the result in one
    // locked step (Update_Ini_File). Raises IniFileError on failure.
    void Update(const std::function<void(TIniDocument &)> &change);
    // The same for a file that must exist: when it is gone (looked at under
    // the lock), nothing is written and the result is false.
    bool UpdateExisting(const std::function<void(TIniDocument &)> &change);

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    QString m_fileName;
};
