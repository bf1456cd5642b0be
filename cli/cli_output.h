#pragma once
// Writing text to the terminal: UTF-8, Linux line ends.
#include <QByteArray>
#include <QString>

#include <cstdio>

void CliWrite(std::FILE *stream, const QByteArray &utf8);
void CliWrite(std::FILE *stream, const QString &text);
// Backslash, CR and LF written as \\, \r and \n, so one value stays one line.
QString CliEscapeLine(const QString &text);
