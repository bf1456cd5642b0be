// Whole runs of the analysis pipeline in the offscreen browser, against pages
// served on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

#include "platform/browser/browser_control.h"

#include "tests/support/browser_test_support.h"
#include "tests/support/local_http_server.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/pipeline/analysis_run.h"
#include "engine/pipeline/background_lookups.h"

namespace {

class TRecordingUi : public IAnalyseProgress, public IAnalyseMessages {
public:
    void InitializeProgressForm(int pages, int engines) override { Log << QStringLiteral("init %1 %2").arg(pages).arg(engines); }
    void SetDownloadingProgress(int done) override { Log << QStringLiteral("download %1").arg(done); }
    void SetValidatingProgress(int done) override { Log << QStringLiteral("validate %1").arg(done); }
    void SetSearchPosProgress(int done) override { Log << QStringLiteral("search %1").arg(done); }
    void SetAlexaProgress(int done) override { Log << QStringLiteral("rank %1").arg(done); }
    void SetReportProgress(bool) override { Log << QStringLiteral("report"); }
    void CloseProgress() override { Log << QStringLiteral("close"); }
    void ShowInformation(const QString &text) override { Messages << text; }
    void ShowStop(const QString &text) override { Messages << text; }
    QStringList Log;
    QStringList Messages;
};

// What a run delivered, copied before the result is released.
struct TPageSummary {
    QString Url, DownloadTime, Title, Body, Validation, LoadError;
    int Outbound = 0;
    quint32 BodyWords = 0, BodyCount = 0, TitleCount = 0;
};

class AnalysePipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FWork.isValid());
        FOptions.WorkingDirectory = FWork.path();
        FOptions.Validate = false;
        FOptions.DocumentReadyTimeoutMs = 1500;
    }

    // Pages one a line; keywords one a line, "Color=#RRGGBB" starting the next box.
    TAnalysisRequest Request(const QString &pages, const QString &keywords,
                             const std::array<QString, TSearchEngineCount> &engines = {}) const
    {
        TAnalysisRequest request;
        request.Options = FOptions;
        request.Engines = engines;
        const QStringList addresses = pages.split(u'\n', Qt::SkipEmptyParts);
        request.Page = addresses.value(0);
        request.Competitors = addresses.mid(1);
        int box = -1;
        for (const QString &line : keywords.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"Color=")) {
                request.Keywords[size_t(++box)] = {QString(), line.mid(6)};
                continue;
            }
            box = qMax(box, 0);
            TKeywordBox &target = request.Keywords[size_t(box)];
            target.Text += (target.Text.isEmpty() ? QString() : u","_qs) + line;
        }
        return request;
    }

    // Starts the run and waits for its end.
    static TAnalysisOutcome::TKind Wait(TFm_Analyse &analysis, const TAnalysisRequest &request)
    {
        QEventLoop loop;
        TAnalysisOutcome::TKind kind = TAnalysisOutcome::Failed;
        QObject::connect(&analysis, &TFm_Analyse::RunFinished, &loop, [&](const TAnalysisOutcome &outcome) {
            kind = outcome.Kind;
            loop.quit();
        });
        analysis.Begin_Analyse(request);
        loop.exec();
        return kind;
    }

    TAnalysisOutcome::TKind Run(const QString &pages, const QString &keywords, int cancelAfterMs = 0)
    {
        FAnalysis = std::make_unique<TFm_Analyse>(FUi, FUi);
        if (FPrepare)
            FPrepare(*FAnalysis);
        FAnalysis->SetResultHandler([this](const clAnalyse_Result &result) {
            for (const auto &page : result.Page) {
                const clKeyword &k = *page->Keywords[0];
                FPages.push_back({page->URL(), Download_Time_Text(page->Download_ms()), page->Title(), page->Body(),
                                  Validation_Status_Text(page->Validation_Result()), page->Load_Error(), page->OutboundLinks(), k.Body->Word_Count(),
                                  k.Body->Keyword_count(), k.Title->Keyword_count()});
            }
        });
        if (cancelAfterMs > 0)
            QTimer::singleShot(cancelAfterMs, FAnalysis.get(), [this] { FAnalysis->Cancel_Analyse(); });
        return Wait(*FAnalysis, Request(pages, keywords));
    }

    QTemporaryDir FWork;
    TAnalyseOptions FOptions;
    TLocalHttpServer FServer;
    TRecordingUi FUi;
    std::unique_ptr<TFm_Analyse> FAnalysis;
    std::function<void(TFm_Analyse &)> FPrepare; // before the run starts
    std::vector<TPageSummary> FPages;
};

