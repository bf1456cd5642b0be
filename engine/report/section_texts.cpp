/*
 * Each function looks up one shared suggestion text or label through ReportText, using its
 * TReportText id. This lets the quality, density, chart, suggestions and technical sections fetch
 * these texts without naming the text table. No state is kept, and the text is looked up again on
 * every call. Each Sugg_ function carries the same name as its enumerator, so a new shared
 * suggestion needs a matching enumerator and a one-line function in the same pattern.
 */
#include "engine/report/section_texts.h"

#include "base/text/analysis_text_table.h"
#include "engine/report/report_text_table.h"

QString Sugg_Need_More_Words_In_Page()
{
    return ReportText(TReportText::Sugg_Need_More_Words_In_Page);
}

QString Sugg_Empty_Meta_Description_General()
{
    return ReportText(TReportText::Sugg_Empty_Meta_Description_General);
}

QString Sugg_Short_Meta_Description()
{
    return ReportText(TReportText::Sugg_Short_Meta_Description);
}

QString Sugg_Long_Meta_Description()
{
    return ReportText(TReportText::Sugg_Long_Meta_Description);
}

QString Sugg_Page_Download_Time()
{
    return ReportText(TReportText::Sugg_Page_Download_Time);
}

// The returned text is whatever the table holds for this id; nothing here is cached or formatted.
QString Sugg_W3C_Errors()
{
    return ReportText(TReportText::Sugg_W3C_Errors);
}

QString Sugg_No_inbound_Links()
{
    return ReportText(TReportText::Sugg_No_inbound_Links);
}

QString Sugg_few_inbound_Links()
{
    return ReportText(TReportText::Sugg_few_inbound_Links);
}

QString Sugg_too_many_outbound_links()
{
    return ReportText(TReportText::Sugg_too_many_outbound_links);
}

QString Sugg_Not_Keyword_In_Title()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Title);
}

QString Sugg_Not_Keyword_In_Meta_Description()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Meta_Description);
}

QString Sugg_Not_Keyword_In_H1()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_H1);
}

QString Sugg_Not_Keyword_In_Page_Top()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Page_Top);
}

QString Sugg_Not_Keyword_In_Body()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Body);
}

QString Sugg_Not_Keyword_In_Bold()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Bold);
}

QString Sugg_Not_Keyword_In_Img_alt()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Img_alt);
}

QString Sugg_Empty_Title()
{
    return ReportText(TReportText::Sugg_Empty_Title);
}

QString Sugg_Empty_H1()
{
    return ReportText(TReportText::Sugg_Empty_H1);
}

QString Sugg_Not_Keyword_In_Url()
{
    return ReportText(TReportText::Sugg_Not_Keyword_In_Url);
}

QString Sugg_Keyword_Weight_Quite_High_In_Body()
{
    return ReportText(TReportText::Sugg_Keyword_Weight_Quite_High_In_Body);
}

QString Sugg_Keyword_Weight_Too_High_In_Body()
{
    return ReportText(TReportText::Sugg_Keyword_Weight_Too_High_In_Body);
}

QString Sugg_Keyword_Weight_Body_Top()
{
    return ReportText(TReportText::Sugg_Keyword_Weight_Body_Top);
}

// The labels do not share their enumerator's name: Label_Keyword reads strKeyword,
// Label_Back_To_Top reads strBackToTop and Label_Body reads strBody.
QString Label_Keyword()
{
    return ReportText(TReportText::strKeyword);
}

// The suggestions and technical sections both fill their strBackToTop template variable from this
// label.
QString Label_Back_To_Top()
{
    return ReportText(TReportText::strBackToTop);
}

QString Label_Body()
{
    return ReportText(TReportText::strBody);
}
