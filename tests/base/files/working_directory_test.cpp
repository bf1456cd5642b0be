/*
 * Exercises the numbered working directories kept below ReportsRoot(). Create_Working_Directory
 * picks the next free index and sets the current directory that Get_Working_Directory returns, and
 * Working_Directory_List keeps one entry per index. Remove_Working_Directorys runs when the
 * program closes and deletes only the directories that are not tied to a project.
 * Lock_Working_Directory ties a directory to a project by writing a marker file, which
 * Working_Directory_Is_Locked and Find_Project_Working_Directory read. Further tests cover
 * leftovers of other runs, the fallback to the temporary folder, error texts, the own-folder
 * marker and one-level Create_Directory.
 */
#include "tests/support/isolated_folders.h"

#include "base/files/del_tree.h"

#include <QFileInfo>
#include <QLockFile>

namespace {

using WorkingDirectories = IsolatedFolders;

// Builds the path of the working directory with the given index; root is joined to the prefix with
// no separator added.
QString Indexed(const QString& root, int index)
{
    return root + WORKING_DIRECTORY_PREFIX + QString::number(index);
}

TEST_F(WorkingDirectories, UnsavedRunsUseConsecutiveIndexesAndAreDeletedAtTheEnd)
{
    ASSERT_TRUE(Create_Working_Directory());
    EXPECT_EQ(Get_Working_Directory(), ReportsRoot() + "VODER0_____TRe_0");
    ASSERT_TRUE(Create_Working_Directory());
    EXPECT_EQ(Get_Working_Directory(), ReportsRoot() + "VODER0_____TRe_1");
    EXPECT_EQ(Working_Directory_List(),
              QStringList({Indexed(ReportsRoot(), 0), Indexed(ReportsRoot(), 1)}));

    // Neither folder is tied to a project, so closing deletes both and leaves an empty list and no
    // current directory.
    Remove_Working_Directorys();
    EXPECT_FALSE(QFileInfo::exists(Indexed(ReportsRoot(), 0)));
    EXPECT_FALSE(QFileInfo::exists(Indexed(ReportsRoot(), 1)));
    EXPECT_TRUE(Working_Directory_List().isEmpty());
    EXPECT_EQ(Get_Working_Directory(), QString());
}

TEST_F(WorkingDirectories, SavedProjectKeepsItsDirectoryAndFindsItAgain)
{
    const QString project = WriteFile(root_ + "/projects/shop é.pgwr");
    ASSERT_TRUE(Create_Working_Directory());
    const QString directory = Get_Working_Directory();
    WriteFile(directory + "/Full Report.html");
    Lock_Working_Directory(project);
    // The marker holds the project path in UTF-8, here with a space and an accented letter,
    // followed by one line feed.
    EXPECT_EQ(ReadFile(directory + "/project"), project.toUtf8() + "\n");

    Remove_Working_Directorys(); // the program closes
    ASSERT_TRUE(QFileInfo::exists(directory + "/Full Report.html"));

    // A failed search must also leave no current directory.
    EXPECT_FALSE(Find_Project_Working_Directory(project.toUpper())) << "compared exactly";
    EXPECT_EQ(Get_Working_Directory(), QString());
    ASSERT_TRUE(Find_Project_Working_Directory(project));
    EXPECT_EQ(Get_Working_Directory(), directory);

    // Another unsaved analysis must not take the owned index 0.
    Reset_Working_Directory();
    ASSERT_TRUE(Create_Working_Directory());
    EXPECT_EQ(Get_Working_Directory(), Indexed(ReportsRoot(), 1));
    // The list follows folder numbers: position 0 holds an empty entry and the new folder sits at
    // position 1, and closing then deletes only that one.
    EXPECT_EQ(Working_Directory_List(), QStringList({QString(), Indexed(ReportsRoot(), 1)}));
    Remove_Working_Directorys();
    EXPECT_TRUE(QFileInfo::exists(directory + "/Full Report.html"));
}

TEST_F(WorkingDirectories, LeftoverDirectoriesAreKeptAndOrphanedOnesReused)
{
    // Left by another program run (its report may still be read): kept. One
    // whose project was deleted but that a run is using right now: kept. One
    // whose project was deleted: emptied and reused.
    WriteFile(Indexed(ReportsRoot(), 0) + "/Full Report.html");
    WriteFile(Indexed(ReportsRoot(), 1) + "/project", (root_ + "/gone.pgwr\n").toUtf8());
    // A held QLockFile in the folder marks it as used by a live run; tryLock(0) takes the lock
    // without waiting.
    QLockFile running(Indexed(ReportsRoot(), 1) + "/" + WORKING_DIRECTORY_LOCK_FILE_NAME);
    ASSERT_TRUE(running.tryLock(0));
    WriteFile(Indexed(ReportsRoot(), 2) + "/project", (root_ + "/gone.pgwr\n").toUtf8());
    WriteFile(Indexed(ReportsRoot(), 2) + "/Page_T1.JPG");

    ASSERT_TRUE(Create_Working_Directory());
    // Index 0 holds a report with no marker and index 1 is locked, so the first usable one is 2,
    // which is emptied before it is reused.
    EXPECT_EQ(Get_Working_Directory(), Indexed(ReportsRoot(), 2));
    EXPECT_TRUE(QFileInfo::exists(Indexed(ReportsRoot(), 1) + "/project"));
    EXPECT_TRUE(QDir(Get_Working_Directory()).isEmpty());
    EXPECT_EQ(ReadFile(Indexed(ReportsRoot(), 0) + "/Full Report.html"), "x");
}

// A folder a killed run left, holding nothing but its staging folder (and
// the lock of its dead owner), is removed by the next run; a run going on,
// and a folder holding anything else, keep theirs.
TEST_F(WorkingDirectories, FoldersOfDeadRunsAreRemovedOthersKept)
{
    QString reason;
    const QString staging = QStringLiteral("/") + QLatin1String(STAGING_FOLDER_NAME);
    // Make_Own_Folder creates each staging folder and its Report_Files child, each carrying the
    // ownership marker.
    for (int index : {0, 1, 2}) // as a run makes them
        for (const QString &folder : {Indexed(ReportsRoot(), index) + staging, Indexed(ReportsRoot(), index) + staging + "/Report_Files"})
            ASSERT_TRUE(Make_Own_Folder(folder, reason)) << reason.toStdString();
    QLockFile running(Indexed(ReportsRoot(), 1) + "/" + WORKING_DIRECTORY_LOCK_FILE_NAME);
    ASSERT_TRUE(running.tryLock(0));
    WriteFile(Indexed(ReportsRoot(), 2) + "/Full Report.html");

    // Index 0 holds only its staging folder and has no live lock, so it is cleared and taken;
    // index 1 has a live lock, and index 2 has a report besides its staging folder.
    ASSERT_TRUE(Create_Working_Directory());
    EXPECT_EQ(Get_Working_Directory().toStdString(), Indexed(ReportsRoot(), 0).toStdString());
    EXPECT_TRUE(QDir(Indexed(ReportsRoot(), 0)).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Indexed(ReportsRoot(), 1) + staging));
    EXPECT_TRUE(QFileInfo::exists(Indexed(ReportsRoot(), 2) + staging));
}

