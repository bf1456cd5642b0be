// Reading template files: byte-order marks, the Windows-1252 fallback and
// the CR LF line convention.
#include "base/template/simple_template_engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

QString DataFile(const char *name)
{
    return QStringLiteral(PW_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

TEST(TemplateFile, EncodingsAndLineEnds)
{
    // Every fixture but the empty ones holds the lines "Café {$x}", "line 2",
    // "line 3", "line 4" ended by CR LF, LF, CR and nothing.
    const QString lines = QString::fromUtf8("Café {$x}\r\nline 2\r\nline 3\r\nline 4");
    const std::vector<std::pair<const char *, QString>> cases = {
        {"utf8_bom.txt", lines + "\r\n"},
        {"utf16le_bom.txt", lines + "\r\n"},
        {"utf16be_bom.txt", lines + "\r\n"},
        {"utf8_no_bom.txt", lines + "\r\n"},
        {"cp1252_no_bom.txt", lines + QString::fromUtf8(" €\r\n")},
        {"mixed_utf8_cp1252.txt", QString::fromUtf8("café €\r\n")},
        {"empty.txt", ""},
        {"ends_with_break.txt", "a\r\n\r\n"},
    };
    for (const auto &[file, expected] : cases) {
        TSimpleTemplateEngine engine;
        engine.LoadTemplateFromFile(DataFile(file));
        EXPECT_EQ(engine.Template(), expected) << file;
    }

    TSimpleTemplateEngine engine;
    engine.SetVariable("x", "ok");
    engine.LoadTemplateFromFile(DataFile("utf16be_bom.txt"));
    EXPECT_EQ(engine.Execute(), QString::fromUtf8("Café ok\r\nline 2\r\nline 3\r\nline 4\r\n"));
}

TEST(TemplateFile, LineEndsAreSplitAndJoinedWithCrLf)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\n", "a\r\n"},
        {"a\r", "a\r\n"},
        {"\r\n", "\r\n"},
        {"\n\r", "\r\n\r\n"}, // LF, then a lone CR: two line ends
        {"a\r\r\nb", "a\r\n\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {QString("x") + QChar(0) + "y", QString("x") + QChar(0) + "y\r\n"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(NormalizeTemplateLines(text), expected) << text.toStdString();
}

TEST(TemplateFile, OddUtf16AndTruncatedBomsDoNotFail)
{
    // A UTF-16 file with a dangling byte and files shorter than a mark.
    EXPECT_EQ(DecodeTemplateBytes(QByteArrayView("\xFF\xFE" "a\0b", 5)).left(1), "a");
    EXPECT_EQ(DecodeTemplateBytes(QByteArrayView("\xEF\xBB", 2)), QString::fromUtf8("ï»"));
    EXPECT_EQ(DecodeTemplateBytes(QByteArrayView("\xFE", 1)), QString::fromUtf8("þ"));
}

TEST(TemplateFile, UnreadableFileRaisesAClearError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSimpleTemplateEngine engine;
    engine.SetTemplate("kept");
    const QString missing = dir.filePath("no such template.txt");
    try {
        engine.LoadTemplateFromFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const TemplateFileError &error) {
        EXPECT_NE(std::string(error.what()).find("no such template.txt"), std::string::npos) << error.what();
    }
    EXPECT_EQ(engine.Template(), "kept");
    EXPECT_THROW(engine.LoadTemplateFromFile(dir.path()), TemplateFileError); // a folder
}

} // namespace
