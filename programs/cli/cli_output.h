#pragma once
// Writing text to the terminal: UTF-8, Linux line ends.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

void CliWrite(std::FILE *stream, const QByteArray &utf8);
void CliWrite(std::FILE *stream, const QString &text);
// The largest input file the commands read: 256 MB.
inline constexpr qint64 kCliInputFileLimit = qint64(256) * 1024 * 1024;

// Reads the file at `path` into `bytes`. A file over kCliInputFileLimit is
// refused, and so is endless input (a pipe, /dev/zero): no more than the limit
// and one byte is ever read. On failure returns false with `error` saying why
// ("cannot read \"x\": ..." or "\"x\" is 257.0 MB (...); ...").
bool CliReadInputFile(const QString &path, QByteArray &bytes, QString &error);

// Writes a command's result and makes sure it arrived: flushed, and the
// stream's error checked. Returns why it could not be written ("cannot write
// the output: the disk is full"), empty when it was.
QString CliWriteOutput(std::FILE *stream, const QByteArray &bytes);

// Backslash, CR and LF written as \\, \r and \n, so one value stays one line.
QString CliEscapeLine(const QString &text);

// Whether the arguments ask for JSON (--json), read before they are checked,
// so that even a refusal of them can be told in JSON.
bool CliJsonAsked(const QStringList &args);
// A refusal or failure as JSON, {"error": "..."}, for scripts that read the
// JSON instead of standard error.
void CliWriteErrorJson(std::FILE *stream, const QString &message);

// A command's failure: "pagewright-cli COMMAND: MESSAGE" on standard error.
// Returns `status`.
int CliCommandFailure(std::FILE *err, const char *command, const QString &message, int status);
