#include "programs/cli/analyze_outputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "programs/cli/cli_output.h"

namespace {

// Why the JSON cannot be written to `target` (before anything is loaded);
// empty when it can. A folder that does not exist yet is made when the JSON
// is written (it may be inside the --output folder the run creates), so the
// nearest folder that does exist decides.
QString jsonTargetProblem(const QString &target)
{
    if (target == u"-")
        return QString();
    const QFileInfo file(target);
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (file.exists())
        return file.isWritable() ? QString() : QStringLiteral("it is not writable");
    QFileInfo ancestor(file.absolutePath());
    while (!ancestor.exists() && !ancestor.isSymLink() && !ancestor.isRoot())
        ancestor.setFile(ancestor.absolutePath());
    if (!ancestor.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(ancestor.filePath());
    if (!ancestor.isWritable())
        return QStringLiteral("the folder \"%1\" is not writable").arg(ancestor.filePath());
    return QString();
}

} // namespace

QString Analyze_Output_Problem(const TAnalyzeArguments &parsed)
{
    const QString &output = parsed.Request.Options.WorkingDirectory;
    if (!output.isEmpty() && QDir(output).isRoot())
        return QStringLiteral("--output \"%1\": the file system root is no working directory").arg(output);
    if (!parsed.Json.isEmpty()) {
        const QString problem = jsonTargetProblem(parsed.Json);
        if (!problem.isEmpty())
            return QStringLiteral("--json \"%1\": cannot write there: %2").arg(parsed.Json, problem);
    }
    return QString();
}

bool Write_Analyze_Json(const QString &target, const QByteArray &json, const TCliStreams &streams)
{
    if (target == u"-") {
        CliWrite(streams.out, json);
        return true;
    }
    QFile file(target);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(json) != json.size()) {
        CliWrite(streams.err, QStringLiteral("pagewright-cli: cannot write \"%1\"\n").arg(target));
        return false;
    }
    return true;
}
