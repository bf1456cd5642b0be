// The analysis as the programs call it: typed problems before a run, a start
// that returns at once with the end told by a signal, the blocking form, and
// the request's branding and stored services reaching the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include "base/files/local_checker_files.h"
#include "tests/support/local_http_server.h"
#include "engine/pipeline/analyse_progress.h"
#include "engine/pipeline/analysis.h"
#include "base/settings/reg_location.h"
#include "base/settings/stored_settings.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Serves as both the progress display and the message sink a TAnalysis needs; progress calls are
// dropped, while every information and stop text is appended to Messages so a test can check
// exactly what a run showed.
class TQuietUi : public IAnalyseProgress, public IAnalyseMessages {
public:
    void InitializeProgressForm(int, int) override {}
    void SetDownloadingProgress(int) override {}
    void SetValidatingProgress(int) override {}
    void SetSearchPosProgress(int) override {}
    void SetAlexaProgress(int) override {}
    void SetReportProgress(bool) override {}
    void CloseProgress() override {}
    void ShowInformation(const QString &text) override { Messages << text; }
    void ShowStop(const QString &text) override { Messages << text; }
    QStringList Messages;
};

// Builds a request that needs nothing beyond the given page: one keyword in the first box,
// validation and both look-ups off, a 1.5 second wait for the document to be ready, and the report
// written into output.
TAnalysisRequest offlineRequest(const QString &page, const QString &output)
{
    TAnalysisRequest request;
    request.Page = page;
    request.Keywords[0].Text = u"Coffee"_qs;
    request.Options.WorkingDirectory = output;
    request.Options.Validate = false;
    request.Options.DocumentReadyTimeoutMs = 1500;
    request.Lookups.Search = false;
    request.Lookups.Rank = false;
    return request;
}

