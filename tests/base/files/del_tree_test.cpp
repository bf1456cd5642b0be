/*
 * Checks DelTree, which reports success as a bool. It must refuse empty, blank, root-like,
 * relative and missing paths, remove a whole tree including hidden and read-only entries, and
 * delete links themselves without touching what they point to.
 */
#include "tests/support/isolated_folders.h"

#include "base/files/del_tree.h"

#include <QFileInfo>

namespace {

using DelTreeTest = IsolatedFolders;

TEST_F(DelTreeTest, RefusesEmptyRootAndMissingPaths)
{
    // The fixture runs every test inside its sandbox, so even a regression
    // here could only reach the sandbox.
    for (const char* path : {"", "  ", "/", "//", "/..", "/tmp/..", ".", "..", "tree", "./tree"})
        EXPECT_FALSE(DelTree(path)) << '"' << path << '"';
    // A path that does not exist also counts as a failure, and the sandbox root must survive every
    // refused call.
    EXPECT_FALSE(DelTree(root_ + "/does-not-exist"));
    EXPECT_TRUE(QFileInfo(root_).isDir());
}

TEST_F(DelTreeTest, DeletesNestedContentIncludingHiddenAndReadOnlyEntries)
{
    const QString tree = root_ + "/tree";
    WriteFile(tree + "/a.html");
    WriteFile(tree + "/.hidden");
    WriteFile(tree + "/Report_Files/img/logo.png");
    WriteFile(tree + "/deep/1/2/3/4/5/file");
    QDir().mkpath(tree + "/empty");
    const QString readOnly = WriteFile(tree + "/read-only.txt");
    // Only the owner may read this file, yet the whole tree is expected to go; a trailing slash on
    // the path is accepted as well.
    QFile::setPermissions(readOnly, QFile::ReadOwner);

    EXPECT_TRUE(DelTree(tree + "/"));
    EXPECT_FALSE(QFileInfo::exists(tree));
}

TEST_F(DelTreeTest, NeverFollowsLinksOutOfTheTree)
{
    const QString outside = root_ + "/outside";
    const QString precious = WriteFile(outside + "/precious.txt");
    const QString tree = root_ + "/tree";
    WriteFile(tree + "/sub/file");
    ASSERT_TRUE(QFile::link(outside, tree + "/link-to-folder"));
    ASSERT_TRUE(QFile::link(precious, tree + "/sub/link-to-file"));
    // A dangling link must not stop the deletion either.
    ASSERT_TRUE(QFile::link(root_ + "/nowhere", tree + "/dangling"));

    EXPECT_TRUE(DelTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    // WriteFile's default content is x, so this shows the linked file was neither removed nor
    // emptied.
    EXPECT_EQ(ReadFile(precious), QByteArray("x"));
}

TEST_F(DelTreeTest, APathThatIsALinkRemovesOnlyTheLink)
{
    const QString target = root_ + "/target";
    const QString kept = WriteFile(target + "/kept.txt");
    const QString link = root_ + "/link";
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_TRUE(DelTree(link));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));

    const QString file = WriteFile(root_ + "/plain.txt");
    EXPECT_TRUE(DelTree(file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
