#pragma once
// A command's usage lines. They open the command's --help and follow every
// refusal of its arguments, so each command writes them once.
#include <QByteArray>
#include <QString>

#include <cstdio>

struct TCliUsage {
    const char *Command; // "serp"
    const char *Lines;   // "Usage: pagewright-cli serp ...\n": one line or more

    // The usage lines, an empty line and `body`: the command's --help text.
    QByteArray Help(const QString &body) const;
    QByteArray Help(const char *body) const { return Help(QString::fromUtf8(body)); }
    // "pagewright-cli COMMAND: MESSAGE", the usage lines and where to read
    // more, on `err`. Returns CliUsageError.
    int Refuse(std::FILE *err, const QString &message) const;
};
