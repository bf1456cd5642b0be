#pragma once
// The one option grammar of every pagewright-cli command: "--name value" and
// "--name=value", flags without a value, "--" ends the options, and anything
// else is an operand. Options keep their order, so that a command can tie an
// option to the one before it (a keyword's colour).
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct TCliOption {
    const char *Name; // with its dashes: "--keyword"
    bool TakesValue;
};

struct TCliArgument {
    QString Name;  // as declared
    QString Value; // empty for a flag
};

struct TCliArguments {
    QList<TCliArgument> Options; // in the order given
    QStringList Operands;

    bool Has(const char *name) const;
    // The last value given for the option, or `otherwise`.
    QString Value(const char *name, const QString &otherwise = QString()) const;
    QStringList Values(const char *name) const;
};

// Reads `args` against the command's options. Returns the error to show
// (naming the option), empty when the arguments fit.
QString ParseCliArguments(const QStringList &args, const std::vector<TCliOption> &options, TCliArguments &parsed);
