// Running a report template from the data folder's Templates folder.
#include "engine/report/report_context.h"
#include "engine/report/report_templates.h"

#include "base/files/app_paths.h"
#include "base/template/simple_template_engine.h"

// The path is ApplicationPath with a trailing slash ensured, then "Templates/", then the file
// name, for example "…/Templates/Report keywords.txt".
QString Report_Template_Path(const TReportContext &context, const QString &TemplateFileName)
{
    return With_Trailing_Slash(context.Environment.ApplicationPath) + QStringLiteral("Templates/")
           + TemplateFileName;
}

QString Run_Report_Template(const TReportContext &context, TSimpleTemplateEngine &engine,
                            const QString &TemplateFileName)
{
    // The text is fetched through the context's TemplateText rather than read here. It is then
    // executed once with the variables already set on the engine.
    engine.SetTemplate(context.TemplateText(Report_Template_Path(context, TemplateFileName)));
    return engine.Execute();
}

void Set_Title_Variables(TSimpleTemplateEngine &engine, const QString &Title, const QString &Subtitle)
{
    // Both names are always passed, even when empty.
    engine.SetVariable(QStringLiteral("title"), Title);
    engine.SetVariable(QStringLiteral("subtitle"), Subtitle);
}
