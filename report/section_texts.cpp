#include "report/section_texts.h"

#include "report/report_texts.h"

QString Sugg_Need_More_Words_In_Page()
{
    //% "Add more text so that your page contains at least 200 words. ..."
    return ReportText("Sugg_Need_More_Words_In_Page",
                      "Add more text so that your page contains at least 200 words. Anything over 1000 words, "
                      "however, will not give any further improvement. Make sure that your content is relevant "
                      "and unique. Do not use duplicate content from another page as this may exclude your page "
                      "from search results as a duplicate.");
}

QString Sugg_Empty_Meta_Description_General()
{
    //% "Use META description tag to describe your page in 15 to 30 words. ..."
    return ReportText("Sugg_Empty_Meta_Description_General",
                      "Use META description tag to describe your page in 15 to 30 words. Make sure that each page "
                      "of your website contains unique META description. Some search engines may use META "
                      "description when displaying your page in search results. Good description will increase "
                      "likehood that potential visitor will click on your link.");
}

QString Sugg_Short_Meta_Description()
{
    //% "Your META description is very short. ..."
    return ReportText("Sugg_Short_Meta_Description",
                      "Your META description is very short. Describe your page in 15 to 30 words. Make sure that "
                      "each page of your website contains unique META description. Some search engines may use "
                      "META description when displaying search results. Good description will increase likehood "
                      "that potential visitor will click on your link.");
}

QString Sugg_Long_Meta_Description()
{
    //% "Your META description is rather long. ..."
    return ReportText("Sugg_Long_Meta_Description",
                      "Your META description is rather long. It is best to describe your page in 15 to 30 words. "
                      "Make sure that each page of your website contains unique META description. Some search "
                      "engines may use META description when displaying search results. Good description will "
                      "increase likehood that potential visitor will click on your link.");
}

QString Sugg_Page_Download_Time()
{
    //% "Your web page is <b>very</b> slow. ..."
    return ReportText("Sugg_Page_Download_Time",
                      "Your web page is <b>very</b> slow. Make your web page faster by optimizing the code or "
                      "reducing the amount of information, especially the number and size of images. Average "
                      "visitor will abandon a website if it does not load within 7 seconds.");
}

QString Sugg_W3C_Errors()
{
    //% "Your web page code contains syntax errors. ..."
    return ReportText("Sugg_W3C_Errors",
                      "Your web page code contains syntax errors. Try fixing as many as you can. Syntax errors may "
                      "negatively affect your search engine optimization performance.");
}

QString Sugg_No_inbound_Links()
{
    //% "Your page has no backlinks (incoming links). ..."
    return ReportText("Sugg_No_inbound_Links",
                      "Your page has no backlinks (incoming links). The search engines rank pages that are linked "
                      "to from other sites higher than pages without backlinks. Having no backlinks at all might "
                      "get your page removed from the search engine index altogether.");
}

QString Sugg_few_inbound_Links()
{
    //% "Your page has less backlinks (incoming links) than your competitors. ..."
    return ReportText("Sugg_few_inbound_Links",
                      "Your page has less backlinks (incoming links) than your competitors. The search engines "
                      "rank pages that are linked to from other sites higher than pages without backlinks. The "
                      "more relevant links from <b>popular, high quality websites</b> your site gets, the more "
                      "valuable it will be considered by search engines.");
}

QString Sugg_too_many_outbound_links()
{
    //% "Remove some outbound links. ..."
    return ReportText("Sugg_too_many_outbound_links",
                      "Remove some outbound links. Search engines may penalize you if you display too many "
                      "outbound links on your page as it makes your page look like a so called link farm. We "
                      "recommend to have less than 50 outbound links.");
}

QString Sugg_Not_Keyword_In_Title()
{
    //% "Add keyword to your page title; ..."
    return ReportText("Sugg_Not_Keyword_In_Title",
                      "Add keyword to your page title; at the same time make sure that your page title is brief, "
                      "accurate and meaningful. Do not artificially stuff your page title with all the possible "
                      "keywords as this will harm individual keyword weights and make your web page look "
                      "unprofessional in the search results where page titles are often used.");
}

QString Sugg_Not_Keyword_In_Meta_Description()
{
    //% "If possible, add your keyword to your META description text. ..."
    return ReportText("Sugg_Not_Keyword_In_Meta_Description",
                      "If possible, add your keyword to your META description text. While this is less important "
                      "for better ranking, it may be good for your clickthrough. Some search engines may use META "
                      "description when displaying your page in search results. Having your keyword in your META "
                      "description will increase likehood that potential visitor will click on your link.");
}

