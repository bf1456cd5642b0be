// "Full Report.html" of a synthetic analysis in a real browser (Chromium,
// offscreen): every image loads, no request leaves the working directory,
// every bulb's "more" link finds its anchor, and pictures of the page at a
// laptop's and a phone's width are saved (into PW_REPORT_PNG_DIR when set,
// else into the test's own folder) for a person to look at.
#include "platform/browser/browser_environment.h"
#include "engine/report/report_builder.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "tests/support/page_in_browser.h"

#include <algorithm>
#include <memory>

namespace {

const QString ShareDir = QStringLiteral(PW_SHARE_DIR "/");

// Builds a three-page analysis: the loop below indexes Page[0..2], so the two Add_Page calls must
// leave exactly three pages to fill.
std::unique_ptr<clAnalyse_Result> ExampleAnalysis()
{
    auto result = std::make_unique<clAnalyse_Result>();
    result->Add_Page();
    result->Add_Page();
    // The second title carries an escaped "&lt;sale&gt;", the last keyword is the literal "<h1>",
    // and the first body holds a script tag, so the browser checks below have markup in the data
    // to catch.
    const char *urls[] = {"https://www.trailhead-shoes.example/running/trail", "https://www.rival-runner.example/",
                          "http://shoe-depot.example/trail-running"};
    const char *titles[] = {"trail running shoes for every runner | trailhead", "rival runner - running shoes",
                            "trail shoes &lt;sale&gt; at shoe depot"};
    const char *keywords[] = {"trail running", "running shoes", "trail shoes", "<h1>"};
    const char *colors[] = {"#E53935", "#43A047", "#1E88E5", "#FDD835"};
    const char *bodies[] = {
        "trail running shoes for every runner. our trail running range has grip for mud and rock. "
        "find running shoes, trail shoes and socks. a tutorial shows <script>alert(1)</script> as text. "
        "trail running is fun; trail shoes help. running shoes for road and trail running.",
        "rival runner sells running shoes. running shoes for road, running shoes for trail, trail shoes too. "
        "new running shoes every week with free returns on running shoes.",
        "shoe depot trail shoes sale. trail shoes, trail running shoes and more trail shoes. trail shoes for "
        "hiking and trail running, with trail shoes for kids."};
    for (int p = 0; p < 3; ++p) {
        clPage &page = *result->Page[std::size_t(p)];
        page.wsURL = QLatin1String(urls[p]);
        page.wsTitle = QString::fromUtf8(titles[p]);
        // Only page 1 gets an empty meta description.
        page.wsMeta_Description = p == 1 ? QString() : QStringLiteral("trail running shoes and trail shoes for runners");
        page.wsMeta_Keywords = QStringLiteral("trail running, running shoes");
        page.wsBody = QString::fromUtf8(bodies[p]);
        // Page 0 downloads in 400 ms and passes validation; pages 1 and 2 take 7000 ms and carry
        // Errors with 12.
        page.iDownload_ms = p == 0 ? 400 : 7000;
        page.Validation = p == 0 ? TValidationResult{TValidationResult::Valid} : TValidationResult{TValidationResult::Errors, 12};
        // Worked numbers: inbound links 120, 420, 720; outbound links 12, 42, 72; Alexa rank
        // 250000, 125000, 83333 (integer division).
        page.iInboundLinks = 120 + p * 300;
        page.iOutboundLinks = 12 + p * 30;
        page.iAlexaRank = 250000 / (p + 1);
        // Three more keywords are added because the loop below indexes Keywords[0..3].
        for (int k = 1; k < 4; ++k)
            page.Add_Keyword();
        for (int k = 0; k < 4; ++k) {
            clKeyword &kw = *page.Keywords[std::size_t(k)];
            kw.wsKeyword = QLatin1String(keywords[k]);
            kw.wsColor = QLatin1String(colors[k]);
            // Tag 0 is skipped; every other tag up to TTagTypeCount - 1 gets a measurement.
            for (int tag = 1; tag < TTagTypeCount; ++tag) {
                clValue *v = kw.Value(TTagType(tag));
                v->wsTag = TTagType(tag);
                // For example, tag 2 on page 1 gives 180 + 10 + 20 = 210 words.
                v->cWord_Count = 180 + 5 * tag + 20 * p;
                // Keyword 3 ("<h1>") is never counted. The others cycle through 0..3; for example,
                // tag 1, keyword 0, page 0 gives 1.
                v->cKeyword_count = k == 3 ? 0 : quint32((tag + k + p) % 4);
                // Frequency and prominence stay 0 wherever the count is 0. Otherwise, for tag 1,
                // keyword 0, page 0 the frequency is 2.5 * 1 + 0.4 = 2.9 and the prominence is 15
                // * 1 + 7 = 22.
                v->rKeyword_frequency = v->cKeyword_count ? 2.5 * ((tag + k + 2 * p) % 5) + 0.4 : 0;
                v->rKeyword_Prominence = v->cKeyword_count ? 15.0 * ((tag + k + p) % 6) + 7 : 0;
            }
            // The second field is false only on page 2, and one number varies as 3 + p + k, so the
            // search tables differ from row to row.
            kw.Google_Pos = {TSearchResult{QStringLiteral("google.com"), p != 2, false, 1, 3 + p + k, 10}};
            kw.Bing_Pos = {TSearchResult{QStringLiteral("bing.com"), k % 2 == 0, false, 2, 4, 10}};
            kw.Yahoo_Pos = {TSearchResult{QStringLiteral("search.yahoo.com"), false, k == 1, 0, 0, 10}};
        }
    }
    return result;
}

// The screenshots the pipeline would have taken.
void WriteScreenshots(const QString &workDir)
{
    // QImage::save does not create folders, so Report_Files must exist before the six JPEGs are
    // written.
    QDir().mkpath(workDir + QStringLiteral("/Report_Files"));
    // Each fake screenshot is a 48-pixel band in the page's tone over white, then eight grey bars
    // 8 pixels tall every 20 pixels from y = 70. The bars are 260, 210 and 160 wide in turn, and
    // the last one ends at y = 217, inside the 240 height.
    const QColor tones[] = {QColor(0x2f, 0x5b, 0xea), QColor(0x43, 0xa0, 0x47), QColor(0x8e, 0x24, 0xaa)};
    for (int p = 0; p < 3; ++p) {
        QImage shot(320, 240, QImage::Format_RGB32);
        shot.fill(Qt::white);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 320; ++x)
                shot.setPixelColor(x, y, tones[p]);
        for (int line = 0; line < 8; ++line)
            for (int y = 70 + line * 20; y < 78 + line * 20; ++y)
                for (int x = 24; x < 24 + 260 - (line % 3) * 50; ++x)
                    shot.setPixelColor(x, y, QColor(0xd5, 0xda, 0xe3));
        // The thumbnail and the full picture use the names the report links to, so the image check
        // in the browser finds real files.
        shot.scaled(147, 109, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(workDir + QStringLiteral("/Report_Files/") + Page_Thumbnail_Name(p), "JPG");
        shot.scaled(PAGE_PICTURE_WIDTH, PAGE_PICTURE_HEIGHT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(workDir + QStringLiteral("/Report_Files/") + Page_Picture_Name(p), "JPG");
    }
}

// Stops at the first missing file. The test skips rather than fails when any of the six section
// templates is absent.
bool SectionTemplatesPresent()
{
    for (const char *name : {"Report quality.txt", "Report keywords.txt", "Report charts.txt", "Report wordcloud.txt",
                             "Report spider.txt", "Report suggestions.txt"})
        if (!QFileInfo::exists(ShareDir + QStringLiteral("Templates/") + QLatin1String(name)))
            return false;
    return true;
}

} // namespace

TEST(ReportInBrowser, ImagesLoadNothingLeavesTheFolderEveryMoreLinkFindsItsAnchor)
{
    if (!SectionTemplatesPresent())
        GTEST_SKIP() << "the section templates are not in " << ShareDir.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // Makes relative paths resolve inside the temporary folder, the same root that the request
    // check below requires every URL to stay in.
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    WriteScreenshots(work.path());

    const auto result = ExampleAnalysis();
    TReportEnvironment environment;
    environment.ApplicationPath = ShareDir;
    environment.WorkingDirectory = work.path();
    environment.Year = 2031;
    // The returned path is loaded below as a local file.
    const QString report = Generate_Report(*result, environment, Report_Section_Builders());

    RequestLog log; // outlives the profile that calls it
    QWebEngineProfile profile; // off the record
    profile.setUrlRequestInterceptor(&log);
    QWebEngineView view;
    // With this attribute, show() lays out and renders the view without putting a window on
    // screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    // The page lives on the interceptor's profile, so every request it makes reaches the log. It
    // is deleted by hand at the end, after being detached from the view.
    auto *page = new QWebEnginePage(&profile, &view);
    view.setPage(page);
    view.resize(1280, 900);
    view.show();
    // ASSERT ends the test if the report does not load. The half-second wait follows the load so
    // that images and scripts can settle first.
    ASSERT_TRUE(Load(view, QUrl::fromLocalFile(report)));
    Wait(500);

    // An image counts as broken if it is not complete or has naturalWidth 0. Each tip's text
    // (data-tip, else title) is scanned for href='#name', and an anchor is found by either id or
    // name. The result comes back as a JSON string and is parsed here.
    const QJsonObject facts = QJsonDocument::fromJson(RunScript(*page, QStringLiteral(R"JS(
        (function () {
          var broken = [];
          var images = document.images;
          for (var i = 0; i < images.length; i++)
            if (!images[i].complete || images[i].naturalWidth === 0) broken.push(images[i].getAttribute('src'));
          var missing = [];
          var links = 0;
          var tips = document.querySelectorAll('a.infotip');
          for (var j = 0; j < tips.length; j++) {
            var tip = tips[j].getAttribute('data-tip') || tips[j].getAttribute('title') || '';
            var re = /href='#([^']*)'/g, m;
            while ((m = re.exec(tip)) !== null) {
              links++;
              if (!document.getElementById(m[1]) && document.getElementsByName(m[1]).length === 0) missing.push(m[1]);
            }
          }
          return JSON.stringify({images: images.length, broken: broken, links: links, missing: missing,
                                 scripts: document.querySelectorAll('.pw-text script, .pw-cloud script').length,
                                 shown: typeof ShowSFI});
        })())JS")).toString().toUtf8()).object();

    // More than three images are required, and at least one tip link, so the broken and missing
    // checks cannot pass vacuously.
    EXPECT_GT(facts.value(QStringLiteral("images")).toInt(), 3);
    EXPECT_EQ(facts.value(QStringLiteral("broken")).toArray().size(), 0)
        << QJsonDocument(facts.value(QStringLiteral("broken")).toArray()).toJson().toStdString();
    EXPECT_GT(facts.value(QStringLiteral("links")).toInt(), 0);
    EXPECT_EQ(facts.value(QStringLiteral("missing")).toArray().size(), 0)
        << QJsonDocument(facts.value(QStringLiteral("missing")).toArray()).toJson().toStdString();
    // The page texts shown in the report carry no live markup.
    EXPECT_EQ(facts.value(QStringLiteral("scripts")).toInt(), 0);
    // ShowSFI must be defined as a function by the report's own script.
    EXPECT_EQ(facts.value(QStringLiteral("shown")).toString(), QStringLiteral("function"));

    // A pop-up tip goes when the pointer leaves its word, and stays while
    // the pointer moves into the tip itself.
    const auto tipShown = [&](const char *event) {
        RunScript(*page, QStringLiteral("(function(){var a=document.querySelector('a.infotip');"
                                        "a.dispatchEvent(new MouseEvent('%1'));})()")
                             .arg(QLatin1String(event)));
        Wait(450);
        return RunScript(*page, QStringLiteral("document.querySelectorAll('.pw-tip').length")).toInt();
    };
    EXPECT_EQ(tipShown("mouseenter"), 1);
    EXPECT_EQ(tipShown("mouseleave"), 0);
    // Enter, leave, and entering the tip all happen in one script turn before any wait. The tip
    // stays only if its removal on leave is delayed long enough for the tip's own mouseenter to
    // cancel it.
    RunScript(*page, QStringLiteral("(function(){var a=document.querySelector('a.infotip');"
                                    "a.dispatchEvent(new MouseEvent('mouseenter'));"
                                    "a.dispatchEvent(new MouseEvent('mouseleave'));"
                                    "document.querySelector('.pw-tip').dispatchEvent(new MouseEvent('mouseenter'));})()"));
    Wait(450);
    EXPECT_EQ(RunScript(*page, QStringLiteral("document.querySelectorAll('.pw-tip').length")).toInt(), 1);

    // Canonical paths resolve symlinks in the temporary path. The trailing slash stops a sibling
    // folder sharing the prefix from passing.
    const QString folder = QDir(work.path()).canonicalPath() + QLatin1Char('/');
    for (const QUrl &url : log.Urls()) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        // canonicalFilePath is empty for a file that does not exist, so a request for a missing
        // file also fails here.
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).canonicalFilePath().startsWith(folder))
            << url.toString().toStdString();
    }
    // The log must not be empty, otherwise the loop above checks nothing.
    EXPECT_FALSE(log.Urls().isEmpty());

    const QString pictures = qEnvironmentVariableIsSet("PW_REPORT_PNG_DIR")
                                 ? qEnvironmentVariable("PW_REPORT_PNG_DIR")
                                 : work.path();
    QDir().mkpath(pictures);
    SavePicture(view, 1280, pictures + QStringLiteral("/full-report-laptop.png"));
    SavePicture(view, 390, pictures + QStringLiteral("/full-report-phone.png"));
    // Detaches and deletes the page while its profile still exists, since the profile is destroyed
    // when the test returns.
    view.setPage(nullptr);
    delete page;
}

int main(int argc, char **argv)
{
    // The offscreen platform must be chosen before QApplication is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareBrowserProcessEnvironment(true);
    // Qt WebEngine needs shared OpenGL contexts set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // QApplication runs first, taking its own options out of argc and argv before gtest parses the
    // rest.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
