// Generate_Report's frame with stand-in sections: fragment order, the seven
// files, header and thumbnails, branding, the asset and logo copies and the
// failures that must not pass as a finished report.
#include "engine/report/report_builder.h"
#include "engine/report/report_sections.h"
#include "engine/report/suggestion_register.h"
#include "base/template/simple_template_engine.h"
#include "base/template/template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString ShareDir = QStringLiteral(PW_SHARE_DIR "/");

// Stand-in sections: each names itself and its titles, and raises the same
// suggestions on every build (as the real ones do on the second pass).
QString Marker(const char *name, const QString &title, const QString &subtitle)
{
    return QStringLiteral("[%1|%2|%3]").arg(QLatin1String(name), title, subtitle);
}

QString FakeQuality(TReportContext &c, int pages, const QString &t, const QString &s)
{
    QString bulb;
    AddGeneralSuggestion(c, bulb, QStringLiteral("need_more_words_in_page"), QStringLiteral("More words."),
                         QStringLiteral("More words."));
    AddKeywordSuggestion(c, bulb, 1, QStringLiteral("Keyword1"), QStringLiteral("tip"),
                         QStringLiteral("Put it in the title."), QString(), QStringLiteral("no_keyword_in_title"));
    return Marker("Q", t, s) + QString::number(pages) + bulb;
}
QString FakeKeywords(TReportContext &c, int, const QString &t, const QString &s)
{
    QString bulb;
    AddKeywordSuggestion(c, bulb, 1, QStringLiteral("Keyword1"), QStringLiteral("tip"),
                         QStringLiteral("again"), QString(), QStringLiteral("no_keyword_in_title"));
    AddKeywordSuggestion(c, bulb, 3, QStringLiteral("Keyword3"), QStringLiteral("tip"),
                         QStringLiteral("Weight."), QStringLiteral("TITLE"), QStringLiteral("keyword_weight_too_low"));
    return Marker("K", t, s) + QStringLiteral("<a href=\"%%seoguide%%#density\">guide</a>");
}
QString FakeCharts(TReportContext &, int, const QString &t, const QString &s, bool skip)
{
    return Marker("C", t, s) + (skip ? QStringLiteral("skip") : QStringLiteral("show"));
}
QString FakeCloud(TReportContext &, int, const QString &t, const QString &s) { return Marker("W", t, s); }
QString FakeSpider(TReportContext &, int, const QString &t, const QString &s) { return Marker("S", t, s); }
QString FakeSuggestions(TReportContext &c, int keywords)
{
    QString out = QStringLiteral("[SUG kw=%1 general=").arg(keywords);
    for (const TGeneralSuggestion &g : c.GSuggestions_General)
        out += g.SugType + QLatin1Char(',');
    for (int k = 0; k < c.GSuggestions_Keyword.size(); ++k)
        out += QStringLiteral(" k%1=%2").arg(k).arg(c.GSuggestions_Keyword[k].size());
    return out + QLatin1Char(']');
}

TReportSectionBuilders FakeSections()
{
    TReportSectionBuilders s;
    s.Quality = &FakeQuality;
    s.KeywordDensity = &FakeKeywords;
    s.DensityCharts = &FakeCharts;
    s.WordCloud = &FakeCloud;
    s.Spider = &FakeSpider;
    s.Suggestions = &FakeSuggestions;
    return s;
}

const char *const Colors[] = {"#FF0000", "#00AA00", "#0000FF", "#FFAA00"};

