// Export of a finished report: the assets folder beside the exported file,
// the rewritten references and the uncommented export-only blocks.
#include "engine/report/export_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ExportRewrite, QuotedReferencesAndExportOnlyBlocks)
{
    struct Case {
        const char *input;
        const char *output;
    };
    const Case cases[] = {
        {"<img src=\"Report_Files/images/pos.png\"> <a href=\"Report_Files/x\">",
         "<img src=\"Site Report_Files/images/pos.png\"> <a href=\"Site Report_Files/x\">"},
        // Only references that follow a double quote change.
        {"url(Report_Files/a.png) 'Report_Files/b' \"./Report_Files/c\"",
         "url(Report_Files/a.png) 'Report_Files/b' \"./Report_Files/c\""},
        {"a<!-- export only <b>x</b> -->b<!-- plain -->c", "a <b>x</b> b<!-- plain -->c"},
        {"<!-- export only 1 --><!-- export only 2 -->", " 1  2 "},
        // The first comment end after the marker closes the block.
        {"<!-- export only <i>--> -->", " <i> -->"},
        // A marker with no end left: the marker alone goes.
        {"x<!-- export only y", "x y"},
        {"<!-- EXPORT ONLY z -->", "<!-- EXPORT ONLY z -->"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Rewrite_Report_For_Export(QString::fromUtf8(c.input), QStringLiteral("Site Report_Files")),
                  QString::fromUtf8(c.output))
            << c.input;
}

TEST(ExportRewrite, AssetsFolderNameAndReference)
{
    EXPECT_EQ(Export_Assets_Folder_Name(QStringLiteral("/home/u/Site Report.html")), QStringLiteral("Site Report_Files"));
    EXPECT_EQ(Export_Assets_Folder_Name(QStringLiteral("/home/u/a.b.html")), QStringLiteral("a.b_Files"));
    EXPECT_EQ(Export_Assets_Folder_Name(QStringLiteral("/home/u/noext")), QStringLiteral("noext_Files"));
    EXPECT_EQ(Export_Assets_Reference(QStringLiteral("Site Report_Files")), QStringLiteral("Site Report_Files"));
    EXPECT_EQ(Export_Assets_Reference(QStringLiteral("#1 \"best\" 100%?_Files")),
              QStringLiteral("%231 %22best%22 100%25%3F_Files"));
}

TEST(ExportReport, WritesTheFileAndItsAssetsBesideIt)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    ASSERT_TRUE(QDir::setCurrent(sandbox.path()));
    const QString work = sandbox.path() + QStringLiteral("/work");
    WriteFile(work + QStringLiteral("/Full Report.html"),
              "<link href=\"Report_Files/report.css\"><!-- export only <p>exported</p> --><p>\xc3\xa9t\xc3\xa9</p>\r\n");
    WriteFile(work + QStringLiteral("/Report_Files/report.css"), "css");
    WriteFile(work + QStringLiteral("/Report_Files/images/pos.png"), "png");
    const QString target = sandbox.path() + QStringLiteral("/out/Site Report.html");
    WriteFile(target, "old export");

    Export_Report(work, target);

    EXPECT_EQ(ReadFile(target),
              QByteArray("<link href=\"Site Report_Files/report.css\"> <p>exported</p> <p>\xc3\xa9t\xc3\xa9</p>\r\n"));
    EXPECT_EQ(ReadFile(sandbox.path() + QStringLiteral("/out/Site Report_Files/report.css")), QByteArray("css"));
    EXPECT_EQ(ReadFile(sandbox.path() + QStringLiteral("/out/Site Report_Files/images/pos.png")), QByteArray("png"));
    // The working directory's report is left as it was.
    EXPECT_TRUE(ReadFile(work + QStringLiteral("/Full Report.html")).contains("<!-- export only"));
}

TEST(ExportReport, MissingSourceOrTargetFolderIsAnError)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    ASSERT_TRUE(QDir::setCurrent(sandbox.path()));
    const QString work = sandbox.path() + QStringLiteral("/work");
    EXPECT_THROW(Export_Report(work, sandbox.path() + QStringLiteral("/r.html")), TReportExportError);
    ASSERT_TRUE(QDir().mkpath(work));
    // A working directory without a report.
    EXPECT_THROW(Export_Report(work, sandbox.path() + QStringLiteral("/r.html")), TReportExportError);
    WriteFile(work + QStringLiteral("/Full Report.html"), "<p>r</p>");
    EXPECT_THROW(Export_Report(work, sandbox.path() + QStringLiteral("/absent/r.html")), TReportExportError);
    EXPECT_FALSE(QFileInfo::exists(sandbox.path() + QStringLiteral("/absent")));
    // The chosen file's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(sandbox.path() + QStringLiteral("/taken.html")));
    EXPECT_THROW(Export_Report(work, sandbox.path() + QStringLiteral("/taken.html")), TReportExportError);
}