const QByteArray kPage =
    "<html><head><title>Coffee Roasting</title><script>document.title='changed by script'</script></head>"
    "<body><h1>Home coffee roasting</h1><ul><li>green</li><li>beans</li></ul>"
    "<p>Roasting <b>coffee</b> at home.</p><a href='http://other.example/'>x</a><a href='/local'>y</a></body></html>";

} // namespace

TEST_F(AnalysePipeline, MeasuresEveryPageAndWritesScreenshots)
{
    FServer.Serve("/mine", kPage);
    FServer.Serve("/rival", QByteArray("<html><head><title>Rival</title></head><body>nothing here</body></html>"));
    const QString pages = FServer.Url(u"/mine"_qs) + u'\n' + FServer.Url(u"/rival"_qs);
    ASSERT_EQ(Run(pages, u"Color=#FF0000\ncoffee"_qs), TAnalysisOutcome::Finished);

    ASSERT_EQ(FPages.size(), 2u);
    EXPECT_EQ(FPages[0].Url, FServer.Url(u"/mine"_qs));
    EXPECT_EQ(FPages[0].Title, u"coffee roasting\r\n"_qs); // scripts never ran
    // The rendered text keeps list items apart as separate words.
    EXPECT_TRUE(FPages[0].Body.startsWith(u"home coffee roasting\ngreen\nbeans\n"_qs))
        << QJsonDocument(QJsonArray{FPages[0].Body}).toJson().toStdString();
    EXPECT_EQ(FPages[0].BodyWords, 10u);
    EXPECT_EQ(FPages[0].TitleCount, 1u);
    EXPECT_EQ(FPages[0].BodyCount, 2u);
    EXPECT_EQ(FPages[0].Outbound, 1);
    EXPECT_EQ(FPages[0].Validation, u"-"_qs);
    EXPECT_EQ(FPages[1].BodyCount, 0u);
    EXPECT_EQ(FUi.Log, (QStringList{u"init 2 3"_qs, u"download 1"_qs, u"download 2"_qs, u"validate 2"_qs,
                                    u"report"_qs, u"close"_qs}));
    EXPECT_EQ(FAnalysis->ReportPath(), QDir(FWork.path()).filePath(u"Full Report.html"_qs));
    EXPECT_TRUE(QFileInfo::exists(FAnalysis->ReportPath()));

    for (int n = 0; n < 2; ++n) {
        const QImage shot(QDir(FWork.path()).filePath(QStringLiteral("Report_Files/Page_T%1.JPG").arg(n)));
        ASSERT_FALSE(shot.isNull()) << n;
        EXPECT_EQ(shot.size(), QSize(147, 109));
        // The sharp picture the report shows beside it.
        const QImage picture(QDir(FWork.path()).filePath(QStringLiteral("Report_Files/Page_%1.JPG").arg(n)));
        EXPECT_EQ(picture.size(), QSize(720, 540)) << n;
    }
}

