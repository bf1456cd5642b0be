#pragma once
// An INI file on disk. Reads take the file as it is now; every change is one
// read-modify-write under a lock file with an atomic replace, so two programs
// writing the same file (the main program and the tray monitor) never lose
// each other's changes or leave a half-written file.
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "analysis/ini/ini_document.h"

class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return m_fileName; }

    // The file's current content; a missing or unreadable file (or one over
    // 256 MB) reads as empty.
    // Text is UTF-8 (with or without byte-order mark), with Windows-1252 for
    // bytes that are not UTF-8.
    TIniDocument Read() const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    bool SectionExists(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSectionValues(const QString &section) const;

    // Applies `change` to the current content and writes the result (UTF-8) in
    // one locked step. Raises IniFileError when the file cannot be locked,
    // read (a file that exists is never replaced by what a failed read gave)
    // or written.
    void Update(const std::function<void(TIniDocument &)> &change);
    // The same for a file that must exist: when it is gone (looked at under
    // the lock), nothing is written and the result is false.
    bool UpdateExisting(const std::function<void(TIniDocument &)> &change);

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    bool changeFile(const std::function<void(TIniDocument &)> &change, bool onlyExisting);
    QString m_fileName;
};
