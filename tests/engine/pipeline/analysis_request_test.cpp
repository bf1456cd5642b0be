// The typed request as a run reads it, its JSON form (how the window hands a
// run to the analysis program) and the progress lines the program answers
// with.
#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

#include "engine/pipeline/analysis_request_json.h"
#include "engine/pipeline/progress_lines.h"
#include "engine/pipeline/project_request.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Records every progress and message call as one line of text in Log, in call order, so replayed
// progress lines can be compared with the calls that wrote them.
class TRecordingUi : public IAnalyseProgress, public IAnalyseMessages {
public:
    void InitializeProgressForm(int pages, int engines) override { Log << QStringLiteral("init %1 %2").arg(pages).arg(engines); }
    void SetDownloadingProgress(int done) override { Log << QStringLiteral("download %1").arg(done); }
    void SetValidatingProgress(int done) override { Log << QStringLiteral("validate %1").arg(done); }
    void SetSearchPosProgress(int done) override { Log << QStringLiteral("search %1").arg(done); }
    void SetAlexaProgress(int done) override { Log << QStringLiteral("rank %1").arg(done); }
    void SetReportProgress(bool done) override { Log << QStringLiteral("report %1").arg(done); }
    void CloseProgress() override { Log << QStringLiteral("close"); }
    void ShowInformation(const QString &text) override { Log << u"information: "_qs + text; }
    void ShowStop(const QString &text) override { Log << u"stop: "_qs + text; }
    QStringList Log;
};

} // namespace

// The boxes as the run reads them: lower-cased, a comma splits a box, empty
// pieces and empty boxes give no keyword, each keyword keeps its box's colour.
// A keyword that looks like a colour line stays a keyword.
TEST(AnalysisRequest, PagesAndKeywordsAsTheRunReadsThem)
{
    TAnalysisRequest request;
    request.Page = u" http://a.org/ "_qs;
    // The empty competitor gives no page and the other is trimmed, so the list holds the page and
    // one competitor.
    request.Competitors = {QString(), u" http://c.org "_qs};
    request.Keywords[0] = {u"SEO Tools"_qs, u"#D7EBFF"_qs};
    request.Keywords[1] = {QString(), u"#CCFFCC"_qs};
    // Splitting on commas gives 'web design', '', ' Logo' and ''; the empty pieces are dropped and
    // the rest lower-cased but not trimmed, so ' logo' keeps its leading space.
    request.Keywords[2] = {u"web design,, Logo,"_qs, u"#FFE7CE"_qs};
    request.Keywords[3] = {u"Color=#123456"_qs, u"#FFE6FF"_qs};
    EXPECT_EQ(Request_Pages(request), (QStringList{u"http://a.org/"_qs, u"http://c.org"_qs}));
    const TKeywordList list = Request_Keywords(request);
    EXPECT_EQ(list.Keywords, (QStringList{u"seo tools"_qs, u"web design"_qs, u" logo"_qs, u"color=#123456"_qs}));
    // Colours run parallel to Keywords: both pieces from the third box take its colour, and the
    // empty second box adds neither.
    EXPECT_EQ(list.Colors, (QStringList{u"#D7EBFF"_qs, u"#FFE7CE"_qs, u"#FFE7CE"_qs, u"#FFE6FF"_qs}));
    EXPECT_TRUE(Request_Keywords(TAnalysisRequest()).Keywords.isEmpty());
    EXPECT_TRUE(Request_Pages(TAnalysisRequest()).isEmpty());
}

