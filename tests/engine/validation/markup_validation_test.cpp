// Markup validation through the browser against a stand-in validator that
// answers like the W3C service.
#include "engine/validation/markup_validation.h"
#include "platform/browser/browser_control.h"
#include "tests/support/browser_test_support.h"
#include "tests/support/local_http_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QByteArray AnswerPage(const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><title>Validation result</title>"
           "<link rel=stylesheet href='style/base.css'></head><body>"
           + body + "</body></html>";
}

class MarkupValidationTest : public testing::Test {
protected:
    MarkupValidationTest() { Service.strValidation_Server = Server.Url("/check"); }

    QString ValidateAndWait(const QString &pageAddress)
    {
        const TLoadOutcome outcome = LoadAndWait(Browser, [&] {
            InitializeCurrentPageValidation(Browser, Service, pageAddress);
        });
        EXPECT_TRUE(outcome.Completed);
        return VerdictNow();
    }

    QString VerdictNow()
    {
        auto verdict = std::make_shared<std::optional<QString>>();
        Get_Validation_Satus(Browser, [verdict](const TValidationVerdict &found) { *verdict = found.Text(); });
        WaitUntil([&] { return verdict->has_value(); });
        return verdict->value_or("<no verdict>");
    }

    TLocalHttpServer Server;
    TBrowserControl Browser;
    TValidationService Service;
};

TEST_F(MarkupValidationTest, VerdictsFollowTheAnswerPage)
{
    const struct {
        const char *answer;
        const char *verdict;
    } cases[] = {
        {"<ol><li class='error'>a</li><li class='error'>b</li><li class='error warning'>c</li>"
         "<li class='error'>d</li><li>e</li></ol>",
         "validation output:3 errors"},
        {"<ol><li class='error'>a</li></ol><p class='success'>Passed</p>", "validation output:1 errors"},
        {"<p class='note'>x</p><p class='success'>Passed</p>", "No errors"},
        {"<h2 class='invalid'>Other</h2><h2 class='invalid' id='results'>Sorry</h2>", "Not checked"},
        {"<h2 class='invalid'>No id</h2><li class='Error'>case differs</li><p class='success big'>x</p>",
         "Page not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.verdict);
        Server.Serve("/check", AnswerPage(c.answer));
        EXPECT_EQ(ValidateAndWait("http://example.org/"), c.verdict);
    }
}

TEST_F(MarkupValidationTest, NoAnswerPageAndUnreachableServiceHaveTheirVerdicts)
{
    EXPECT_EQ(VerdictNow(), "-"); // nothing loaded yet: about:blank

    Service.strValidation_Server = QStringLiteral("http://127.0.0.1:1/check");
    EXPECT_EQ(ValidateAndWait("http://example.org/"), "Page not found");
}

TEST_F(MarkupValidationTest, PageAddressIsSentAsOneQueryValueAfterTheBodyIsEmptied)
{
    Server.Serve("/page.html", "<html><body>Analysed page</body></html>");
    Server.Serve("/check", AnswerPage("<p class='success'>ok</p>"));
    ASSERT_TRUE(LoadAndWait(Browser, [&] { Browser.Navigate(Server.Url("/page.html")); }).Ok);

    EXPECT_EQ(ValidateAndWait("http://example.org/list?a=1&b=2"), "No errors");

    const TRecordedRequest *request = Server.LastRequestFor("/check");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Method, "GET");
    EXPECT_EQ(request->Target,
              "/check?uri=http://example.org/list%3Fa%3D1%26b%3D2&charset=(detect+automatically)&doctype=Inline&group=0");
}

