#pragma once
// Suggestion texts and labels shared by the quality, density and chart
// sections: named, translatable texts with their English defaults.
#include <QString>

QString Sugg_Need_More_Words_In_Page();
QString Sugg_Empty_Meta_Description_General();
QString Sugg_Short_Meta_Description();
QString Sugg_Long_Meta_Description();
QString Sugg_Page_Download_Time();
QString Sugg_W3C_Errors();
QString Sugg_No_inbound_Links();
QString Sugg_few_inbound_Links();
QString Sugg_too_many_outbound_links();
QString Sugg_Not_Keyword_In_Title();
QString Sugg_Not_Keyword_In_Meta_Description();
QString Sugg_Not_Keyword_In_H1();
QString Sugg_Not_Keyword_In_Page_Top();
QString Sugg_Not_Keyword_In_Body();
QString Sugg_Not_Keyword_In_Bold();
QString Sugg_Not_Keyword_In_Img_alt();
QString Sugg_Empty_Title();
QString Sugg_Empty_H1();
QString Sugg_Not_Keyword_In_Url();
QString Sugg_Keyword_Weight_Quite_High_In_Body();
QString Sugg_Keyword_Weight_Too_High_In_Body();
QString Sugg_Keyword_Weight_Body_Top();

// Labels used by more than one section.
QString Label_Keyword();    // "Keyword"
QString Label_Back_To_Top();  // "Back to Top"
QString Label_Body();       // "Body"