TEST(AnalysisRequest, JsonCarriesEveryFieldAndRefusesWhatIsNoRequest)
{
    TAnalysisRequest request;
    // The page holds a space and quotes, and the engine text quoted hosts, so both must be escaped
    // and restored exactly.
    request.Page = u"file:///home/u/page \"1\".html"_qs;
    request.Competitors = {u"http://b.example/"_qs};
    request.Keywords[1] = {u"Kaffee, rösten"_qs, u"#00AA00"_qs};
    request.Engines[seBing] = u"bing.com,\"de.bing.com\""_qs;
    request.Options.PageLimitMs = 2500;
    request.Options.Validate = false;
    request.Options.Validation.strValidation_Server = u"http://127.0.0.1:1/check"_qs;
    request.Options.ProjectFile = u"/home/u/p.pgwr"_qs;
    request.Options.WaitForWorkingDirectory = true;
    request.Lookups.Rank = false;
    request.Lookups.SearchSettings.BingHost = u"127.0.0.1:8080"_qs;
    request.Lookups.SearchSettings.PauseMs = 0;
    request.Lookups.Popularity.SharedWord = u"abcdefghijk"_qs;
    request.Branding.BrandName = u"Bean & Flame"_qs;
    QFile pem(QStringLiteral(PW_SOURCE_DIR "/tests/support/data/test-only-standin.crt"));
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    // Certificates read from a PEM file check that the lookups' extra certificates survive the
    // JSON form as well.
    request.Lookups.SearchSettings.Http.ExtraCaCertificates = QSslCertificate::fromData(pem.readAll());
    ASSERT_FALSE(request.Lookups.SearchSettings.Http.ExtraCaCertificates.isEmpty());

    TAnalysisRequest read;
    QString error;
    ASSERT_TRUE(Request_From_Json(Request_To_Json(request), read, error)) << error.toStdString();
    // Writing what was read gives the same bytes, which covers the fields not compared one by one
    // below.
    EXPECT_EQ(Request_To_Json(read), Request_To_Json(request));
    EXPECT_EQ(read.Page, request.Page);
    EXPECT_EQ(read.Keywords[1].Text, u"Kaffee, rösten"_qs);
    EXPECT_EQ(read.Engines[seBing], request.Engines[seBing]);
    EXPECT_EQ(read.Options.PageLimitMs, 2500);
    EXPECT_FALSE(read.Options.Validate);
    EXPECT_TRUE(read.Options.WaitForWorkingDirectory);
    EXPECT_EQ(read.Lookups.SearchSettings.PauseMs, 0);
    EXPECT_EQ(read.Lookups.SearchSettings.Http.ExtraCaCertificates, request.Lookups.SearchSettings.Http.ExtraCaCertificates);

    // A document may leave fields out: they keep the defaults.
    ASSERT_TRUE(Request_From_Json(R"({"page":"http://a.org/"})", read, error));
    EXPECT_EQ(read.Page, u"http://a.org/"_qs);
    // Fields left out keep the values a default-built request or options object has.
    EXPECT_EQ(read.Options.ValidationLimitMs, TAnalyseOptions().ValidationLimitMs);
    EXPECT_EQ(read.Keywords[0].Color, TAnalysisRequest().Keywords[0].Color);

    struct Case { const char *json; const char *error; };
    // Each malformed document must fail with an error containing the given phrase; the limits
    // shown are two competitors and four keyword boxes, and a negative or fractional limit counts
    // as no whole number.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"page":7})", "\"page\" is not text"},
        {R"({"competitors":["a","b","c"]})", "at most 2 competitors"},
        {R"({"keywords":[{},{},{},{},{}]})", "at most 4 keyword boxes"},
        {R"({"options":{"pageLimitMs":-5}})", "\"pageLimitMs\" is not a whole number"},
        {R"({"options":{"pageLimitMs":1.5}})", "\"pageLimitMs\" is not a whole number"},
        {R"({"options":{"validate":"yes"}})", "\"validate\" is not true or false"},
        {R"({"lookups":{"caCertificates":["junk"]}})", "not a PEM certificate"},
        {R"({"branding":[]})", "\"branding\" is not an object"},
    };
    // read now holds the minimal document; its JSON is kept so the loop's end can show that every
    // refused document left it unchanged.
    const QByteArray before = Request_To_Json(read);
    for (const Case &c : cases) {
        EXPECT_FALSE(Request_From_Json(c.json, read, error)) << c.json;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.json << ": " << error.toStdString();
    }
    EXPECT_EQ(Request_To_Json(read), before) << "a refused document changes nothing";
}

// What the analysis program writes is what the window reads back: the same
// calls on the progress display and the messages, the folder and the outcome.
TEST(AnalysisRequest, ProgressLinesReadBackAsTheCallsThatWroteThem)
{
    char *buffer = nullptr;
    size_t size = 0;
    // open_memstream gives a FILE backed by a growing heap buffer, so the writer's output is read
    // back without a file; buffer and size hold the text only after fclose, and buffer must then
    // be freed.
    std::FILE *stream = open_memstream(&buffer, &size);
    ASSERT_TRUE(stream);
    TProgressLineWriter writer(stream);
    // Alive and Folder produce lines but no display call, which is why the expected log has eight
    // entries for eleven lines.
    writer.Alive();
    writer.Folder(u"/w"_qs, u"/w/.pagewright-staging"_qs);
    writer.InitializeProgressForm(2, 3);
    writer.SetDownloadingProgress(1);
    writer.SetValidatingProgress(2);
    writer.SetSearchPosProgress(3);
    writer.SetAlexaProgress(2);
    // The stop text holds a quote and a line break; it must come back intact while its line stays
    // whole, since the lines are split on line breaks below.
    writer.ShowStop(u"Could not move \"x\"\nhere"_qs);
    writer.SetReportProgress(true);
    writer.CloseProgress();
    TAnalysisOutcome outcome;
    outcome.Kind = TAnalysisOutcome::ReportFailed;
    outcome.WorkingDirectory = u"/w"_qs;
    writer.Finished(outcome);
    std::fclose(stream);
    const QByteArray written(buffer, qsizetype(size));
    std::free(buffer);

    TRecordingUi ui;
    TProgressLineEvent folder, finished;
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.size(), 12); // eleven lines and the empty rest after the last break
    for (const QByteArray &line : lines.mid(0, 11)) {
        TProgressLineEvent event;
        // Each line replays its call on ui, and Folder and Finished lines are also reported
        // through event, which the test keeps for the checks below.
        ASSERT_TRUE(Read_Progress_Line(line, ui, ui, event)) << line.toStdString();
        if (event.Kind == TProgressLineEvent::Folder)
            folder = event;
        if (event.Kind == TProgressLineEvent::Finished)
            finished = event;
    }
    EXPECT_EQ(ui.Log, (QStringList{u"init 2 3"_qs, u"download 1"_qs, u"validate 2"_qs, u"search 3"_qs, u"rank 2"_qs,
                                   u"stop: Could not move \"x\"\nhere"_qs, u"report 1"_qs, u"close"_qs}));
    EXPECT_EQ(folder.Staging, u"/w/.pagewright-staging"_qs);
    EXPECT_EQ(finished.Outcome.Kind, TAnalysisOutcome::ReportFailed);
    EXPECT_EQ(finished.Outcome.WorkingDirectory, u"/w"_qs);

    TProgressLineEvent event;
    // An empty line, non-JSON text, an unknown stage and a non-text event are all refused.
    for (const char *line : {"", "garbage", R"({"event":"progress","stage":"explode"})", R"({"event":7})"})
        EXPECT_FALSE(Read_Progress_Line(line, ui, ui, event)) << line;
    // The log still holds the eight entries from before, so a refused line makes no call on the
    // display.
    EXPECT_EQ(ui.Log.size(), 8);
}