// A local page is uploaded, and its answer kept beside the report.
TEST_F(MarkupValidationTest, LocalFileIsUploadedAndItsAnswerSaved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pagePath = folder.filePath("site/index.htm");
    ASSERT_TRUE(QDir(folder.path()).mkpath("site"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("work/Report_Files"));
    QFile page(pagePath);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>Caf\xC3\xA9</p>");
    page.close();
    Server.Serve("/check", AnswerPage("<ol><li class='error'>Missing title</li></ol>"));

    EXPECT_EQ(ValidateAndWait(QUrl::fromLocalFile(pagePath).toString()), "validation output:1 errors");

    const TRecordedRequest *request = Server.LastRequestFor("/check");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Method, "POST");
    EXPECT_EQ(request->Headers.value("content-type"),
              "multipart/form-data; boundary=---------------------------123456789");
    EXPECT_EQ(request->Body, "-----------------------------123456789\r\n"
                             "Content-Disposition: form-data; name=\"uploaded_file\"; filename=\""
                                   "index.htm\"\r\n"
                                   "Content-Type: text/html\r\n\r\n"
                                   "<p>Caf\xC3\xA9</p>\r\n"
                                   "-----------------------------123456789--\r\n");

    auto saved = std::make_shared<std::optional<QString>>();
    SaveValidationAnswer(Browser, Service, folder.filePath("work"), 0, [saved](const QString &url) { *saved = url; });
    ASSERT_TRUE(WaitUntil([&] { return saved->has_value(); }));
    EXPECT_EQ(**saved, "Report_Files/validation_result0.htm");
    QFile answer(folder.filePath("work/Report_Files/validation_result0.htm"));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    const QByteArray html = answer.readAll();
    const QByteArray base = "<base href=\"https://127.0.0.1:" + QByteArray::number(QUrl(Service.strValidation_Server).port())
                          + "/nu/\" /></head>";
    EXPECT_TRUE(html.contains(base)) << html.constData();
    EXPECT_TRUE(html.contains("Missing title"));
}

// A hostile or tampered service: the kept answer forbids script before anything
// else and has none left, while the verdict is still read off the live page.
TEST_F(MarkupValidationTest, SavedAnswerOfAHostileServiceCannotRunScript)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("Report_Files"));
    Server.Serve("/check", "<html><head><script>document.title='ran'</script></head>"
                           "<body onload=\"alert(1)\"><img src=x onerror=\"alert(2)\">"
                           "<ol><li class='error'>Missing title</li></ol></body></html>");

    EXPECT_EQ(ValidateAndWait("http://user:secret@example.org/"), "validation output:1 errors");
    const TRecordedRequest *request = Server.LastRequestFor("/check");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->Target.startsWith("/check?uri=http://example.org/&")) << request->Target.constData();

    auto saved = std::make_shared<std::optional<QString>>();
    SaveValidationAnswer(Browser, Service, folder.path(), 1, [saved](const QString &url) { *saved = url; });
    ASSERT_TRUE(WaitUntil([&] { return saved->has_value(); }));
    QFile answer(folder.filePath("Report_Files/validation_result1.htm"));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    const QByteArray html = answer.readAll();
    EXPECT_TRUE(html.startsWith("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
                                "object-src 'none'\"><html><head>"))
        << html.constData();
    for (const char *gone : {"<script", "document.title", "onload", "onerror", "alert"})
        EXPECT_FALSE(html.contains(gone)) << gone;
    EXPECT_TRUE(html.contains("Missing title"));
}

TEST_F(MarkupValidationTest, UnreadableLocalFileGivesNoAnswerPage)
{
    Server.Serve("/check", AnswerPage("<p class='success'>ok</p>"));
    EXPECT_EQ(ValidateAndWait("file:///nonexistent/folder/page.html"), "-");
    EXPECT_EQ(Server.LastRequestFor("/check"), nullptr);
}

TEST_F(MarkupValidationTest, SavingFailsQuietlyWithoutReportFolder)
{
    Server.Serve("/check", AnswerPage("<p class='success'>ok</p>"));
    ASSERT_EQ(ValidateAndWait("http://example.org/"), "No errors");
    QTemporaryDir folder; // no Report_Files inside
    auto saved = std::make_shared<std::optional<QString>>();
    SaveValidationAnswer(Browser, Service, folder.path(), 2, [saved](const QString &url) { *saved = url; });
    ASSERT_TRUE(WaitUntil([&] { return saved->has_value(); }));
    EXPECT_EQ(**saved, "");
}

} // namespace