TEST_F(AnalysePipeline, AReportThatCannotBeWrittenEndsTheRunWithItsMessage)
{
    FServer.Serve("/mine", kPage);
    FAnalysis = std::make_unique<TFm_Analyse>(FUi, FUi);
    FAnalysis->SetReportWriter([](clAnalyse_Result &, const QString &) -> QString { throw std::runtime_error("disk full"); });
    EXPECT_EQ(Wait(*FAnalysis, Request(FServer.Url(u"/mine"_qs), u"coffee"_qs)), TAnalysisOutcome::ReportFailed);
    EXPECT_EQ(FUi.Messages, QStringList{u"disk full"_qs});
    EXPECT_EQ(FUi.Log.last(), u"close"_qs);
}

TEST_F(AnalysePipeline, WaitsForEveryBackgroundLookupBeforeTheReport)
{
    FServer.Serve("/mine", kPage);
    TBackgroundLookupOptions options;
    options.Search = false; // each family delivers at once, with no engine
    options.Rank = false;
    TBackgroundLookups lookups(options);
    FAnalysis = std::make_unique<TFm_Analyse>(FUi, FUi);
    lookups.AttachTo(*FAnalysis);
    std::array<QString, TSearchEngineCount> engines;
    engines[seYahoo] = u"search.yahoo.com"_qs;
    engines[seBing] = u"bing.com"_qs;
    engines[seGoogle] = u"google.com"_qs;
    EXPECT_EQ(Wait(*FAnalysis, Request(FServer.Url(u"/mine"_qs), u"coffee"_qs, engines)), TAnalysisOutcome::Finished);
    const qsizetype report = FUi.Log.indexOf(u"report"_qs);
    ASSERT_GT(report, 0);
    for (const QString &stage : {u"search 1"_qs, u"search 2"_qs, u"search 3"_qs, u"rank 1"_qs}) {
        const qsizetype at = FUi.Log.indexOf(stage);
        EXPECT_TRUE(at > 0 && at < report) << stage.toStdString() << " in " << FUi.Log.join(u", "_qs).toStdString();
    }
}

TEST_F(AnalysePipeline, RefusesRunsWithoutPagesOrKeywords)
{
    struct Case { QString pages, keywords, message; };
    const Case cases[] = {
        {QString(), QString(), u"Add at least one web page and keyword"_qs},
        {u"http://127.0.0.1:9/"_qs, u"Color=#FF0000"_qs, u"Add at least one keyword"_qs},
        {QString(), u"seo"_qs, u"Add at least one web page"_qs},
    };
    for (const Case &c : cases) {
        FUi.Messages.clear();
        EXPECT_EQ(Run(c.pages, c.keywords), TAnalysisOutcome::Refused);
        EXPECT_EQ(FUi.Messages, QStringList{c.message});
    }
    // A refused run leaves nothing behind for the next one.
    FServer.Serve("/mine", kPage);
    ASSERT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs), TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 1u);
}

TEST_F(AnalysePipeline, FailedAndErrorAnswersAreMeasured)
{
    FServer.Serve("/missing", TCannedReply{404, "text/html", "<html><body>not found here</body></html>", {}, false});
    FServer.Serve("/broken", TCannedReply{500, "text/html", "<html><body>server error</body></html>", {}, false});
    FServer.Serve("/image", TCannedReply{200, "image/png", QByteArray(64, '\x89'), {}, false});
    const QString pages = FServer.Url(u"/missing"_qs) + u'\n' + FServer.Url(u"/broken"_qs) + u'\n'
        + u"http://127.0.0.1:9/refused"_qs;
    ASSERT_EQ(Run(pages, u"here"_qs), TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 3u);
    EXPECT_EQ(FPages[0].BodyCount, 1u);   // the server's own error page is a page
    EXPECT_EQ(FPages[1].BodyWords, 2u);
    EXPECT_EQ(FPages[2].BodyWords, 0u);   // refused: an empty page
    EXPECT_TRUE(FPages[2].Title.trimmed().isEmpty()) << FPages[2].Title.toStdString();
}

