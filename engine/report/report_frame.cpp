// The frame around the sections: header, thumbnails, footer and spacing.
#include "engine/report/report_builder.h"

#include "engine/report/report_text_table.h"
#include "engine/report/report_addresses.h"
#include "engine/report/report_run_facts.h"
#include "engine/report/report_templates.h"
#include "engine/report/report_text.h"
#include "engine/report/suggestion_register.h"
#include "base/lang/language.h"
#include "base/template/simple_template_engine.h"
#include "base/url/url_functions.h"

#include <QFileInfo>

namespace {

// Template flags are either "y" or an empty string.
const QString Yes = QStringLiteral("y");

// Number_of_Pages is the highest page index: 1 turns on the first competitor and 2 turns on both.
void SetCompetitorFlags(TSimpleTemplateEngine &engine, int Number_of_Pages)
{
    engine.SetVariable(QStringLiteral("has_competitor1"), Number_of_Pages >= 1 ? Yes : QString());
    engine.SetVariable(QStringLiteral("has_competitor2"), Number_of_Pages >= 2 ? Yes : QString());
}

// A warning for every page a server answered with an error: its figures
// are those of the error page.
QString Error_Answer_Warning(const TReportContext &context)
{
    QStringList lines;
    // Index 0 gets the wording for the user's page and every other index gets the competitor
    // wording.
    for (int i = 0; i <= context.Number_of_Pages(); ++i) {
        const clPage *page = context.PageAt(i);
        if (!page || !page->Is_Error_Answer())
            continue;
        const TReportText text = i == 0 ? TReportText::strErrorAnswerYourPage : TReportText::strErrorAnswerCompetitor;
        // The address is shown without credentials and the whole line is escaped because it embeds
        // page data. No error answers give an empty string.
        lines.append(Html_Escape_Text(
            ReportText(text).arg(AddressWithoutCredentials(page->URL())).arg(page->Http_Status())));
    }
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

QString Page_Thumbnail_Name(int page)
{
    // Page 1 gives "Page_T1.JPG".
    return QStringLiteral("Page_T%1.JPG").arg(page);
}

QString Page_Picture_Name(int page)
{
    return QStringLiteral("Page_%1.JPG").arg(page);
}

QString Product_Web_Site()
{
    return QStringLiteral("https://www.tallowby.com/pagewright/");
}

QString Logo_Extension(const QString &logoPath)
{
    const QString name = QFileInfo(logoPath).fileName();
    // Only the file name is searched, so a dot in a folder name is ignored: "/a.b/logo" gives ""
    // and "x/logo.tar.png" gives ".png".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString Report_Logo_Image_Name(const TReportEnvironment &environment)
{
    const QString &logo = environment.Settings.LogoImg;
    // The same test CopyAssets uses, so the header names custom_logo exactly when that copy is
    // made.
    if (!logo.isEmpty() && QFileInfo(logo).isFile())
        return QStringLiteral("custom_logo") + Logo_Extension(logo);
    return QStringLiteral("applogo.png");
}

QString Report_Created_With_Text(const TReportContext &context)
{
    const TGeneralSettings &settings = context.Environment.Settings;
    if (settings.BrandName.isEmpty()) {
        return ReportText(TReportText::strReportCreatedWith)
            .arg(Product_Web_Site());
    }
    // The brand's own line; the name is the user's text, shown as text.
    QString brand = Html_Escape_Text(settings.BrandName);
    if (const QString url = settings.GetFullBrandUrl(); !url.isEmpty())
        brand = Link_snippet(url, brand);
    return ReportText(TReportText::strReportCopyright)
        .arg(QString::number(context.Environment.Year), brand);
}

QString Load_Header_Of_Report(TReportContext &context, int Number_of_Pages, const QString &Title,
                              const QString &subtitle, bool Large)
{
    TSimpleTemplateEngine engine;
    const TGeneralSettings &settings = context.Environment.Settings;

    // The name of the user's page, falling back to "HTML" when that is empty.
    QString presentable = Set_Domain_name_or_URL(context, 0, 0, false);
    if (presentable.isEmpty())
        presentable = QStringLiteral("HTML");
    engine.SetVariable(QStringLiteral("presentableurl"), presentable);
    engine.SetVariable(QStringLiteral("lang"), Interface_Language_Code());
    const QString brandUrl = settings.GetFullBrandUrl();
    // The brand URL falls back to the product's site and is escaped before it enters the template.
    engine.SetVariable(QStringLiteral("brand_url"), Html_Escape_Text(brandUrl.isEmpty() ? Product_Web_Site() : brandUrl));
    engine.SetVariable(QStringLiteral("logo_img"), Report_Logo_Image_Name(context.Environment));

    engine.SetVariable(QStringLiteral("strQualityAndPerformance"),
                       ReportText(TReportText::strQualityAndPerformance));
    engine.SetVariable(QStringLiteral("strKeywordDensityTitle"),
                       ReportText(TReportText::strKeywordDensityTitle));
    engine.SetVariable(QStringLiteral("strDensityCharts"), ReportText(TReportText::strDensityCharts));
    engine.SetVariable(QStringLiteral("strWordCloudView"), ReportText(TReportText::strWordCloudView));
    engine.SetVariable(QStringLiteral("strSpiderView"), ReportText(TReportText::strSpiderView));
    engine.SetVariable(QStringLiteral("strKeywordCloud"), ReportText(TReportText::strKeywordCloud));
    engine.SetVariable(QStringLiteral("strSuggestions"), ReportText(TReportText::strSuggestions));
    engine.SetVariable(QStringLiteral("strTechnicalChecks"), ReportText(TReportText::strTechnicalChecks));
    engine.SetVariable(QStringLiteral("has_technical"), context.HasTechnicalChecks ? Yes : QString());

    SetCompetitorFlags(engine, Number_of_Pages);
    const int highest = context.Highest_Keyword_Index();
    engine.SetVariable(QStringLiteral("keywords_high"), QString::number(highest));
    // One colour per keyword of the user's page, named color0, color1 and so on. k stays below
    // that page's keyword count, so KeywordAt finds each one; with no keywords highest is -1 and
    // no colour is set.
    for (int k = 0; k <= highest; ++k)
        engine.SetVariable(QStringLiteral("color") + QString::number(k), context.KeywordAt(0, k)->wsColor);
    engine.SetVariable(QStringLiteral("largetitle"), Large ? Yes : QString());
    Set_Title_Variables(engine, Title, subtitle);
    engine.SetVariable(QStringLiteral("pageurl"), Html_Escape_Text(Web_site_address(context, 0)));
    engine.SetVariable(QStringLiteral("error_answer"), Error_Answer_Warning(context));
    // The complete report says what was analysed and how; the views link to it.
    engine.SetVariable(QStringLiteral("run_facts"), Large ? Report_Run_Facts(context) : QString());
    return Run_Report_Template(context, engine, QStringLiteral("Report Header.txt"));
}

QString Add_Pages_Thumbnails(TReportContext &context, int Number_of_Pages)
{
    QString fragment;
    {
        TSimpleTemplateEngine engine;
        engine.SetVariable(QStringLiteral("strCompetitor"), ReportText(TReportText::strCompetitor));
        engine.SetVariable(QStringLiteral("strYourWebPage"), ReportText(TReportText::strYourWebPage));
        SetCompetitorFlags(engine, Number_of_Pages);
        // All three page slots are filled even when there are fewer pages, and the has_competitor
        // flags decide what the template shows. Names count from 1: page 0 fills url1, imgurl1,
        // imgsharp1 and presentableurl1.
        for (int page = 0; page < 3; ++page) {
            const QString n = QString::number(page + 1);
            engine.SetVariable(QStringLiteral("url") + n, Html_Escape_Text(Web_site_address(context, page)));
            const QString folder = QLatin1String(REPORT_FILES_FOLDER) + u'/';
            engine.SetVariable(QStringLiteral("imgurl") + n, folder + Page_Thumbnail_Name(page));
            engine.SetVariable(QStringLiteral("imgsharp") + n, folder + Page_Picture_Name(page));
            engine.SetVariable(QStringLiteral("presentableurl") + n, Set_Pages_URL(context, page));
        }
        fragment = Run_Report_Template(context, engine, QStringLiteral("Report thumbnails.txt"));
    }

    QString text;
    // Zero or one competitor picks the single-site text; two competitors pick the with-competitors
    // text.
    if (Number_of_Pages < 2) {
        text = ReportText(TReportText::Sugg_Introductory_Single_Site);
    } else {
        text = ReportText(TReportText::Sugg_Introductory_With_Competitors);
    }
    QString bulb;
    // Registered under the key "introductory", which keeps a repeat call from listing it twice.
    AddGeneralSuggestion(context, bulb, QStringLiteral("introductory"), text, text);
    return fragment;
}

QString Add_Table_Footer(TReportContext &context)
{
    TSimpleTemplateEngine engine;
    engine.SetVariable(QStringLiteral("strReportCreatedWith"), Report_Created_With_Text(context));
    // Which browser read the pages: a current engine may read a page
    // differently from an older one.
    const QString browser = context.GAnalyse_Result.Browser;
    engine.SetVariable(QStringLiteral("strBrowser"),
                       browser.isEmpty() ? QString() : QStringLiteral(" &middot; ") + Html_Escape_Text(browser));
    return Run_Report_Template(context, engine, QStringLiteral("Report table footer.txt"));
}

QString Add_Spacing(TReportContext &context)
{
    TSimpleTemplateEngine engine;
    // The spacing fragment takes no variables.
    return Run_Report_Template(context, engine, QStringLiteral("Report spacing.txt"));
}
