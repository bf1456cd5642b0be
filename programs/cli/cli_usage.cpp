/*
 * Builds a command's --help text and its refusal message from the same usage lines. Refuse puts
 * the "Run" line straight after Lines, so Lines needs its final newline.
 */
#include "programs/cli/cli_usage.h"

#include "programs/cli/cli_command.h"
#include "programs/cli/cli_output.h"

QByteArray TCliUsage::Help(const QString &body) const
{
    return (QString::fromUtf8(Lines) + u'\n' + body).toUtf8();
}

int TCliUsage::Refuse(std::FILE *err, const QString &message) const
{
    CliWrite(err, QStringLiteral("pagewright-cli %1: %2\n%3Run \"pagewright-cli %1 --help\" for more.\n")
                      .arg(QLatin1String(Command), message, QString::fromUtf8(Lines)));
    return CliUsageError;
}