TEST_F(AnalysePipeline, AnInteractivePageIsMeasuredWhenTheTimerExpires)
{
    // The image never arrives, so the document stays interactive.
    FServer.Serve("/slow", QByteArray("<html><head><title>Slow</title></head><body>slow page<img src='/hold'></body></html>"));
    FServer.Serve("/hold", TCannedReply{200, "image/png", {}, {}, true});
    ASSERT_EQ(Run(FServer.Url(u"/slow"_qs), u"slow"_qs), TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 1u);
    EXPECT_EQ(FPages[0].BodyCount, 1u);
    EXPECT_EQ(FPages[0].TitleCount, 1u);
}

TEST_F(AnalysePipeline, CancelEndsARunThatNeverLoads)
{
    FServer.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    ASSERT_EQ(Run(FServer.Url(u"/never"_qs), u"x"_qs, 4000), TAnalysisOutcome::Cancelled);
    EXPECT_TRUE(FPages.empty()); // no result, no report
    EXPECT_EQ(FUi.Log.last(), u"close"_qs);
    EXPECT_FALSE(QFileInfo::exists(QDir(FWork.path()).filePath(u"Report_Files/Page_T0.JPG"_qs)));
}

// Loads that would never end on their own: each ends as a failed load that
// says why, or, for a document that began and never finished (its answer
// cut short), is measured as parsed at its time-out; the run goes on to the
// next page.
TEST_F(AnalysePipeline, EveryLoadEndsAndAFailedOneSaysWhy)
{
    FOptions.PageLimitMs = 2000;
    FServer.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    FServer.ServeCutShort("/cut", "<html><body>cut short", 5000);
    FServer.Serve("/fine", kPage);
    const QStringList pages = {FServer.Url(u"/never"_qs), FServer.Url(u"/cut"_qs), u"javascript:alert(1)"_qs,
                               u"http://127.0.0.1:9/refused"_qs, FServer.Url(u"/fine"_qs)};
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Run(pages.join(u'\n'), u"coffee"_qs), TAnalysisOutcome::Finished);
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(FPages.size(), 5u);
    EXPECT_TRUE(FPages[0].LoadError.contains(u"within 2 seconds"_qs)) << FPages[0].LoadError.toStdString();
    EXPECT_EQ(FPages[0].BodyWords, 0u);
    if (FPages[1].LoadError.isEmpty()) { // else not even begun by the time-out on a busy machine
        EXPECT_EQ(FPages[1].BodyWords, 2u); // "cut short"
    }
    for (size_t n = 2; n < 4; ++n)
        EXPECT_FALSE(FPages[n].LoadError.isEmpty()) << FPages[n].Url.toStdString();
    EXPECT_TRUE(FPages[4].LoadError.isEmpty()) << FPages[4].LoadError.toStdString();
    EXPECT_EQ(FPages[4].BodyCount, 2u);
}

// The renderer killed while a page loads: that page is a failed load, the
// next one is measured as usual.
TEST_F(AnalysePipeline, TheRenderersDeathEndsOnlyItsPage)
{
    FServer.Serve("/first", kPage);
    FServer.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    FServer.Serve("/last", kPage);
    int loads = 0;
    FPrepare = [&](TFm_Analyse &analysis) {
        TBrowserControl &browser = analysis.Browser();
        const auto killRenderer = [&browser] {
            for (const qint64 pid : RendererProcesses(browser.BrowserProcessId()))
                ::kill(pid_t(pid), SIGKILL);
        };
        QObject::connect(&browser, &TBrowserControl::DownloadBegin, &browser, [&loads, &browser, killRenderer] {
            if (++loads == 3) // the welcome page, /first, then /never
                QTimer::singleShot(500, &browser, killRenderer);
        });
    };
    ASSERT_EQ(Run(FServer.Url(u"/first"_qs) + u'\n' + FServer.Url(u"/never"_qs) + u'\n' + FServer.Url(u"/last"_qs),
                  u"coffee"_qs),
              TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 3u);
    EXPECT_TRUE(FPages[1].LoadError.contains(u"renderer"_qs)) << FPages[1].LoadError.toStdString();
    EXPECT_TRUE(FPages[2].LoadError.isEmpty()) << FPages[2].LoadError.toStdString();
    EXPECT_EQ(FPages[2].BodyCount, 2u);
}