// Three pages (the user's and two competitors) with four keywords.
std::unique_ptr<clAnalyse_Result> ThreePagesFourKeywords()
{
    auto result = std::make_unique<clAnalyse_Result>();
    result->Add_Page();
    result->Add_Page();
    const QString urls[] = {QStringLiteral("www.mysite.example/shop/shoes"),
                            QStringLiteral("https://rival.example/"), QStringLiteral("http://other.example/a")};
    const QString keywords[] = {QStringLiteral("shoes"), QStringLiteral("red shoes"), QStringLiteral("a&b"),
                                QStringLiteral("<h1>")};
    for (int p = 0; p < 3; ++p) {
        clPage &page = *result->Page[std::size_t(p)];
        page.wsURL = urls[p];
        for (int k = 1; k < 4; ++k)
            page.Add_Keyword();
        for (int k = 0; k < 4; ++k) {
            page.Keywords[std::size_t(k)]->wsKeyword = keywords[k];
            page.Keywords[std::size_t(k)]->wsColor = QLatin1String(Colors[k]);
        }
    }
    return result;
}

QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

class ReportFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        environment.ApplicationPath = ShareDir;
        environment.WorkingDirectory = work.path();
        environment.Year = 2031;
    }
    QString Generate(const clAnalyse_Result &result)
    {
        return Generate_Report(result, environment, FakeSections());
    }
    QString Out(const QString &name) const { return ReadText(work.path() + QLatin1Char('/') + name); }

    QTemporaryDir work;
    TReportEnvironment environment;
};

} // namespace

TEST_F(ReportFrame, CompleteReportHasEveryFragmentInOrder)
{
    const auto result = ThreePagesFourKeywords();
    EXPECT_EQ(Generate(*result), work.path() + QStringLiteral("/Full Report.html"));

    const QString full = Out(QStringLiteral("Full Report.html"));
    const QString spacing = QStringLiteral("<div class=\"pw-spacing\"></div>");
    const QStringList order = {
        QStringLiteral("<h1 class=\"pw-title large\">Optimization Report</h1>"),
        QStringLiteral("Complete web page analysis report"),
        QStringLiteral("class=\"pw-thumbs\""),
        QStringLiteral("[Q|Quality and Performance|Check the quality and performance of your web page and your competitors' pages]2"),
        spacing,
        QStringLiteral("[K|Keyword Density Analysis|Check keyword use on your page and compare it against competitors]"),
        spacing,
        QStringLiteral("[C|Keyword Density Charts|Visually compare keyword use with your competitors]skip"),
        spacing,
        QStringLiteral("[W|Word Cloud|Keyword weights visualized]"),
        spacing,
        QStringLiteral("[S|Search Spider View|This is how search engines see web pages]"),
        spacing,
        QStringLiteral("[SUG kw=4 general=introductory,need_more_words_in_page, k0=0 k1=1 k2=0 k3=1]"),
        QStringLiteral("<footer class=\"pw-footer\">"),
    };
    qsizetype at = 0;
    for (const QString &piece : order) {
        const qsizetype found = full.indexOf(piece, at);
        ASSERT_GE(found, 0) << "missing after position " << at << ": " << piece.toStdString();
        at = found + piece.size();
    }
    EXPECT_EQ(full.count(spacing), 5);
    // The guide placeholder became the guide's absolute path.
    EXPECT_TRUE(full.contains(QStringLiteral("href=\"") + ShareDir + QStringLiteral("guide/SeoGuide.html#density\"")));
    EXPECT_FALSE(full.contains(QStringLiteral("%%seoguide%%")));
    // Header: keyword colours, the user's page address, the navigation of the complete report.
    EXPECT_TRUE(full.contains(QStringLiteral(".hilite3{background-color:#FFAA0059")));
    EXPECT_TRUE(full.contains(QStringLiteral("href=\"http://www.mysite.example/shop/shoes\"")));
    EXPECT_TRUE(full.contains(QStringLiteral(">www.mysite.example</a>")));
    EXPECT_TRUE(full.contains(QStringLiteral("class=\"pw-nav\"")));
    EXPECT_TRUE(full.contains(QStringLiteral("href=\"#charts\"")));
    // Without the technical block no link to it and no view of it.
    EXPECT_FALSE(full.contains(QStringLiteral("href=\"#technical\"")));
    EXPECT_FALSE(QFileInfo::exists(work.path() + QStringLiteral("/Technical Checks.html")));
    // Thumbnails of all three pages, with their sharp pictures.
    for (const char *img : {"Report_Files/Page_T0.JPG", "Report_Files/Page_T1.JPG", "Report_Files/Page_T2.JPG",
                            "Report_Files/Page_0.JPG 720w", "Report_Files/Page_2.JPG 720w"})
        EXPECT_TRUE(full.contains(QLatin1String(img))) << img;
    EXPECT_TRUE(full.contains(QStringLiteral("<a href=\"https://rival.example/\" target=\"_blank\">rival.example</a>")));
    EXPECT_TRUE(full.contains(QStringLiteral("Report created with <a href=\"https://www.tallowby.com/pagewright/\"")));
}

