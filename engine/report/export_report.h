#pragma once
// Exporting a finished report: "Full Report.html" of the working directory
// written to a file of the user's choice, with its assets in a folder beside
// it ("<file name without extension>_Files") and the page's references
// pointed there. Shared by the main window's Export Report command and the
// command line.
#include <QString>

#include <stdexcept>
#include <string>

class TReportExportError : public std::runtime_error
{
public:
    explicit TReportExportError(const std::string &message) : std::runtime_error(message) {}
};

// The assets folder's name for an exported file: "Site Report.html" gives
// "Site Report_Files".
QString Export_Assets_Folder_Name(const QString &exportFile);

// The assets folder's name as it stands inside an attribute value: spaces
// stay (browsers read them), while "%", "#", "?" and the characters that
// would end or break the attribute are percent-encoded.
QString Export_Assets_Reference(const QString &assetsFolderName);

// The report text rewritten for export: every `"Report_Files/` becomes
// `"<reference>/`, and every export-only block is uncommented (each
// "<!-- export only" is deleted together with the first "-->" after it).
QString Rewrite_Report_For_Export(const QString &reportHtml, const QString &assetsReference);

// Exports the working directory's report to `exportFile` (an existing file
// is replaced). Throws TReportExportError when the working directory, its
// report or the target folder does not exist, or a file cannot be written.
void Export_Report(const QString &workingDirectory, const QString &exportFile);