// The one way from a project to a request: the stored settings, then the
// project's inputs, a local path made an address, and the page limit every
// run gets.
TEST(AnalysisRequest, ARequestForAProject)
{
    QTemporaryDir config; // no stored settings of the user's
    ASSERT_TRUE(config.isValid());
    const TSettingsStoreAt store(config.path());
    TProjectData project = TProjectData::New();
    project.PageAddress = u" " PW_SOURCE_DIR "/examples/site/index.html "_qs;
    project.Competitors = {QString(), u"http://rival.example/"_qs};
    project.Keywords[2] = u"Coffee"_qs;
    // The colour is stored as text, here #FF0000, as ColorToRgbText gives for the same value.
    project.Colors[2] = 0x0000FF;
    // The selected hosts are joined by a comma with no space.
    project.SelectedEngines[seBing] = {u"bing.com"_qs, u"de.bing.com"_qs};
    QString problem;
    const TAnalysisRequest request = Analysis_Request_For_Project(project, u"/p/x.pgwr"_qs, problem);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(request.Page, u"file://" PW_SOURCE_DIR "/examples/site/index.html"_qs);
    EXPECT_EQ(request.Competitors, QStringList{u"http://rival.example/"_qs});
    EXPECT_EQ(request.Keywords[2].Text, u"Coffee"_qs);
    EXPECT_EQ(request.Keywords[2].Color, u"#FF0000"_qs);
    EXPECT_EQ(request.Engines[seBing], u"bing.com,de.bing.com"_qs);
    EXPECT_EQ(request.Options.ProjectFile, u"/p/x.pgwr"_qs);
    EXPECT_EQ(request.Options.PageLimitMs, kDefaultPageLimitMs);

    // A path in the home folder as a shell writes it; one that is no file stays as typed.
    const QByteArray home = qgetenv("HOME");
    // HOME points at the source tree so a leading ~/ expands there, and is restored right after
    // the call so later tests see the real value.
    qputenv("HOME", PW_SOURCE_DIR);
    project.PageAddress = u"~/examples/site/index.html"_qs;
    // This path names no file, so the competitor stays as typed with its ~, and the empty one is
    // dropped.
    project.Competitors = {u"~/examples/site/none.html"_qs, QString()};
    const TAnalysisRequest fromHome = Analysis_Request_For_Project(project, QString(), problem);
    qputenv("HOME", home);
    EXPECT_EQ(fromHome.Page, u"file://" PW_SOURCE_DIR "/examples/site/index.html"_qs);
    EXPECT_EQ(fromHome.Competitors, QStringList{u"~/examples/site/none.html"_qs});
}
