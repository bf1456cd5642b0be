// The multipart form body, byte for byte.
#include "engine/validation/multipart_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kDash = "-----------------------------123456789"; // "--" + boundary

class MultipartFormTest : public testing::Test {
protected:
    QString WriteFile(const QString &name, const QByteArray &content)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir Folder;
};

TEST_F(MultipartFormTest, TextFieldsThenFileFieldsWithTheExactLayout)
{
    const QString page = WriteFile("page.htm", "<p>R\xC3\xA9sum\xC3\xA9</p>");

    const TMultipartForm form = BuildMultipartForm({"mode", "note"}, {"strict", "caf\u00E9"},
                                                   {"uploaded_file", "empty"}, {page, ""});

    EXPECT_EQ(form.Headers, "Content-Type: multipart/form-data; boundary=---------------------------123456789\r\n");
    EXPECT_EQ(form.Body, kDash + "\r\nContent-Disposition: form-data; name=\"mode\"\r\n\r\nstrict\r\n"
                         + kDash + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\ncaf\xC3\xA9\r\n"
                         + kDash + "\r\nContent-Disposition: form-data; name=\"uploaded_file\"; filename=\""
                         + "page.htm\"\r\nContent-Type: text/html\r\n\r\n<p>R\xC3\xA9sum\xC3\xA9</p>\r\n"
                         + kDash + "\r\nContent-Disposition: form-data; name=\"empty\"; filename=\"\"\r\n"
                                   "Content-Transfer-Encoding: binary\r\n\r\n"
                         + kDash + "--\r\n");
}

// Only the base name leaves the machine, and it cannot end the header early.
TEST_F(MultipartFormTest, FileGoesOutUnderItsBaseNameWrittenSafely)
{
    ASSERT_TRUE(QDir(Folder.path()).mkpath("private folder"));
    const QString path = WriteFile("private folder/we\"ird\r\nX-Injected: 1.htm", "x");
    const QByteArray body = BuildMultipartForm({}, {}, {"f"}, {path}).Body;
    EXPECT_TRUE(body.contains("name=\"f\"; filename=\"we%22ird%0D%0AX-Injected: 1.htm\"\r\n")) << body.constData();
    EXPECT_FALSE(body.contains("private folder"));
    EXPECT_FALSE(body.contains("\nX-Injected"));
}

TEST_F(MultipartFormTest, ContentTypeFollowsTheExtensionWithoutLetterCase)
{
    const struct {
        const char *name;
        const char *line;
    } cases[] = {
        {"a.JPG", "Content-Type: image/pjpeg"},   {"a.jpeg", "Content-Type: image/pjpeg"},
        {"a.Png", "Content-Type: image/x-png"},   {"a.pdf", "Content-Type: application/pdf"},
        {"a.htm", "Content-Type: text/html"},     {"a.txt", "Content-Type: text/html"},
        {"noextension", "Content-Type: text/html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(c.name, "x");
        const QByteArray body = BuildMultipartForm({}, {}, {"f"}, {path}).Body;
        EXPECT_TRUE(body.contains("\"\r\n" + QByteArray(c.line) + "\r\n\r\nx\r\n")) << body.constData();
    }
}

// Text is sent as UTF-8 (Windows-1252 bytes converted); pictures untouched.
TEST_F(MultipartFormTest, TextIsReEncodedButBinaryFilesAreSentAsTheyAre)
{
    const QByteArray picture("\x89PNG\r\n\x1a\n\x00\xff\xe9", 11);
    const QString png = WriteFile("shot.png", picture);
    const QString legacy = WriteFile("old.html", "caf\xE9 \x80");

    EXPECT_TRUE(BuildMultipartForm({}, {}, {"f"}, {png}).Body.contains("\r\n\r\n" + picture + "\r\n"));
    EXPECT_TRUE(BuildMultipartForm({}, {}, {"f"}, {legacy}).Body.contains("\r\n\r\ncaf\xC3\xA9 \xE2\x82\xAC\r\n"));
}

TEST_F(MultipartFormTest, MismatchedListsAndUnreadableFilesAreRefused)
{
    const struct {
        QStringList names, values, fileNames, fileValues;
        const char *message;
    } cases[] = {
        {{"a"}, {}, {}, {}, "UploadFilesHttpPost: Names and Values must have the same length."},
        {{}, {}, {"f"}, {"x", "y"}, "UploadFilesHttpPost: FileNames and FileValues must have the same length."},
        {{}, {}, {"f"}, {"/nonexistent/page.html"}, "UploadFilesHttpPost: cannot read the file /nonexistent/page.html."},
    };
    for (const auto &c : cases) {
        try {
            BuildMultipartForm(c.names, c.values, c.fileNames, c.fileValues);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const UploadFormError &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
