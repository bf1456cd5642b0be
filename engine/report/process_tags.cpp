// The report's placeholder tags replaced by their values (the SEO guide's path).
#include "engine/report/report_context.h"
#include "engine/report/report_text.h"

#include "base/files/app_paths.h"
#include "engine/report/report_text_table.h"

QString ProcessTags(const TReportContext &context, const QString &Text)
{
    const QString guide = Without_Trailing_Slash(context.Environment.ApplicationPath)
                          + ReportText(TReportText::SeoGuidePath);
    QString out = Text;
    out.replace(QLatin1String("%%seoguide%%"), guide, Qt::CaseSensitive);
    return out;
}
