// What the local checker is sent for a page, and how its answer is kept.
#include "engine/validation/local_validation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LocalCheckerPostTest, SendsThePagesOwnBytesWithinTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray latin1 = "<!DOCTYPE html><title>Caf\xe9</title>";
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QStringLiteral("file://") + dir.filePath(name);
    };
    const QString page = write(QStringLiteral("page.html"), latin1);
    const QString xhtml = write(QStringLiteral("page.xhtml"), "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>");
    const QString big = write(QStringLiteral("big.html"), QByteArray(101, 'x'));
    const QString web = QStringLiteral("http://example.org/");

    const struct {
        const char *what;
        QString address;
        QByteArray received;
        QString receivedType;
        bool receivedTooLarge;
        QByteArray body;
        QByteArray type;
        const char *problem; // a part of it; nullptr: sent
    } cases[] = {
        {"a local file byte for byte, whatever the browser got", page, "other", "text/plain", true, latin1,
         "text/html", nullptr},
        {"an XHTML file", xhtml, {}, {}, false, "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>",
         "application/xhtml+xml", nullptr},
        {"a local file over the limit", big, {}, {}, false, {}, {}, "larger than the local checker's limit"},
        {"a missing local file", QStringLiteral("file:///nonexistent/page.html"), {}, {}, false, {}, {},
         "could not be read"},
        {"a web page as received, with its type", web, latin1, "text/html; charset=windows-1252", false, latin1,
         "text/html; charset=windows-1252", nullptr},
        {"a web page the browser marked too large", web, {}, "text/html", true, {}, {},
         "larger than the local checker's limit of 0.0 MB"},
        {"a web page of which nothing came", web, {}, "text/html", false, {}, {}, "received no page"},
        {"a received page over the limit", web, QByteArray(101, 'y'), "text/html", false, {}, {},
         "larger than the local checker's limit"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TCheckerPost post = LocalCheckerPost(c.address, c.received, c.receivedType, c.receivedTooLarge, 100);
        if (c.problem) {
            EXPECT_TRUE(post.Problem.contains(QLatin1String(c.problem))) << post.Problem.toStdString();
            EXPECT_TRUE(post.Body.isEmpty());
            continue;
        }
        EXPECT_TRUE(post.Problem.isEmpty()) << post.Problem.toStdString();
        EXPECT_EQ(post.Body, c.body);
        EXPECT_EQ(post.ContentType, c.type);
    }
}

TEST(LocalCheckerPostTest, TellsTheCheckerOnlyAnHtmlTypeAsServed)
{
    const struct {
        const char *served;
        const char *told;
    } cases[] = {
        {"text/html; charset=utf-8", "text/html; charset=utf-8"},
        {" Application/XHTML+XML ", "Application/XHTML+XML"},
        {"text/plain", "text/html"},
        {"", "text/html"},
        {"image/svg+xml", "text/html"},
        // A header line may never smuggle a second one into the request.
        {"text/html\r\nX-Evil: 1", "text/html"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckerContentType(QString::fromLatin1(c.served)), QByteArray(c.told)) << c.served;
}

TEST(LocalAnswerForReportTest, UsesTheStyleSheetBesideItAndNoIcon)
{
    const QString answer = QStringLiteral(
        "<html><head><link href=\"icon.png\" rel=\"icon\"><link href=\"style.css\" rel=\"stylesheet\"></head>"
        "<body><p>Uses style.css</p></body></html>");
    EXPECT_EQ(LocalAnswerForReport(answer),
              QStringLiteral("<html><head><link href=\"validation_style.css\" rel=\"stylesheet\"></head>"
                             "<body><p>Uses style.css</p></body></html>"));
}

} // namespace

namespace {

// The checker's answer is read by the same rules as an answer page in the
// browser: whole class attributes, with letter case.
TEST(LocalAnswerFindingsTest, CountsWhatTheVerdictRulesCount)
{
    const struct {
        const char *html;
        int errors;
        bool success;
        bool notChecked;
    } cases[] = {
        {"<ol><li class=\"error\">a</li><li class=\"error\">b</li><li class=\"error\">c</li>"
         "<li class=\"error fatal\">d</li><li class=\"Error\">e</li><li class=\"info\">f</li></ol>",
         3, false, false},
        {"<p class=\"success\">The document validates.</p>", 0, true, false},
        {"<h2 class=\"invalid\" id=\"results\">x</h2><h2 class=\"invalid\">y</h2>", 0, false, true},
        {"<h2 id=\"results\">x</h2><p class=\"failure\">There were errors.</p>", 0, false, false},
        {"", 0, false, false},
    };
    for (const auto &c : cases) {
        const TValidationFindings found = LocalAnswerFindings(QString::fromUtf8(c.html));
        EXPECT_EQ(found.ErrorItems, c.errors) << c.html;
        EXPECT_EQ(found.SuccessParagraph, c.success) << c.html;
        EXPECT_EQ(found.NotCheckedHeading, c.notChecked) << c.html;
    }
}

TEST(LocalAnswerFindingsTest, KeepsTheAnswerScriptFreeWithItsStyleSheetBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Report_Files")));
    const QString style = dir.filePath(QStringLiteral("style.css"));
    QFile file(style);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("body { color: black }");
    file.close();

    const QString answer = QStringLiteral("<html><head><link href=\"style.css\" rel=\"stylesheet\"></head><body>"
                                          "<script src=\"script.js\"></script><p class=\"success\" onclick=\"x()\">ok</p>"
                                          "</body></html>");
    EXPECT_EQ(SaveLocalValidationAnswer(answer, dir.path(), 2, style), QStringLiteral("Report_Files/validation_result2.htm"));
    QFile kept(dir.filePath(QStringLiteral("Report_Files/validation_result2.htm")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray html = kept.readAll();
    EXPECT_TRUE(html.contains("href=\"validation_style.css\"")) << html.toStdString();
    EXPECT_FALSE(html.contains("<script")) << html.toStdString();
    EXPECT_FALSE(html.contains("onclick")) << html.toStdString();
    QFile copied(dir.filePath(QStringLiteral("Report_Files/validation_style.css")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "body { color: black }");
}

} // namespace
