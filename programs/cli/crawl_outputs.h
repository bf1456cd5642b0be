#pragma once
// The crawl command's outputs besides its database: the report in the output
// folder, --json and --csv.
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/crawl/crawl_site.h"
#include "programs/cli/cli_command.h"

struct TCrawlOutputs {
    QString Folder;    // the report's folder (absolute)
    QString Json;      // --json: a file, "-" for standard output, empty for none
    QString CsvFolder; // --csv: empty for none
};

// Writes every output; returns why each one that failed could not be written.
QStringList Write_Crawl_Outputs(const TCrawlSite &site, const QList<TSiteIssue> &issues, const TCrawlOutputs &outputs,
                                const TCliStreams &streams);
