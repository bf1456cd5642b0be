/*
 * Checks the path helpers: trailing-slash handling, where the data and temporary folders go, the
 * private per-user fallback folder and its refusal of unsafe folders, and how the application data
 * path is found. The IsolatedFolders fixture, named AppPaths here, supplies root_ and
 * ReportsRoot() for each test.
 */
#include "tests/support/isolated_folders.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

using AppPaths = IsolatedFolders;

TEST(TrailingSlash, AddsAndRemovesOnlyWhatIsNeeded)
{
    struct Case { const char* in; const char* with; const char* without; };
    // The root keeps its only slash either way. A path already ending in slashes is left as it is
    // by With_Trailing_Slash but loses them all in Without_Trailing_Slash.
    const Case cases[] = {
        {"/a/b", "/a/b/", "/a/b"},
        {"/a/b/", "/a/b/", "/a/b"},
        {"/a/b//", "/a/b//", "/a/b"},
        {"/", "/", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(With_Trailing_Slash(c.in), QString(c.with)) << c.in;
        EXPECT_EQ(Without_Trailing_Slash(c.in), QString(c.without)) << c.in;
    }
}

TEST_F(AppPaths, AppDataDirectoryIsCreatedUnderTheDataLocation)
{
    EXPECT_EQ(Get_App_Data_Directory(), ReportsRoot());
    EXPECT_TRUE(QFileInfo(ReportsRoot()).isDir());
    EXPECT_FALSE(Temporary_Fallback_Is_On());
    EXPECT_EQ(Get_Temp_Directory(), root_ + "/tmp/");
}

TEST_F(AppPaths, FallbackIsAPrivateFolderInTheTemporaryFolder)
{
    Switch_On_Temporary_Fallback();
    // The user id in the name gives each user a folder of their own.
    const QString expected = root_ + "/tmp/Tallowby-Pagewright-" + QString::number(getuid()) + "/";
    EXPECT_EQ(Get_App_Data_Directory(), expected);
    const QFileInfo info(expected);
    EXPECT_TRUE(info.isDir());
    // Neither group nor others may write into the folder.
    EXPECT_EQ(info.permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
}

TEST_F(AppPaths, FallbackRefusesAFolderThatIsNotSafe)
{
    // The path is taken before the fallback is switched on and the link is planted after, so the
    // folder is first asked for only once the link is there.
    const QString planted = root_ + "/tmp/Tallowby-Pagewright-" + QString::number(getuid());
    Switch_On_Temporary_Fallback();

    // A link planted where the private folder belongs.
    ASSERT_TRUE(QDir().mkpath(root_ + "/elsewhere"));
    ASSERT_TRUE(QFile::link(root_ + "/elsewhere", planted));
    // An empty path is how a refused folder shows.
    EXPECT_EQ(Get_App_Data_Directory(), QString());
    ASSERT_TRUE(QFile::remove(planted));

    // A folder others may write into.
    ASSERT_TRUE(QDir().mkdir(planted));
    // Owner-only apart from the bits for others, write among them.
    ASSERT_TRUE(QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::WriteOther | QFile::ReadOther | QFile::ExeOther));
    EXPECT_EQ(Get_App_Data_Directory(), QString());
}

TEST_F(AppPaths, ApplicationPathHonoursTheEnvironmentOverride)
{
    // The double slash and the "x/.." step are resolved, and a trailing slash is added.
    qputenv("PAGEWRIGHT_DATA_DIR", QFile::encodeName(root_ + "/share//x/.."));
    EXPECT_EQ(Get_Application_Path(), root_ + "/share/");
    qunsetenv("PAGEWRIGHT_DATA_DIR");
    const QString resolved = Get_Application_Path();
    EXPECT_TRUE(resolved.endsWith("/share/pagewright/")) << resolved.toStdString();
}

// A program installed outside bin/ names the data folder as seen from its own
// folder; the folder counts only when it is there.
TEST_F(AppPaths, ApplicationPathFindsTheDataFolderOfAProgramInstalledElsewhere)
{
    qunsetenv("PAGEWRIGHT_DATA_DIR");
    // The installed path is taken relative to the test binary's own folder, found through the
    // Linux /proc link.
    const QDir executableFolder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    const QString data = root_ + "/prefix/share/pagewright";
    ASSERT_TRUE(QDir().mkpath(data));
    const QString fallback = Get_Application_Path();

    Set_Installed_Data_Folder(executableFolder.relativeFilePath(data));
    EXPECT_EQ(Get_Application_Path(), data + "/");
    Set_Installed_Data_Folder(executableFolder.relativeFilePath(root_ + "/prefix/share/missing"));
    EXPECT_EQ(Get_Application_Path(), fallback);
    // Reset so that later tests see the default lookup.
    Set_Installed_Data_Folder(QString());
}

TEST_F(AppPaths, DocumentsPathHasNoTrailingSlash)
{
    const QString documents = GetDocumentsPath();
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_FALSE(documents.endsWith('/'));
}

} // namespace