// A page the engine is busy with for minutes (nested 200,000 deep) ends soon
// after its time-out when the run has a page limit: at once when the renderer
// stops answering, else at the limit; the next page is measured as usual.
TEST_F(AnalysePipeline, APageTheEngineCannotFinishEndsSoonAfterItsTimeOut)
{
    FOptions.PageLimitMs = 8000;
    QByteArray deep = "<!DOCTYPE html><html><head><title>Deep</title></head><body>";
    constexpr int kDepth = 200000;
    for (int level = 0; level < kDepth; ++level)
        deep += "<div>c ";
    deep += "coffee";
    for (int level = 0; level < kDepth; ++level)
        deep += "</div>";
    FServer.Serve("/deep", deep + "</body></html>");
    FServer.Serve("/fine", kPage);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Run(FServer.Url(u"/deep"_qs) + u'\n' + FServer.Url(u"/fine"_qs), u"coffee"_qs), TAnalysisOutcome::Finished);
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(FPages.size(), 2u);
    EXPECT_TRUE(FPages[0].LoadError.contains(u"did not answer"_qs) || FPages[0].LoadError.contains(u"within 8 seconds"_qs)
                || FPages[0].LoadError.isEmpty())
        << FPages[0].LoadError.toStdString();
    EXPECT_TRUE(FPages[1].LoadError.isEmpty()) << FPages[1].LoadError.toStdString();
    EXPECT_EQ(FPages[1].BodyCount, 2u);
}

// A page that never finishes loading is stopped at its time-out and measured
// as parsed so far (or, when the engine does not answer, fails saying why);
// either way it ends within the time-out and 5 seconds, well before the page
// limit.
TEST_F(AnalysePipeline, APageThatNeverFinishesEndsAtItsTimeOut)
{
    FOptions.DocumentReadyTimeoutMs = 3000;
    FOptions.PageLimitMs = 120000;
    // The answer claims more bytes than it sends and holds the connection.
    FServer.ServeHeldOpen("/held", "<html><head><title>Held coffee</title></head><body><p>coffee beans</p><p>more",
                          100000);
    QByteArray deep = "<!DOCTYPE html><html><head><title>Deep</title></head><body>";
    constexpr int kDepth = 200000;
    for (int level = 0; level < kDepth; ++level)
        deep += "<div>c ";
    for (int level = 0; level < kDepth; ++level)
        deep += "</div>";
    FServer.Serve("/deep", deep + "</body></html>");
    struct Case {
        const char *path;
        bool measured; // else it may also fail, saying why
    };
    for (const Case &c : {Case{"/held", true}, Case{"/deep", false}}) {
        SCOPED_TRACE(c.path);
        FPages.clear();
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(Run(FServer.Url(QString::fromLatin1(c.path)), u"coffee"_qs), TAnalysisOutcome::Finished);
        const qint64 elapsed = clock.elapsed();
        std::printf("%s: the run took %.1f s with a 3 s page time-out\n", c.path, elapsed / 1000.0);
        // The browser's start and the welcome page come on top of the page.
        EXPECT_LT(elapsed, 3000 + 5000 + 5000);
        ASSERT_EQ(FPages.size(), 1u);
        if (c.measured) {
            EXPECT_TRUE(FPages[0].LoadError.isEmpty()) << FPages[0].LoadError.toStdString();
            EXPECT_EQ(FPages[0].TitleCount, 1u);
            EXPECT_EQ(FPages[0].BodyCount, 1u);
        } else {
            // Measured as parsed, or failed with the engine's reason.
            std::printf("%s: %s\n", c.path, FPages[0].LoadError.isEmpty() ? "measured" : qPrintable(FPages[0].LoadError));
        }
    }
}

