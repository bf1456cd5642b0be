#include "programs/cli/analyze_outputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/cli/cli_output.h"

namespace {

// Why the JSON cannot be written to `target` (before anything is loaded);
// empty when it can. Found by doing it: the folders missing on the way and
// the file are made, then removed again, so a folder that looks writable by
// its mode yet takes no file (a read-only or virtual file system) is found
// now, not after the whole run. An existing file is opened for appending,
// which leaves it as it is.
QString jsonTargetProblem(const QString &target)
{
    if (target == u"-")
        return QString();
    const QFileInfo file(target);
    if (file.isDir())
        return QStringLiteral("it is a folder");
    if (file.exists()) {
        QFile existing(target);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("it is not writable (%1)").arg(existing.errorString());
        return QString();
    }
    QStringList missing; // the folders to make, outermost first
    QFileInfo ancestor(file.absolutePath());
    while (!ancestor.exists() && !ancestor.isSymLink() && !ancestor.isRoot()) {
        missing.prepend(ancestor.absoluteFilePath());
        ancestor.setFile(ancestor.absolutePath());
    }
    if (!ancestor.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(ancestor.filePath());
    QString problem;
    QStringList made;
    for (const QString &folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            problem = QStringLiteral("cannot create the folder \"%1\": %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        made.prepend(folder);
    }
    if (problem.isEmpty()) {
        QFile probe(file.absoluteFilePath());
        if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            probe.close();
            probe.remove();
        } else {
            problem = QStringLiteral("cannot create a file in \"%1\": %2").arg(file.absolutePath(), probe.errorString());
        }
    }
    for (const QString &folder : made)
        ::rmdir(QFile::encodeName(folder).constData());
    return problem;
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