// Every end a TAnalysis tells, and a wait for the next one.
struct TOutcomes {
    explicit TOutcomes(TAnalysis &analysis)
    {
        // Quitting the loop here lets WaitForNext return as soon as an outcome arrives instead of
        // running to its timeout.
        QObject::connect(&analysis, &TAnalysis::Finished, [this](const TAnalysisOutcome &outcome) {
            Seen.push_back(outcome);
            Loop.quit();
        });
        // Results are counted apart from outcomes so a test can check that one finished run
        // delivered exactly one result.
        QObject::connect(&analysis, &TAnalysis::ResultReady, [this] { ++Results; });
    }
    // Returns true only if an outcome arrived during this wait; comparing with the size taken
    // first tells a new outcome from one recorded before the call.
    bool WaitForNext(int timeoutMs)
    {
        const size_t before = Seen.size();
        // The single shot bounds the wait: if it fires before any outcome, the loop quits and the
        // size check gives false.
        QTimer::singleShot(timeoutMs, &Loop, &QEventLoop::quit);
        Loop.exec();
        return Seen.size() > before;
    }
    std::vector<TAnalysisOutcome> Seen;
    int Results = 0;
    QEventLoop Loop;
};

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(AnalysisApi, PreCheckReturnsTheCommandsProblemsInOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is created so the local-page case points at a real file.
    const QString page = u"file://"_qs + folder.filePath(u"x.html"_qs);
    QFile file(folder.filePath(u"x.html"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case { const char *what; QString page; QString keyword; QList<TAnalysisProblemKind> kinds; };
    // Each case lists the problem kinds in the order Check_Analysis_Request returns them: a blank
    // page stops the check at NoPage alone, while an unknown host comes before the missing
    // keyword.
    const Case cases[] = {
        {"no page stops before anything else", u"  "_qs, QString(), {TAnalysisProblemKind::NoPage}},
        {"a local file needs no look-up", page, u"seo"_qs, {}},
        {"no keyword", page, QString(), {TAnalysisProblemKind::NoKeyword}},
        {"an unknown host is a question, then the keyword stop", u"http://no-such-host.invalid/"_qs, QString(),
         {TAnalysisProblemKind::UnresolvedHosts, TAnalysisProblemKind::NoKeyword}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TAnalysisRequest request;
        request.Page = c.page;
        request.Keywords[2].Text = c.keyword;
        const QList<TAnalysisProblem> problems = Check_Analysis_Request(request);
        QList<TAnalysisProblemKind> kinds;
        for (const TAnalysisProblem &problem : problems)
            kinds << problem.Kind;
        EXPECT_EQ(kinds, c.kinds);
        // Question() must be true for the unresolved-host problem and false for each other kind.
        for (const TAnalysisProblem &problem : problems)
            EXPECT_EQ(problem.Question(), problem.Kind == TAnalysisProblemKind::UnresolvedHosts);
    }
    TAnalysisRequest request;
    request.Page = u"http://no-such-host.invalid/"_qs;
    // With no keyword this request gives two problems; front() takes the host problem because it
    // is listed first.
    const TAnalysisProblem hosts = Check_Analysis_Request(request).front();
    EXPECT_EQ(hosts.Caption, u"Domain not found"_qs);
    EXPECT_EQ(hosts.Text, u"Domain : no-such-host.invalid not found\n\nDo you want to continue Web page analysis?"_qs);
}

TEST(AnalysisApi, StartReturnsAtOnceAndFinishedCarriesTheOutcome)
{
    TLocalHttpServer server;
    server.Serve("/mine", "<html><head><title>Coffee</title></head><body><p>coffee at home</p></body></html>");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    TQuietUi ui;
    TAnalysis analysis(ui, ui);
    TOutcomes finished(analysis);

    TAnalysisRequest request = offlineRequest(server.Url(u"/mine"_qs), work.path());
    request.Branding.BrandName = u"Roastery <Brand>"_qs;
    // Start returns once the run has begun, so Running is already true and no outcome has been
    // signalled.
    analysis.Start(request);
    EXPECT_TRUE(analysis.Running());
    EXPECT_TRUE(finished.Seen.empty()); // nothing is told from inside Start
    // Outcomes arrive only while an event loop runs; the long timeout leaves room for starting the
    // browser.
    ASSERT_TRUE(finished.WaitForNext(60000));
    ASSERT_EQ(finished.Seen.size(), 1u);
    const TAnalysisOutcome outcome = finished.Seen.front();
    EXPECT_EQ(outcome.Kind, TAnalysisOutcome::Finished);
    // The outcome names the report inside the request's working directory, and that folder itself.
    EXPECT_EQ(outcome.ReportPath, QDir(work.path()).filePath(u"Full Report.html"_qs));
    EXPECT_EQ(outcome.WorkingDirectory, work.path());
    EXPECT_EQ(finished.Results, 1);
    EXPECT_FALSE(analysis.Running());
    // The request's branding, not the program's settings, reaches the report.
    EXPECT_TRUE(readAll(outcome.ReportPath).contains(u"Roastery &lt;Brand&gt;"_qs));

    // A refusal ends through the same signal, and the blocking form agrees.
    request.Keywords[0].Text = u","_qs;
    // A lone comma splits into empty pieces, so the request has no keyword; the refusal still
    // comes later through Finished, which the unchanged count on the next line shows.
    analysis.Start(request);
    EXPECT_EQ(finished.Seen.size(), 1u);
    ASSERT_TRUE(finished.WaitForNext(10000));
    EXPECT_EQ(finished.Seen.back().Kind, TAnalysisOutcome::Refused);
    // The list holds just this text, so the earlier successful run showed no message and the
    // refusal showed one.
    EXPECT_EQ(ui.Messages, QStringList{u"Add at least one keyword"_qs});
    // Run blocks and returns the outcome directly, and it agrees with the refusal signalled above.
    EXPECT_EQ(analysis.Run(request).Kind, TAnalysisOutcome::Refused);
}

TEST(AnalysisApi, StoredServicesFillTheRequest)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // While store lives, stored settings are read from and written to the empty temporary folder,
    // so the values below are the program's defaults and never the user's.
    const TSettingsStoreAt store(config.path());
    const auto set = [](const char *name, const char *value) {
        // Looks a setting up by name and stores the value; each name passed here is expected to be
        // a known setting.
        StoreSetting(*FindStoredSetting(QString::fromLatin1(name)), QString::fromLatin1(value));
    };
    TAnalysisRequest defaults;
    EXPECT_EQ(Apply_Service_Settings(defaults, TServiceSettings::Load()), QString());
    // The checker on this machine where it can run (local_checker_files.h).
    EXPECT_EQ(defaults.Options.Validation.strValidation_Server,
              Local_Checker_Installed() ? u"local"_qs : u"http://validator.w3.org/check"_qs);
    EXPECT_EQ(defaults.Lookups.SearchSettings.BingHost, u"www.bing.com"_qs);
    EXPECT_EQ(defaults.Lookups.SearchSettings.PauseMs, 2000);

    set(SettingName::Validator, "http://127.0.0.1:9/check");
    set(SettingName::GoogleHost, "127.0.0.1:10");
    set(SettingName::BingHost, "127.0.0.1:11");
    set(SettingName::PopularityHost, "127.0.0.1:12");
    set(SettingName::PopularityWord, "abcdefghijk");
    set(SettingName::SearchPause, "5");
    set(SettingName::DiagnosticFolder, "/tmp/serp");
    TAnalysisRequest request;
    EXPECT_EQ(Apply_Service_Settings(request, TServiceSettings::Load()), QString());
    EXPECT_EQ(request.Options.Validation.strValidation_Server, u"http://127.0.0.1:9/check"_qs);
    EXPECT_EQ(request.Lookups.SearchSettings.GoogleEncryptedHost, u"127.0.0.1:10"_qs);
    EXPECT_EQ(request.Lookups.SearchSettings.BingHost, u"127.0.0.1:11"_qs);
    EXPECT_EQ(request.Lookups.Popularity.Host, u"127.0.0.1:12"_qs);
    EXPECT_EQ(request.Lookups.Popularity.SharedWord, u"abcdefghijk"_qs);
    // A stored pause of 5 arrives as 5 in PauseMs, on the same millisecond scale as the default of
    // 2000.
    EXPECT_EQ(request.Lookups.SearchSettings.PauseMs, 5);
    EXPECT_EQ(request.Lookups.SearchSettings.DebugFolder, u"/tmp/serp"_qs);
    // The file that holds the shared word is its owner's alone.
    EXPECT_EQ(QFile::permissions(Settings_File_Name()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    set(SettingName::CaCertificates, "/no/such/file.pem");
    // A certificate file that does not exist is reported as a problem text rather than ignored.
    EXPECT_FALSE(Apply_Service_Settings(request, TServiceSettings::Load()).isEmpty());
}

// The request names the browser that loads its pages; a later request with
// another one gets that one. A browser that cannot be started ends the run,
// saying why, rather than measuring every page as an empty one.
TEST(AnalysisApi, TheRequestsBrowserLoadsItsPages)
{
    TLocalHttpServer server;
    server.Serve("/mine", "<html><head><title>Coffee</title></head><body><p>coffee at home</p></body></html>");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    TQuietUi ui;
    TAnalysis analysis(ui, ui);
    QStringList loadErrors;
    // Every result adds its page's load error, so an empty list means no result was produced.
    QObject::connect(&analysis, &TAnalysis::ResultReady, [&](const clAnalyse_Result &result) {
        loadErrors << result.Page.front()->Load_Error();
    });

    TAnalysisRequest request = offlineRequest(server.Url(u"/mine"_qs), work.path());
    request.Options.BrowserProgram = u"/no/such/browser"_qs;
    // A browser that cannot start refuses the run before any page is measured, so no result is
    // signalled.
    EXPECT_EQ(analysis.Run(request).Kind, TAnalysisOutcome::Refused);
    EXPECT_TRUE(loadErrors.isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].contains(u"could not be started"_qs)) << ui.Messages[0].toStdString();
    EXPECT_TRUE(ui.Messages[0].contains(u"\"/no/such/browser\""_qs)) << ui.Messages[0].toStdString();
    request.Options.BrowserProgram.clear(); // the usual browser on PATH
    EXPECT_EQ(analysis.Run(request).Kind, TAnalysisOutcome::Finished);
    ASSERT_EQ(loadErrors.size(), 1);
    EXPECT_EQ(loadErrors[0], QString());
}

// A validator that cannot be had has not checked the page: "Not checked" with
// the cause, never "Page not found", for a page that loaded.
TEST(AnalysisApi, AValidatorThatCannotBeHadLeavesThePageNotCheckedWithTheCause)
{
    TLocalHttpServer server;
    server.Serve("/mine", "<html><head><title>Coffee</title></head><body><p>coffee at home</p></body></html>");
    server.Serve("/busy", TCannedReply{503, "text/html", "<h1>Service Unavailable</h1>", {}, false});
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    TQuietUi ui;
    TAnalysis analysis(ui, ui);
    struct TCase {
        QString validator;
        QString cause;
    };
    for (const TCase &c : {TCase{u"http://127.0.0.1:9/check"_qs, u"the validator could not be reached: "_qs},
                           TCase{server.Url(u"/busy"_qs), u"the validator answered HTTP status 503"_qs}}) {
        SCOPED_TRACE(c.validator.toStdString());
        TValidationResult seen;
        // The connection is dropped after each run so the next case's results are not also written
        // to seen through a lambda whose captured case has ended.
        const auto connection = QObject::connect(&analysis, &TAnalysis::ResultReady, [&](const clAnalyse_Result &result) {
            seen = result.Page.front()->Validation_Result();
        });
        TAnalysisRequest request = offlineRequest(server.Url(u"/mine"_qs), work.path());
        request.Options.Validate = true;
        request.Options.Validation.strValidation_Server = c.validator;
        EXPECT_EQ(analysis.Run(request).Kind, TAnalysisOutcome::Finished);
        QObject::disconnect(connection);
        EXPECT_EQ(seen.Kind, TValidationResult::NotChecked);
        // Only the start of the cause is fixed; for the unreachable validator the network error
        // follows the colon.
        EXPECT_TRUE(seen.Cause.startsWith(c.cause)) << seen.Cause.toStdString();
        EXPECT_TRUE(Validation_Display_Text(seen).startsWith(u"Not checked (the validator "_qs));
    }
}