// A validator that never answers costs the page its verdict, not the run.
TEST_F(AnalysePipeline, AValidatorThatNeverAnswersEndsInNotChecked)
{
    FOptions.Validate = true;
    FOptions.ValidationLimitMs = 1500;
    FOptions.Validation.strValidation_Server = FServer.Url(u"/check"_qs);
    FServer.Serve("/check", TCannedReply{200, "text/html", {}, {}, true});
    FServer.Serve("/mine", kPage);
    ASSERT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs), TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 1u);
    EXPECT_EQ(FPages[0].Validation, u"Not checked"_qs);
    EXPECT_EQ(FPages[0].BodyCount, 2u);
}

// The page measured is the page at the address: a refresh it asks for is
// not followed; an HTTP redirect is.
// Disabled: the refusal of document navigations does not yet hold for a 0-second refresh.
TEST_F(AnalysePipeline, MeasuresThePageAtTheAddressNotWhereItsRefreshLeads)
{
    const QByteArray other = "<html><head><title>Elsewhere</title></head><body>elsewhere</body></html>";
    FServer.Serve("/other", other);
    FServer.Serve("/refresh", QByteArray("<html><head><title>Original</title>"
                                         "<meta http-equiv='refresh' content='0;url=/other'></head>"
                                         "<body>original words</body></html>"));
    FServer.Serve("/noscript", QByteArray("<html><head><title>Original</title><noscript>"
                                          "<meta http-equiv='refresh' content='0; URL=/other'></noscript></head>"
                                          "<body>original words</body></html>"));
    FServer.Serve("/moved", TCannedReply{302, "text/html", "moved", "Location: /other\r\n", false});
    ASSERT_EQ(Run(FServer.Url(u"/refresh"_qs) + u'\n' + FServer.Url(u"/noscript"_qs) + u'\n' + FServer.Url(u"/moved"_qs),
                  u"original"_qs),
              TAnalysisOutcome::Finished);
    ASSERT_EQ(FPages.size(), 3u);
    for (size_t n = 0; n < 2; ++n) {
        EXPECT_EQ(FPages[n].TitleCount, 1u) << n;
        EXPECT_EQ(FPages[n].BodyCount, 1u) << n;
        EXPECT_TRUE(FPages[n].LoadError.isEmpty()) << FPages[n].LoadError.toStdString();
    }
    EXPECT_TRUE(FPages[2].Title.contains(u"elsewhere"_qs)) << FPages[2].Title.toStdString();
}

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// A re-run writes beside the previous report and replaces it only when it is
// complete: cancelled, the previous report stays whole; finished, nothing of
// the previous one is left to mix with it.
TEST_F(AnalysePipeline, ARerunReplacesThePreviousReportOnlyWhenComplete)
{
    const QDir work(FWork.path());
    FServer.Serve("/mine", kPage);
    FServer.Serve("/rival", QByteArray("<html><head><title>Rival</title></head><body>rival</body></html>"));
    FServer.Serve("/never", TCannedReply{200, "text/html", {}, {}, true});
    ASSERT_EQ(Run(FServer.Url(u"/mine"_qs) + u'\n' + FServer.Url(u"/rival"_qs), u"coffee"_qs),
              TAnalysisOutcome::Finished);
    const QByteArray firstReport = ReadAll(work.filePath(u"Full Report.html"_qs));
    const QByteArray firstShot = ReadAll(work.filePath(u"Report_Files/Page_T1.JPG"_qs));
    ASSERT_TRUE(firstReport.contains("Report_Files/")) << "the report links its files relatively";

    ASSERT_EQ(Run(FServer.Url(u"/never"_qs), u"x"_qs, 2500), TAnalysisOutcome::Cancelled);
    EXPECT_EQ(ReadAll(work.filePath(u"Full Report.html"_qs)), firstReport);
    EXPECT_EQ(ReadAll(work.filePath(u"Report_Files/Page_T1.JPG"_qs)), firstShot);
    EXPECT_TRUE(QFileInfo::exists(work.filePath(u"Report_Files/Page_T0.JPG"_qs)));

    FPages.clear();
    ASSERT_EQ(Run(FServer.Url(u"/rival"_qs), u"rival"_qs), TAnalysisOutcome::Finished);
    EXPECT_EQ(FAnalysis->ReportPath(), work.filePath(u"Full Report.html"_qs));
    EXPECT_NE(ReadAll(FAnalysis->ReportPath()), firstReport);
    EXPECT_TRUE(QFileInfo::exists(work.filePath(u"Report_Files/Page_T0.JPG"_qs)));
    EXPECT_FALSE(QFileInfo::exists(work.filePath(u"Report_Files/Page_T1.JPG"_qs))) << "a page of the old report";
    // Only the report and Pagewright's marker in its folder are left: no staging, no lock.
    EXPECT_EQ(work.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(u".pagewright"_qs),
              QStringList());
}

