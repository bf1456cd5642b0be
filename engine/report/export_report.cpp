/*
 * Turns the working directory's "Full Report.html" into a standalone export. It copies the
 * Report_Files folder into an assets folder beside the target, points the page's references at
 * that folder, and uncomments the export-only blocks. Export_Report checks the folders, reads the
 * page, copies the assets and then writes the page through QSaveFile. It throws TReportExportError
 * at the first step that fails. The other three functions compute names and text for it.
 */
#include "engine/report/export_report.h"

#include "base/files/app_paths.h"
#include "base/files/copy_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QLatin1String ExportOnlyStart("<!-- export only");
const QLatin1String CommentEnd("-->");

} // namespace

QString Export_Assets_Folder_Name(const QString &exportFile)
{
    // completeBaseName drops only the last suffix, so "a.b.html" gives "a.b_Files".
    return QFileInfo(exportFile).completeBaseName() + QStringLiteral("_Files");
}

QString Export_Assets_Reference(const QString &assetsFolderName)
{
    QString out;
    out.reserve(assetsFolderName.size());
    // Only the listed characters are encoded; spaces and non-ASCII letters pass through unchanged.
    // For example, "R&D #2_Files" becomes "R%26D %232_Files".
    for (const QChar c : assetsFolderName) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '#': out += QLatin1String("%23"); break;
        case '?': out += QLatin1String("%3F"); break;
        case '"': out += QLatin1String("%22"); break;
        case '\'': out += QLatin1String("%27"); break;
        case '<': out += QLatin1String("%3C"); break;
        case '>': out += QLatin1String("%3E"); break;
        case '&': out += QLatin1String("%26"); break;
        default: out += c;
        }
    }
    return out;
}

QString Rewrite_Report_For_Export(const QString &reportHtml, const QString &assetsReference)
{
    QString text = reportHtml;
    // Only references that directly follow a double quote are rewritten; single-quoted or unquoted
    // ones stay as they are.
    text.replace(QStringLiteral("\"Report_Files/"), QLatin1Char('"') + assetsReference + QLatin1Char('/'));

    // One pass from left to right: each start marker goes, and with it the
    // first comment end after it.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(ExportOnlyStart, from);
        if (start < 0)
            break;
        out += QStringView(text).mid(from, start - from);
        const qsizetype afterMarker = start + ExportOnlyStart.size();
        const qsizetype end = text.indexOf(CommentEnd, afterMarker);
        // A marker with no closing "-->" is dropped, and the rest of the text is kept unchanged. A
        // closed block is traced like this: "a<!-- export only b --> c" becomes "a b  c".
        if (end < 0) {
            from = afterMarker;
            break;
        }
        out += QStringView(text).mid(afterMarker, end - afterMarker);
        from = end + CommentEnd.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

void Export_Report(const QString &workingDirectory, const QString &exportFile)
{
    const QFileInfo target(exportFile);
    const QString folder = target.absolutePath();
    // Both folders are checked before anything is read or created.
    if (workingDirectory.isEmpty() || !QFileInfo(workingDirectory).isDir())
        throw TReportExportError("There is no report to export: the working directory "
                                 + workingDirectory.toStdString() + " does not exist");
    if (!QFileInfo(folder).isDir())
        throw TReportExportError("The folder " + folder.toStdString() + " does not exist");

    const QString reportPath = With_Trailing_Slash(workingDirectory) + QStringLiteral("Full Report.html");
    QFile report(reportPath);
    if (!report.open(QIODevice::ReadOnly))
        throw TReportExportError("Cannot read the report " + reportPath.toStdString() + ": "
                                 + report.errorString().toStdString());
    const QString html = QString::fromUtf8(report.readAll());
    report.close();

    const QString assetsName = Export_Assets_Folder_Name(exportFile);
    const QString assets = With_Trailing_Slash(folder) + assetsName + QLatin1Char('/');
    // mkpath also succeeds when the folder already exists, so a repeated export reuses it.
    if (!QDir().mkpath(assets))
        throw TReportExportError("Cannot create the folder " + assets.toStdString());
    Copy_Files(With_Trailing_Slash(workingDirectory) + QStringLiteral("Report_Files/"), assets, true);

    const QByteArray bytes = Rewrite_Report_For_Export(html, Export_Assets_Reference(assetsName)).toUtf8();
    QSaveFile out(target.absoluteFilePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // or commit therefore leaves an existing target as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw TReportExportError("Cannot write the exported report " + exportFile.toStdString() + ": "
                                 + out.errorString().toStdString());
}
