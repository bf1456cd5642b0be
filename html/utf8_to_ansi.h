#pragma once
// The reader's lenient UTF-8 to Windows-1252 decoding of one text run.
// Lead bytes are trusted: the bytes after a two- or three-byte lead are taken
// as continuation bytes without checking them, and whatever cannot be
// represented becomes 0xBF ("¿").
#include <QByteArray>
#include <QByteArrayView>

// Appends the decoded run to `out`.
void Utf8ToAnsiAppend(QByteArray &out, const char *run, qsizetype length);

// Decodes `text` in place (the result is never longer than the input).
void Utf8ToAnsiInPlace(QByteArray &text);

inline QByteArray Utf8ToAnsi(QByteArrayView run)
{
    QByteArray out;
    out.reserve(run.size());
    Utf8ToAnsiAppend(out, run.data(), run.size());
    return out;
}