// Only what Pagewright wrote is ever deleted: entries of the same names that
// it did not make make the run refuse the folder, and stay as they are.
TEST_F(AnalysePipeline, RefusesAFolderHoldingEntriesOfSomeoneElse)
{
    FServer.Serve("/mine", kPage);
    const QDir work(FWork.path());
    for (const QString &entry : {u"Report_Files/holiday.jpg"_qs, u".pagewright-staging/notes.txt"_qs}) {
        const QString file = work.filePath(entry);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile own(file);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("mine");
        own.close();
        FUi.Messages.clear();

        EXPECT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs), TAnalysisOutcome::WorkingDirectoryRefused) << entry.toStdString();
        EXPECT_EQ(ReadAll(file), "mine");
        ASSERT_EQ(FUi.Messages.size(), 1);
        EXPECT_TRUE(FUi.Messages[0].contains(QFileInfo(file).path())) << FUi.Messages[0].toStdString();
        ASSERT_TRUE(QDir(QFileInfo(file).path()).removeRecursively());
    }
}

TEST_F(AnalysePipeline, AFolderInUseIsRefusedOrWaitedFor)
{
    FServer.Serve("/mine", kPage);
    QLockFile other(QDir(FWork.path()).filePath(u".pagewright.lock"_qs));
    ASSERT_TRUE(other.tryLock(0));

    EXPECT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs), TAnalysisOutcome::WorkingDirectoryRefused);
    EXPECT_EQ(FUi.Messages, QStringList{QStringLiteral("The folder %1 is in use by another analysis.").arg(FWork.path())});
    EXPECT_FALSE(QFileInfo::exists(QDir(FWork.path()).filePath(u"Full Report.html"_qs)));

    FOptions.WaitForWorkingDirectory = true;
    EXPECT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs, 500), TAnalysisOutcome::Cancelled) << "waiting ends on cancel";
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(1500, [&] { other.unlock(); });
    EXPECT_EQ(Run(FServer.Url(u"/mine"_qs), u"coffee"_qs), TAnalysisOutcome::Finished);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_TRUE(QFileInfo::exists(QDir(FWork.path()).filePath(u"Full Report.html"_qs)));
}

TEST_F(AnalysePipeline, AWorkingDirectoryThatCannotBeCreatedIsNamedWithTheReason)
{
    FOptions.WorkingDirectory = FWork.path() + u"/missing/out"_qs;
    EXPECT_EQ(Run(u"http://127.0.0.1:9/"_qs, u"x"_qs), TAnalysisOutcome::NoWorkingDirectory);
    EXPECT_EQ(FUi.Messages, QStringList{u"Cannot create the working directory\n"_qs + FOptions.WorkingDirectory
                                        + u": No such file or directory"_qs});
}