TEST_F(ReportFrame, SevenFilesWithTheirViewsUtf8WithoutMarkEndingInCrLf)
{
    const auto result = ThreePagesFourKeywords();
    Generate(*result);

    struct View {
        const char *file;
        const char *title;
        const char *section;
    };
    const View views[] = {
        {"Quality And Performance.html", "Quality and Performance", "[Q||]2"},
        {"Keyword Density.html", "Keyword Density Analysis", "[K||]"},
        {"Keyword Density Charts.html", "Keyword Density Charts", "[C||]show"},
        {"Word_Cloud_View.html", "Word Cloud", "[W||]"},
        {"Search_Spider_View.html", "Search Spider View", "[S||]"},
    };
    for (const View &view : views) {
        const QString text = Out(QLatin1String(view.file));
        SCOPED_TRACE(view.file);
        EXPECT_TRUE(text.contains(QStringLiteral("<h1 class=\"pw-title\">%1</h1>").arg(QLatin1String(view.title))));
        EXPECT_FALSE(text.contains(QStringLiteral("pw-nav")));
        // A one-line header and then the view's own data: no page pictures.
        EXPECT_TRUE(text.contains(QStringLiteral("pw-header compact")));
        EXPECT_FALSE(text.contains(QStringLiteral("pw-thumbs")));
        const qsizetype header = text.indexOf(QStringLiteral("</header>"));
        const qsizetype section = text.indexOf(QLatin1String(view.section));
        const qsizetype footer = text.indexOf(QStringLiteral("<footer"));
        EXPECT_GT(header, 0);
        EXPECT_GT(section, header);
        EXPECT_GT(footer, section);
        EXPECT_FALSE(text.contains(QStringLiteral("%%seoguide%%")));
    }

    const QString suggestions = Out(QStringLiteral("Suggestion for improvement.html"));
    EXPECT_FALSE(suggestions.contains(QStringLiteral("pw-thumbs")));
    EXPECT_FALSE(suggestions.contains(QStringLiteral("pw-title")));
    // Building every section again raised the same suggestions: the lists did not grow.
    EXPECT_TRUE(suggestions.contains(
        QStringLiteral("[SUG kw=4 general=introductory,need_more_words_in_page, k0=0 k1=1 k2=0 k3=1]")));

    for (const char *name : {"Full Report.html", "Quality And Performance.html", "Keyword Density.html",
                             "Keyword Density Charts.html", "Word_Cloud_View.html", "Search_Spider_View.html",
                             "Suggestion for improvement.html"}) {
        QFile file(work.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>")) << name;
        EXPECT_TRUE(bytes.endsWith("</html>\r\n\r\n")) << name;
    }
}

TEST_F(ReportFrame, SameResultTwiceGivesTheSameFiles)
{
    const auto result = ThreePagesFourKeywords();
    Generate(*result);
    const QString first = Out(QStringLiteral("Full Report.html"));
    const QString firstSuggestions = Out(QStringLiteral("Suggestion for improvement.html"));
    Generate(*result);
    EXPECT_EQ(Out(QStringLiteral("Full Report.html")), first);
    EXPECT_EQ(Out(QStringLiteral("Suggestion for improvement.html")), firstSuggestions);
}

TEST_F(ReportFrame, CompetitorsDecideFlagsThumbnailsAndIntroduction)
{
    struct Case {
        int competitors;
        int figures;
        const char *introduction;
    };
    const Case cases[] = {{0, 1, "For best results you should compare"},
                          {1, 2, "For best results you should compare"},
                          {2, 3, "it is more important to have <b>meaningful content</b>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.competitors);
        clAnalyse_Result result;
        result.Page[0]->wsURL = QStringLiteral("file:///home/u/site/index.html");
        result.Page[0]->Keywords[0]->wsColor = QStringLiteral("#123456");
        for (int p = 0; p < c.competitors; ++p)
            result.Add_Page()->wsURL = QStringLiteral("rival%1.example").arg(p);

        TReportSectionBuilders sections = FakeSections();
        sections.Suggestions = [](TReportContext &context, int) {
            return QStringLiteral("[INTRO %1]").arg(context.GSuggestions_General.value(0).Suggestion);
        };
        Generate_Report(result, environment, sections);
        const QString full = Out(QStringLiteral("Full Report.html"));
        EXPECT_EQ(full.count(QStringLiteral("<figure class=\"pw-thumb")), c.figures);
        EXPECT_EQ(full.contains(QStringLiteral("href=\"#charts\"")), c.competitors > 0);
        const qsizetype intro = full.indexOf(QStringLiteral("[INTRO <b>Important:</b> "));
        ASSERT_GE(intro, 0);
        EXPECT_GT(full.indexOf(QLatin1String(c.introduction), intro), intro);
        EXPECT_EQ(full.count(QStringLiteral("<b>Important:</b>")), 1);
        // A local page: "HTML" as its presentable name, its path as the thumbnail text.
        EXPECT_TRUE(full.contains(QStringLiteral("class=\"pw-site\" href=\"file:///home/u/site/index.html\" "
                                                 "target=\"_blank\">HTML</a>")));
        EXPECT_TRUE(full.contains(QStringLiteral(">home/u/site/index.html</a>")));
        EXPECT_TRUE(full.contains(QStringLiteral(".hilite0{background-color:#12345659")));
        EXPECT_FALSE(full.contains(QStringLiteral(".hilite1")));
    }
}

// Addresses are the user's text: in every file, through every real section, they
// show escaped and without the user name and password they carried.
TEST_F(ReportFrame, AddressesAreEscapedAndShownWithoutCredentials)
{
    const QString payload = QStringLiteral("\"><img src=x onerror=alert(1)>");
    auto result = ThreePagesFourKeywords();
    result->Page[0]->wsURL = QStringLiteral("http://user:secret@shop.example/a") + payload + QStringLiteral("?q=")
                             + payload;
    result->Page[1]->wsURL = QStringLiteral("file:///home/u/") + payload + QStringLiteral(".html");
    result->Page[2]->wsURL = payload + QStringLiteral(".example/") + payload;
    for (int p = 0; p < 3; ++p) // errors link to the service's page for the address
        result->Page[std::size_t(p)]->Validation = {TValidationResult::Errors, 2};
    Generate_Report(*result, environment, Report_Section_Builders());

    const QString escaped = QStringLiteral("&quot;&gt;&lt;img src=x onerror=alert(1)&gt;");
    for (const char *name : {"Full Report.html", "Quality And Performance.html", "Keyword Density.html",
                             "Keyword Density Charts.html", "Word_Cloud_View.html", "Search_Spider_View.html",
                             "Suggestion for improvement.html"}) {
        SCOPED_TRACE(name);
        const QString text = Out(QLatin1String(name));
        const qsizetype raw = text.indexOf(QStringLiteral("<img src=x"));
        EXPECT_LT(raw, 0) << text.mid(raw - 60, 120).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("secret")));
        EXPECT_FALSE(text.contains(QStringLiteral("user:")));
    }
    const QString full = Out(QStringLiteral("Full Report.html"));
    EXPECT_TRUE(full.contains(QStringLiteral("class=\"pw-site\" href=\"http://shop.example/a") + escaped
                              + QStringLiteral("?q=") + escaped + QStringLiteral("\"")));
    EXPECT_TRUE(full.contains(QStringLiteral("href=\"file:///home/u/") + escaped + QStringLiteral(".html\"")));
    EXPECT_TRUE(full.contains(QStringLiteral(">") + escaped + QStringLiteral(".example</a>")));
    EXPECT_TRUE(full.contains(QStringLiteral("?uri=http://shop.example/a%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E")));
}

