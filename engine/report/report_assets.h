#pragma once
// Copying the program's report assets into a report's "Report_Files".
#include <QString>

// Copies the folder tree `from` into `to` (files and subfolders; existing
// files are replaced, links in the way are replaced rather than followed).
// Names beginning with "." are skipped and failures of single files are
// ignored, as for Copy_Files; unlike QFile::copy it does not force every
// file to the disk, which made the copy the slowest step of a report.
void Copy_Report_Assets(const QString &from, const QString &to);
