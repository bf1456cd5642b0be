#pragma once
// Running the report's templates from the data folder.
#include "engine/report/report_context.h"

#include <QString>

class TSimpleTemplateEngine;

// The full path of a template file in the data folder's Templates folder.
QString Report_Template_Path(const TReportContext &context, const QString &TemplateFileName);
// Loads `TemplateFileName` from the Templates folder into `engine` and runs
// it once. A template with a syntax error gives the empty string; a missing
// or unreadable file throws TemplateFileError (base/template/template_file.h).
QString Run_Report_Template(const TReportContext &context, TSimpleTemplateEngine &engine,
                            const QString &TemplateFileName);
// Sets `title` and `subtitle` (an empty one stays unset).
void Set_Title_Variables(TSimpleTemplateEngine &engine, const QString &Title,
                         const QString &Subtitle);