QString Sugg_Not_Keyword_In_H1()
{
    //% "Use keyword in your H1 tag; ..."
    return ReportText("Sugg_Not_Keyword_In_H1",
                      "Use keyword in your H1 tag; at the same time make sure that your heading text is brief, "
                      "accurate and meaningful. Having keywords in your top level heading tag has proven to play "
                      "important role on ranking higher in search engines for that keyword.");
}

QString Sugg_Not_Keyword_In_Page_Top()
{
    //% "Make sure your keyword appears somewhere within the first 50 to 100 words on your page. ..."
    return ReportText("Sugg_Not_Keyword_In_Page_Top",
                      "Make sure your keyword appears somewhere within the first 50 to 100 words on your page. "
                      "This can have strong positive effect on your search engine rankings.");
}

QString Sugg_Not_Keyword_In_Body()
{
    //% "Add the keyword to your web page text at least several times, ..."
    return ReportText("Sugg_Not_Keyword_In_Body",
                      "Add the keyword to your web page text at least several times, at the same time make sure "
                      "that your text is accurate and meaningful and that it reads naturally.");
}

QString Sugg_Not_Keyword_In_Bold()
{
    //% "Create at least one occurrence of your keyword where it appears as bold text."
    return ReportText("Sugg_Not_Keyword_In_Bold",
                      "Create at least one occurrence of your keyword where it appears as bold text.");
}

QString Sugg_Not_Keyword_In_Img_alt()
{
    //% "For the best results the keyword should appear within alt parameter of an HTML image tag ..."
    return ReportText("Sugg_Not_Keyword_In_Img_alt",
                      "For the best results the keyword should appear within alt parameter of an HTML image tag "
                      "in your web page code at least once.  Make sure this occurrence is meaningful.");
}

QString Sugg_Empty_Title()
{
    //% "It is recommended to have keywords in your Title."
    return ReportText("Sugg_Empty_Title", "It is recommended to have keywords in your Title.");
}

QString Sugg_Empty_H1()
{
    //% "Use H1 tag to show your top level heading or page title. ..."
    return ReportText("Sugg_Empty_H1",
                      "Use H1 tag to show your top level heading or page title. H1 tag is very important for "
                      "search engine optimization. Make sure that your H1 tag contains your keyword, but at the "
                      "same time ensure that text within H1 tag is meaningful and keywords are integrated "
                      "naturally. Search engines do not like artificial keyword stuffing and may penalize you for "
                      "that.");
}

QString Sugg_Not_Keyword_In_Url()
{
    //% "It is recommended to have keywords in your URL. ..."
    return ReportText("Sugg_Not_Keyword_In_Url",
                      "It is recommended to have keywords in your URL. Some SEO researchers have found out that "
                      "this often has positive effect on ranking higher for your keyword.");
}

QString Sugg_Keyword_Weight_Quite_High_In_Body()
{
    //% "<b>Warning:</b> Your overall keyword density is rather high. ..."
    return ReportText("Sugg_Keyword_Weight_Quite_High_In_Body",
                      "<b>Warning:</b> Your overall keyword density is rather high. While it is still within the "
                      "acceptable limits, you may want to check your content and make sure it reads naturally and "
                      "does not contain artificial keyword stuffing.");
}

QString Sugg_Keyword_Weight_Too_High_In_Body()
{
    //% "<b>Warning:</b> Your overall keyword density is unusually high. ..."
    return ReportText("Sugg_Keyword_Weight_Too_High_In_Body",
                      "<b>Warning:</b> Your overall keyword density is unusually high. You risk to get penalized "
                      "by search engines for keyword stuffing. Either add more meaningful content or remove some "
                      "occurences of the keyword.");
}

QString Sugg_Keyword_Weight_Body_Top()
{
    //% "Try to add more keywords closer to the top of your page, but avoid artificial keyword stuffing!"
    return ReportText("Sugg_Keyword_Weight_Body_Top",
                      "Try to add more keywords closer to the top of your page, but avoid artificial keyword "
                      "stuffing!");
}

QString Label_Keyword()
{
    //% "Keyword"
    return ReportText("strKeyword", "Keyword");
}

QString Label_Back_To_Top()
{
    //% "Back to Top"
    return ReportText("strBackToTop", "Back to Top");
}

QString Label_Body()
{
    //% "Body"
    return ReportText("strBody", "Body");
}