TEST_F(ReportFrame, BrandingReplacesTheProductLine)
{
    const auto result = ThreePagesFourKeywords();
    environment.Settings.BrandName = QStringLiteral("Acme & Sons");
    environment.Settings.BrandUrl = QStringLiteral("acme.example/seo");
    Generate(*result);
    const QString full = Out(QStringLiteral("Full Report.html"));
    EXPECT_TRUE(full.contains(QStringLiteral("<a class=\"pw-logo-link\" href=\"http://acme.example/seo\"")));
    EXPECT_TRUE(full.contains(QStringLiteral("Copyright &copy; 2031 <a href=\"http://acme.example/seo\" "
                                             "target=\"_blank\">Acme &amp; Sons</a>")));
    EXPECT_FALSE(full.contains(QStringLiteral("Report created with")));
    EXPECT_TRUE(Out(QStringLiteral("Search_Spider_View.html")).contains(QStringLiteral("Copyright &copy; 2031")));
}

TEST_F(ReportFrame, AssetsAreCopiedOverOldOnesAndScreenshotsStay)
{
    const auto result = ThreePagesFourKeywords();
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("Report_Files/images")));
    {
        QFile stale(work.path() + QStringLiteral("/Report_Files/report.css"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        QFile shot(work.path() + QStringLiteral("/Report_Files/Page_T0.JPG"));
        ASSERT_TRUE(shot.open(QIODevice::WriteOnly));
        shot.write("jpeg");
    }
    Generate(*result);
    for (const char *asset : {"report.css", "print.css", "report.js", "images/pos.png", "images/neg.png",
                              "images/bulb.png", "images/applogo.png"}) {
        const QString copy = work.path() + QStringLiteral("/Report_Files/") + QLatin1String(asset);
        QFile original(ShareDir + QStringLiteral("Report/") + QLatin1String(asset));
        QFile copied(copy);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly)) << asset;
        EXPECT_EQ(copied.readAll(), original.readAll()) << asset;
    }
    EXPECT_EQ(Out(QStringLiteral("Report_Files/Page_T0.JPG")), QStringLiteral("jpeg"));
    EXPECT_FALSE(QFileInfo::exists(work.path() + QStringLiteral("/Report_Files/images/custom_logo.png")));
    EXPECT_TRUE(Out(QStringLiteral("Full Report.html")).contains(QStringLiteral("src=\"Report_Files/images/applogo.png\"")));
}

