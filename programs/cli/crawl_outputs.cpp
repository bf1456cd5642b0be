/*
 * Writes a finished crawl's outputs apart from its database. Each output is tried even after an
 * earlier one failed, and every failure adds one message to the list returned. The report always
 * goes into the output folder. The JSON goes to a named file, or through a temporary file to
 * standard output when the name is "-". CSV files are written only when a folder was given.
 */
#include "programs/cli/crawl_outputs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/crawl/crawl_csv.h"
#include "engine/crawl/crawl_json.h"
#include "engine/crawl/site_audit_report.h"
#include "programs/cli/cli_output.h"

namespace {

// "--json -": the document goes through a private file to standard output,
// so it is written by the one writer either way.
bool writeJsonToStream(const TCrawlSite &site, const QList<TSiteIssue> &issues, std::FILE *out, QString &error)
{
    // The temporary folder and its crawl.json are removed when `folder` goes out of scope at
    // return.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        error = folder.errorString();
        return false;
    }
    const QString path = folder.filePath(u"crawl.json"_qs);
    if (!Write_Crawl_Json(site, issues, path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    while (!file.atEnd()) {
        // Copies at most 1 MiB (1 << 20 bytes) per read, so the whole document is never held in
        // memory at once. The first write error ends the copy.
        error = CliWriteOutput(out, file.read(1 << 20));
        if (!error.isEmpty())
            return false;
    }
    return true;
}

} // namespace

QStringList Write_Crawl_Outputs(const TCrawlSite &site, const QList<TSiteIssue> &issues, const TCrawlOutputs &outputs,
                                const TCliStreams &streams)
{
    QStringList failed;
    QString error;
    if (!Write_Site_Audit_Report(site, issues, outputs.Folder, error))
        failed.append(QStringLiteral("cannot write the report into \"%1\": %2").arg(outputs.Folder, error));
    // Only the exact value "-" means standard output; any other non-empty value is a file path.
    if (outputs.Json == u"-") {
        if (!writeJsonToStream(site, issues, streams.out, error))
            failed.append(QStringLiteral("cannot write the JSON to standard output: %1").arg(error));
    } else if (!outputs.Json.isEmpty() && !Write_Crawl_Json(site, issues, outputs.Json, error)) {
        failed.append(QStringLiteral("cannot write \"%1\": %2").arg(outputs.Json, error));
    }
    if (!outputs.CsvFolder.isEmpty() && !Write_Crawl_Csv(site, issues, outputs.CsvFolder, error))
        failed.append(QStringLiteral("cannot write the CSV files into \"%1\": %2").arg(outputs.CsvFolder, error));
    return failed;
}
