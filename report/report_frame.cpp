// The frame around the sections: header, thumbnails, footer and spacing.
#include "report/report_builder.h"

#include "report/report_texts.h"
#include "report/simple_template_engine.h"
#include "web/url_functions.h"

#include <QFileInfo>

namespace {

const QString Yes = QStringLiteral("y");

void SetCompetitorFlags(TSimpleTemplateEngine &engine, int Number_of_Pages)
{
    engine.SetVariable(QStringLiteral("has_competitor1"), Number_of_Pages >= 1 ? Yes : QString());
    engine.SetVariable(QStringLiteral("has_competitor2"), Number_of_Pages >= 2 ? Yes : QString());
}

} // namespace

QString Product_Web_Site()
{
    return QStringLiteral("https://www.tallowby.com/pagewright/");
}

QString Logo_Extension(const QString &logoPath)
{
    const QString name = QFileInfo(logoPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString Report_Logo_Image_Name(const TReportEnvironment &environment)
{
    const QString &logo = environment.Settings.LogoImg;
    if (!logo.isEmpty() && QFileInfo(logo).isFile())
        return QStringLiteral("custom_logo") + Logo_Extension(logo);
    return QStringLiteral("applogo.png");
}

QString Report_Created_With_Text(const TReportContext &context)
{
    const TGeneralSettings &settings = context.Environment.Settings;
    if (settings.BrandName.isEmpty()) {
        //% "Report created with <a href=\"%1\" target=\"_blank\">Pagewright</a>"
        return ReportText("strReportCreatedWith",
                          "Report created with <a href=\"%1\" target=\"_blank\">Pagewright</a>")
            .arg(Product_Web_Site());
    }
    // The brand's own line; the name is the user's text, shown as text.
    QString brand = Html_Escape_Text(settings.BrandName);
    if (!settings.BrandUrl.isEmpty())
        brand = Link_snippet(Html_Escape_Text(settings.GetFullBrandUrl()), brand);
    //% "Copyright &copy; %1 %2. All rights reserved."
    return ReportText("strReportCopyright", "Copyright &copy; %1 %2. All rights reserved.")
        .arg(QString::number(context.Environment.Year), brand);
}

QString Load_Header_Of_Report(TReportContext &context, int Number_of_Pages, const QString &Title,
                              const QString &subtitle, bool Large)
{
    TSimpleTemplateEngine engine;
    const TGeneralSettings &settings = context.Environment.Settings;

    QString presentable = Set_Domain_name_or_URL(context, 0, 0, false);
    if (presentable.isEmpty())
        presentable = QStringLiteral("HTML");
    engine.SetVariable(QStringLiteral("presentableurl"), presentable);
    engine.SetVariable(QStringLiteral("brand_url"),
                       settings.BrandUrl.isEmpty() ? Product_Web_Site() : settings.GetFullBrandUrl());
    engine.SetVariable(QStringLiteral("logo_img"), Report_Logo_Image_Name(context.Environment));

    //% "Quality &amp; Performance"
    engine.SetVariable(QStringLiteral("strQualityAndPerformance"),
                       ReportText("strQualityAndPerformance", "Quality &amp; Performance"));
    //% "Keyword Density"
    engine.SetVariable(QStringLiteral("strKeywordDensityTitle"),
                       ReportText("strKeywordDensityTitle", "Keyword Density"));
    //% "Density Charts"
    engine.SetVariable(QStringLiteral("strDensityCharts"), ReportText("strDensityCharts", "Density Charts"));
    //% "Word Cloud"
    engine.SetVariable(QStringLiteral("strWordCloudView"), ReportText("strWordCloudView", "Word Cloud"));
    //% "Spider View"
    engine.SetVariable(QStringLiteral("strSpiderView"), ReportText("strSpiderView", "Spider View"));
    //% "Keyword Cloud"
    engine.SetVariable(QStringLiteral("strKeywordCloud"), ReportText("strKeywordCloud", "Keyword Cloud"));
    //% "Suggestions"
    engine.SetVariable(QStringLiteral("strSuggestions"), ReportText("strSuggestions", "Suggestions"));

    SetCompetitorFlags(engine, Number_of_Pages);
    const int highest = context.Highest_Keyword_Index();
    engine.SetVariable(QStringLiteral("keywords_high"), QString::number(highest));
    for (int k = 0; k <= highest; ++k)
        engine.SetVariable(QStringLiteral("color") + QString::number(k), context.KeywordAt(0, k)->wsColor);
    engine.SetVariable(QStringLiteral("largetitle"), Large ? Yes : QString());
    Set_Title_Variables(engine, Title, subtitle);
    engine.SetVariable(QStringLiteral("pageurl"), Web_site_address(context, 0));
    return Run_Report_Template(context, engine, QStringLiteral("Report Header.txt"));
}

QString Add_Pages_Thumbnails(TReportContext &context, int Number_of_Pages)
{
    QString fragment;
    {
        TSimpleTemplateEngine engine;
        //% "Competitor"
        engine.SetVariable(QStringLiteral("strCompetitor"), ReportText("strCompetitor", "Competitor"));
        //% "Your web page"
        engine.SetVariable(QStringLiteral("strYourWebPage"), ReportText("strYourWebPage", "Your web page"));
        SetCompetitorFlags(engine, Number_of_Pages);
        for (int page = 0; page < 3; ++page) {
            const QString n = QString::number(page + 1);
            engine.SetVariable(QStringLiteral("url") + n, Web_site_address(context, page));
            engine.SetVariable(QStringLiteral("imgurl") + n,
                               QStringLiteral("Report_Files/Page_T") + QString::number(page)
                                   + QStringLiteral(".JPG"));
            engine.SetVariable(QStringLiteral("presentableurl") + n, Set_Pages_URL(context, page));
        }
        fragment = Run_Report_Template(context, engine, QStringLiteral("Report thumbnails.txt"));
    }

    QString text;
    if (Number_of_Pages < 2) {
        //% "<b>Important:</b> For best results you should compare your site to one or two competitors that rank higher than your site in search results. Pagewright can compare the sites to point out the parts that are better optimized in competing sites and suggest the ways to improve them in your site."
        text = ReportText("Sugg_Introductory_Single_Site",
                          "<b>Important:</b> For best results you should compare your site to one or two "
                          "competitors that rank higher than your site in search results. Pagewright can "
                          "compare the sites to point out the parts that are better optimized in competing "
                          "sites and suggest the ways to improve them in your site.");
    } else {
        //% "<b>Important:</b> Please note that while it is important to implement as many suggestions as you can, it is more important to have <b>meaningful content</b>. Do not artificially flood your web page with keywords just to outperform every single metric. Search engines are smart enough to detect so-called keyword stuffing and penalize such efforts. Rather make sure that you have <b>meaningful content that reads naturally</b> and come close or overcome your competitors in those metrics where it is possible without artificial keyword stuffing."
        text = ReportText("Sugg_Introductory_With_Competitors",
                          "<b>Important:</b> Please note that while it is important to implement as many "
                          "suggestions as you can, it is more important to have <b>meaningful content</b>. "
                          "Do not artificially flood your web page with keywords just to outperform every "
                          "single metric. Search engines are smart enough to detect so-called keyword "
                          "stuffing and penalize such efforts. Rather make sure that you have <b>meaningful "
                          "content that reads naturally</b> and come close or overcome your competitors in "
                          "those metrics where it is possible without artificial keyword stuffing.");
    }
    QString bulb;
    AddGeneralSuggestion(context, bulb, QStringLiteral("introductory"), text, text);
    return fragment;
}

QString Add_Table_Footer(TReportContext &context)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable(QStringLiteral("strReportCreatedWith"), Report_Created_With_Text(context));
    return Run_Report_Template(context, engine, QStringLiteral("Report table footer.txt"));
}

QString Add_Spacing(TReportContext &context)
{
    TSimpleTemplateEngine engine;
    return Run_Report_Template(context, engine, QStringLiteral("Report spacing.txt"));
}
