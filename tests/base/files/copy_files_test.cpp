/*
 * Checks Copy_Files on real folders made in the IsolatedFolders sandbox under root_, using its
 * WriteFile and ReadFile helpers. The cases cover a tree copy that skips names starting with a dot
 * at any depth, creating at most one missing destination level, link loops, a destination inside
 * the source, and a source copied onto itself.
 */
#include "tests/support/isolated_folders.h"

#include "base/files/copy_files.h"

#include <QFileInfo>

namespace {

using CopyFilesTest = IsolatedFolders;

TEST_F(CopyFilesTest, CopiesTheTreeSkippingDotEntriesAndReplacingFiles)
{
    const QString from = root_ + "/assets/";
    WriteFile(from + "style.css", "new style");
    WriteFile(from + "img/logo.png", "png");
    WriteFile(from + "img/icons/up.gif", "gif");
    WriteFile(from + ".git/config");
    WriteFile(from + ".hidden");
    WriteFile(from + "img/.thumbs");
    const QString to = root_ + "/report/Report_Files/";
    // Only Report_Files is missing below an existing parent, which is the one level the copy may
    // create.
    QDir().mkpath(root_ + "/report");
    WriteFile(to + "style.css", "old style");
    WriteFile(to + "extra.txt", "kept");

    // With the last argument true, the old style.css is expected to be overwritten, while
    // extra.txt, which the source lacks, stays.
    Copy_Files(from, to, true);

    struct Case { const char* path; QByteArray content; };
    const Case cases[] = {
        {"style.css", "new style"},
        {"img/logo.png", "png"},
        {"img/icons/up.gif", "gif"},
        {"extra.txt", "kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadFile(to + c.path), c.content) << c.path;
    for (const char* skipped : {".git", ".hidden", "img/.thumbs"})
        EXPECT_FALSE(QFileInfo::exists(to + skipped)) << skipped;
}

TEST_F(CopyFilesTest, CreatesOnlyOneMissingLevelOfTheDestination)
{
    const QString from = root_ + "/assets/";
    WriteFile(from + "a.txt", "a");

    Copy_Files(from, root_ + "/one/", false);
    EXPECT_EQ(ReadFile(root_ + "/one/a.txt"), QByteArray("a"));

    // Two levels are missing here, so nothing is made, not even the first one.
    Copy_Files(from, root_ + "/missing/two/", false);
    EXPECT_FALSE(QFileInfo::exists(root_ + "/missing"));
}

TEST_F(CopyFilesTest, EndsOnLinkLoopsAndDestinationsInsideTheSource)
{
    const QString from = root_ + "/assets/";
    WriteFile(from + "a.txt", "a");
    WriteFile(from + "sub/b.txt", "b");
    // The link points back at the source itself, so following it would cycle; the copy only has to
    // finish and copy the real files.
    ASSERT_TRUE(QFile::link(from, from + "sub/loop"));
    QDir().mkpath(root_ + "/out");

    Copy_Files(from, root_ + "/out/", true);
    EXPECT_EQ(ReadFile(root_ + "/out/sub/b.txt"), QByteArray("b"));

    // Into a folder of its own source: ends, and the source stays intact.
    Copy_Files(from, from + "sub/", true);
    EXPECT_EQ(ReadFile(from + "sub/a.txt"), QByteArray("a"));
    EXPECT_EQ(ReadFile(from + "sub/b.txt"), QByteArray("b"));
}

TEST_F(CopyFilesTest, CopyOntoItselfLosesNothing)
{
    const QString folder = root_ + "/assets/";
    WriteFile(folder + "a.txt", "a");
    // Both calls name the same folder, the second through a ".." step, and a.txt must keep its
    // content afterwards.
    Copy_Files(folder, folder, true);
    Copy_Files(folder, root_ + "/assets/../assets/", true);
    EXPECT_EQ(ReadFile(folder + "a.txt"), QByteArray("a"));
}

} // namespace