TEST_F(ReportFrame, LogoIsCopiedOnceAndAMissingLogoIsNoLogo)
{
    const auto result = ThreePagesFourKeywords();
    QTemporaryDir logos;
    const QString logo = logos.path() + QStringLiteral("/brand.v2.PNG");
    {
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("logo bytes");
    }
    environment.Settings.LogoImg = logo;
    Generate(*result);
    EXPECT_EQ(Out(QStringLiteral("Report_Files/images/custom_logo.PNG")), QStringLiteral("logo bytes"));
    EXPECT_TRUE(Out(QStringLiteral("Full Report.html")).contains(QStringLiteral("src=\"Report_Files/images/custom_logo.PNG\"")));

    // The copy never overwrites: a second run into the same folder fails.
    EXPECT_THROW(Generate(*result), TReportWriteError);

    environment.Settings.LogoImg = logos.path() + QStringLiteral("/gone.png");
    QTemporaryDir other;
    environment.WorkingDirectory = other.path();
    Generate(*result);
    EXPECT_FALSE(QFileInfo::exists(other.path() + QStringLiteral("/Report_Files/images/custom_logo.png")));
    EXPECT_TRUE(ReadText(other.path() + QStringLiteral("/Full Report.html"))
                    .contains(QStringLiteral("src=\"Report_Files/images/applogo.png\"")));
}