TEST_F(WorkingDirectories, FailuresNameTheFolderAndTheReason)
{
    // The data location is a file and so is the temporary folder.
    ASSERT_TRUE(QDir(root_ + "/data").removeRecursively());
    WriteFile(root_ + "/data");
    // TMPDIR points at a plain file, so the temporary fallback fails too.
    qputenv("TMPDIR", QFile::encodeName(WriteFile(root_ + "/not-a-folder")));
    EXPECT_FALSE(Create_Working_Directory());
    EXPECT_FALSE(Working_Directory_Error().isEmpty());

    EXPECT_FALSE(Create_Directory(root_ + "/missing/out"));
    // The message is the folder path, a colon and the system's text for the error.
    EXPECT_EQ(Working_Directory_Error(), root_ + "/missing/out: No such file or directory");
}

TEST_F(WorkingDirectories, OwnFoldersCarryAMarker)
{
    QString reason;
    ASSERT_TRUE(Make_Own_Folder(root_ + "/out/.staging/Report_Files", reason)) << reason.toStdString();
    EXPECT_TRUE(Folder_Is_Ours(root_ + "/out/.staging/Report_Files"));
    EXPECT_FALSE(Folder_Is_Ours(root_ + "/out/.staging")) << "only the folder itself gets the marker";

    ASSERT_TRUE(QDir().mkpath(root_ + "/user/Report_Files"));
    EXPECT_FALSE(Folder_Is_Ours(root_ + "/user/Report_Files"));
    // A link to a folder of ours is still not ours to delete through.
    ASSERT_TRUE(QFile::link(root_ + "/out/.staging/Report_Files", root_ + "/user/linked"));
    EXPECT_FALSE(Folder_Is_Ours(root_ + "/user/linked"));

    // Creating a folder below a plain file fails and fills reason with a description.
    EXPECT_FALSE(Make_Own_Folder(WriteFile(root_ + "/file") + "/sub", reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(WorkingDirectories, LockTestReadsTheFirstLineOfTheMarker)
{
    const QString project = WriteFile(root_ + "/p.pgwr");
    QDir().mkpath(root_ + "/a-folder");
    struct Case { const char* name; QByteArray marker; bool locked; };
    // Locked means the marker's first line, without its CR or LF, names an existing file. A
    // missing path, a folder or an empty marker means not locked, and a trailing slash on the
    // directory changes nothing.
    const Case cases[] = {
        {"existing project, LF", project.toUtf8() + "\n", true},
        {"existing project, CRLF", project.toUtf8() + "\r\n", true},
        {"existing project, no line break", project.toUtf8(), true},
        {"second line ignored", project.toUtf8() + "\nother", true},
        {"missing project", (root_ + "/missing.pgwr\n").toUtf8(), false},
        {"names a folder", (root_ + "/a-folder\n").toUtf8(), false},
        {"empty marker", "", false},
    };
    for (const Case& c : cases) {
        const QString directory = root_ + "/wd";
        WriteFile(directory + "/project", c.marker);
        EXPECT_EQ(Working_Directory_Is_Locked(directory), c.locked) << c.name;
        EXPECT_EQ(Working_Directory_Is_Locked(directory + "/"), c.locked) << c.name;
    }
    EXPECT_FALSE(Working_Directory_Is_Locked(root_ + "/no-such-folder"));
    EXPECT_FALSE(Working_Directory_Is_Locked(QString()));
}

TEST_F(WorkingDirectories, FindSkipsEntriesThatCannotBeOwners)
{
    const QString project = WriteFile(root_ + "/p.pgwr");
    EXPECT_FALSE(Find_Project_Working_Directory(QString()));

    // A file with a matching name, a link to a folder with a matching marker,
    // and a folder that does not match the name pattern.
    WriteFile(ReportsRoot() + "VODER0_____TRe_5", project.toUtf8());
    WriteFile(root_ + "/outside/project", project.toUtf8() + "\n");
    ASSERT_TRUE(QFile::link(root_ + "/outside", ReportsRoot() + "VODER0_____TRe_6"));
    WriteFile(ReportsRoot() + "OTHER_7/project", project.toUtf8() + "\n");
    // None of these counts: the first is a file, the second is a link, and the third has the wrong
    // name.
    EXPECT_FALSE(Find_Project_Working_Directory(project));

    WriteFile(ReportsRoot() + "VODER0_____TRe_8/project", project.toUtf8() + "\n");
    ASSERT_TRUE(Find_Project_Working_Directory(project));
    EXPECT_EQ(Get_Working_Directory(), ReportsRoot() + "VODER0_____TRe_8");
}

TEST_F(WorkingDirectories, UnusableDataFolderFallsBackToTheTemporaryFolder)
{
    // The data location is a file, so nothing can be created below it.
    ASSERT_TRUE(QDir(root_ + "/data").removeRecursively());
    WriteFile(root_ + "/data");

    ASSERT_TRUE(Create_Working_Directory());
    EXPECT_TRUE(Temporary_Fallback_Is_On());
    // With the data location unusable, the directory lands under the temporary folder, which the
    // sandbox keeps below root_, inside a folder with that prefix, still at index 0.
    EXPECT_TRUE(Get_Working_Directory().startsWith(root_ + "/tmp/Tallowby-Pagewright-"));
    EXPECT_TRUE(Get_Working_Directory().endsWith("/VODER0_____TRe_0"));
    EXPECT_TRUE(QFileInfo(Get_Working_Directory()).isDir());
}

TEST_F(WorkingDirectories, NoUsableFolderAtAllFails)
{
    ASSERT_TRUE(QDir(root_ + "/data").removeRecursively());
    WriteFile(root_ + "/data");
    qputenv("TMPDIR", QFile::encodeName(WriteFile(root_ + "/not-a-folder")));

    // Both locations are unusable, so creation fails and no current directory is set.
    EXPECT_FALSE(Create_Working_Directory());
    EXPECT_EQ(Get_Working_Directory(), QString());
}

TEST_F(WorkingDirectories, LockWithoutCurrentDirectoryWritesNothing)
{
    const QString project = WriteFile(root_ + "/p.pgwr");
    Lock_Working_Directory(project);
    // With no current directory, no marker may appear as a relative project file in the process's
    // current folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/project"));
}

TEST_F(WorkingDirectories, CreateDirectoryUsesOneLevel)
{
    struct Case { QString path; bool ok; QString current; };
    const Case cases[] = {
        {root_ + "/out/", true, root_ + "/out"},
        {root_ + "/out", true, root_ + "/out"}, // exists already
        {root_ + "/missing/parent/out", false, QString()},
        {QString(), false, QString()},
    };
    // The cases run in order and share state: the failing third case also clears the current
    // directory that the first two set, and a trailing slash is dropped from the stored path.
    for (const Case& c : cases) {
        EXPECT_EQ(Create_Directory(c.path), c.ok) << c.path.toStdString();
        EXPECT_EQ(Get_Working_Directory(), c.current) << c.path.toStdString();
    }
}

} // namespace
