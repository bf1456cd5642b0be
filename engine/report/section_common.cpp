/*
 * Provides small helpers shared by the report sections. Some read a measurement's fields and give
 * 0 when the measurement is null. Others name page columns, keyword anchors and the display of the
 * user's keywords. One sets the page-column headings and the competitor flags that templates test.
 */
#include "engine/report/section_common.h"

#include "engine/report/report_text_table.h"
#include "engine/report/report_text.h"
#include "base/template/simple_template_engine.h"

QString Keyword_Anchor(int Index_of_Keyword)
{
    return QStringLiteral("Keyword") + QString::number(Index_of_Keyword);
}

quint32 Word_Count_Of(const clValue *value)
{
    return value ? value->cWord_Count : 0;
}

quint32 Keyword_Count_Of(const clValue *value)
{
    return value ? value->cKeyword_count : 0;
}

double Frequency_Of(const clValue *value)
{
    return value ? value->rKeyword_frequency : 0.0;
}

double Prominence_Of(const clValue *value)
{
    return value ? value->rKeyword_Prominence : 0.0;
}

bool Is_Local_File_Page(const clPage *page)
{
    return page && page->wsURL.toLower().startsWith(QLatin1String("file:///"));
}

QString Page_Var(const char *name, int Index_of_Page)
{
    // Columns are numbered from 1: Page_Var("domain", 0) gives "domain1".
    return QString::fromLatin1(name) + QString::number(Index_of_Page + 1);
}

QString Keyword_Display(const TReportContext &context, int Index_of_Keyword)
{
    // Only page 0's keyword list is read; a missing keyword gives an empty string.
    const clKeyword *keyword = context.KeywordAt(0, Index_of_Keyword);
    return keyword ? Html_Escape_Text(keyword->wsKeyword) : QString();
}

void Set_Page_Column_Variables(TSimpleTemplateEngine &engine, int Number_of_Pages)
{
    engine.SetVariable(QStringLiteral("strYourWebPage"), ReportText(TReportText::strYourWebPage));
    engine.SetVariable(QStringLiteral("strCompetitor"), ReportText(TReportText::strCompetitor));
    // Number_of_Pages 0 sets neither flag, 1 sets only has_competitor1, and 2 or more set both.
    if (Number_of_Pages >= 1)
        engine.SetVariable(QStringLiteral("has_competitor1"), QStringLiteral("y"));
    if (Number_of_Pages >= 2)
        engine.SetVariable(QStringLiteral("has_competitor2"), QStringLiteral("y"));
}