TEST_F(ReportFrame, MissingTemplateThrowsBrokenTemplateIsAnEmptyFragment)
{
    const auto result = ThreePagesFourKeywords();
    QTemporaryDir app;
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("Templates")));
    for (const char *name : {"Report Header.txt", "Report thumbnails.txt", "Report table footer.txt"})
        ASSERT_TRUE(QFile::copy(ShareDir + QStringLiteral("Templates/") + QLatin1String(name),
                                app.path() + QStringLiteral("/Templates/") + QLatin1String(name)));
    environment.ApplicationPath = app.path() + QLatin1Char('/');

    // No spacing template: the file-open error leaves Generate_Report.
    EXPECT_THROW(Generate(*result), TemplateFileError);
    EXPECT_FALSE(QFileInfo::exists(work.path() + QStringLiteral("/Full Report.html")));

    // A spacing template with a syntax error gives empty fragments; the rest is written.
    {
        QFile broken(app.path() + QStringLiteral("/Templates/Report spacing.txt"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("<div>{% while x %}</div>");
    }
    Generate(*result);
    const QString full = Out(QStringLiteral("Full Report.html"));
    EXPECT_FALSE(full.contains(QStringLiteral("<div>")));
    EXPECT_TRUE(full.contains(QStringLiteral("[K|Keyword Density Analysis|")));
}

TEST_F(ReportFrame, UnwritableOutputIsAnErrorNotAReport)
{
    const auto result = ThreePagesFourKeywords();
    // A folder where a view file should go cannot be replaced by the file.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Keyword Density.html")));
    EXPECT_THROW(Generate(*result), TReportWriteError);

    environment.WorkingDirectory = work.path() + QStringLiteral("/no such folder");
    EXPECT_THROW(Generate(*result), TReportWriteError);
    environment.WorkingDirectory.clear();
    EXPECT_THROW(Generate(*result), TReportWriteError);
}

namespace {

QString FakeTechnical(TReportContext &c, int pages)
{
    QString bulb;
    AddGeneralSuggestion(c, bulb, QStringLiteral("audit_title"), QStringLiteral("Title."), QStringLiteral("Title."));
    return QStringLiteral("[T%1]").arg(pages);
}

} // namespace

TEST_F(ReportFrame, TechnicalChecksFollowTheQualitySectionInTheReportAndItsView)
{
    const auto result = ThreePagesFourKeywords();
    TReportSectionBuilders sections = FakeSections();
    sections.Technical = &FakeTechnical;
    Generate_Report(*result, environment, sections);

    const QString spacing = QStringLiteral("<div class=\"pw-spacing\"></div>");
    const QString full = Out(QStringLiteral("Full Report.html"));
    const qsizetype quality = full.indexOf(QStringLiteral("[Q|"));
    const qsizetype technical = full.indexOf(QStringLiteral("[T2]"));
    ASSERT_GT(quality, 0);
    EXPECT_EQ(full.indexOf(spacing, quality), full.lastIndexOf(spacing, technical)); // one spacing between
    EXPECT_LT(technical, full.indexOf(QStringLiteral("[K|")));
    EXPECT_TRUE(full.contains(QStringLiteral("general=introductory,need_more_words_in_page,audit_title,")));

    // The block has a view of its own and a link in the complete report's navigation.
    EXPECT_TRUE(full.contains(QStringLiteral("<a href=\"#technical\">Technical checks</a>")));
    const QString view = Out(QStringLiteral("Technical Checks.html"));
    EXPECT_GT(view.indexOf(QStringLiteral("[T2]")), view.indexOf(QStringLiteral("</header>")));
    EXPECT_FALSE(Out(QStringLiteral("Quality And Performance.html")).contains(QStringLiteral("[T2]")));
    EXPECT_FALSE(Out(QStringLiteral("Keyword Density.html")).contains(QStringLiteral("[T2]")));
}
