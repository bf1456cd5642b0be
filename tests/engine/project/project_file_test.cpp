// Project files and the recent-project list.
#include "engine/project/project_file.h"
#include "engine/project/recent_projects.h"
#include "base/settings/reg_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/settings_sandbox.h"
#include "tests/support/test_files.h"

namespace {

// A monitoring section with a comment line and CR LF endings. The saves below must keep it byte
// for byte.
const QByteArray kHistory = "[Monitoring Set 1]\r\nKeyword=shoes\r\nEngine=google.com\r\nWebsite=http://a.example/\r\n"
                            "2026-12-01=4\r\n; a comment the user wrote\r\n2026-12-02=-1\r\n";

class ProjectFile : public ::testing::Test {
protected:
    // Every test needs the temporary folder, so a folder that could not be created stops the test
    // here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ProjectFile, RoundTripsInTheTablesOrderAndKeepsTheHistoryByteForByte)
{
    const QString file = path("p.pgwr");
    TProjectData project = TProjectData::New();
    project.PageAddress = u"http://a.example/"_qs;
    project.Competitors[0] = u"http://rival.example/"_qs;
    // Slots 2 and 4 are empty and are expected to be left out of the file, while keys keep their
    // slot numbers (Keyword 3).
    project.Keywords = {u"shoes"_qs, u""_qs, u"café au lait"_qs, u""_qs};
    // Written out in decimal: 0x112233 = 17·65536 + 34·256 + 51 = 1122867, as the expected text
    // shows. The other colours keep the defaults from New().
    project.Colors[0] = 0x00112233;
    // A single engine whose comma text is quoted survives the INI reader's unquoting.
    project.SelectedEngines[seGoogle] = {u"my engine"_qs};
    project.SelectedEngines[seBing] = {u"bing.com"_qs, u"bing.de"_qs};
    Save_Project_File(file, project);
    // The expected text has LF endings, fixed section order, and the untouched third engine family
    // written with its default selection.
    EXPECT_EQ(ReadTestFile(file), QByteArray("[Web Page]\nMy web page address=http://a.example/\n"
                                        "Competitor website 1=http://rival.example/\n"
                                        "[Keywords]\nKeyword 1=shoes\nKeyword 3=caf\xC3\xA9 au lait\n"
                                        "[Colors]\nColor 1=1122867\nColor 2=13434828\nColor 3=13559807\nColor 4=16770815\n"
                                        "[Search Engines]\nGoogle=\"\"my engine\"\"\nBing=bing.com,bing.de\n"
                                        "Yahoo=search.yahoo.com\n"));
    const TProjectData read = Load_Project_File(file);
    EXPECT_EQ(read.PageAddress, project.PageAddress);
    EXPECT_EQ(read.Competitors, project.Competitors);
    EXPECT_EQ(read.Keywords, project.Keywords);
    EXPECT_EQ(read.Colors, project.Colors);
    EXPECT_EQ(read.SelectedEngines[seGoogle], project.SelectedEngines[seGoogle]);
    EXPECT_EQ(read.SelectedEngines[seBing], project.SelectedEngines[seBing]);

    // History appended by the tray; the user then empties the competitor and a keyword.
    QByteArray text = ReadTestFile(file);
    // Switches to CR LF, so the next save has to cope with line endings it did not write itself.
    text.replace("\n", "\r\n");
    WriteTestFile(file, text + kHistory);
    project.Competitors[0].clear();
    project.Keywords[0].clear();
    // Saved after emptying fields: the emptied keys must disappear, and the appended history must
    // stay unchanged at the end.
    Save_Project_File(file, project);
    const QByteArray saved = ReadTestFile(file);
    EXPECT_TRUE(saved.endsWith(kHistory)) << saved.constData();
    EXPECT_FALSE(saved.contains("Competitor website 1"));
    EXPECT_FALSE(saved.contains("Keyword 1="));
    const TProjectData reopened = Load_Project_File(file);
    EXPECT_TRUE(reopened.Competitors[0].isEmpty());
    EXPECT_TRUE(reopened.Keywords[0].isEmpty());
}

TEST_F(ProjectFile, ReadsWindowsFilesAndFallsBackToDefaults)
{
    const QString file = path("w.pgwr");
    // Written by the Windows program: Windows-1252, CR LF, hexadecimal and broken numbers.
    WriteTestFile(file, "[Web Page]\r\nMy web page address = \"http://caf\xE9.example/\" \r\n[Keywords]\r\nKeyword 2=na\xEFve\r\n"
                   "[Colors]\r\nColor 1=0xFF\r\nColor 2=green\r\n[Search Engines]\r\nGoogle=\r\nBing=\r\n"
                   "no equals sign here\r\n[Keywords]\r\nKeyword 1=shadowed by the first section\r\n");
    const TProjectData project = Load_Project_File(file);
    EXPECT_EQ(project.PageAddress, u"http://café.example/"_qs);
    EXPECT_EQ(project.Keywords[1], u"naïve"_qs);
    EXPECT_TRUE(project.Keywords[0].isEmpty());
    // The hexadecimal form is read. The unreadable "green" falls back to that slot's default.
    EXPECT_EQ(project.Colors[0], 0xFFu);
    EXPECT_EQ(project.Colors[1], DEFAULT_KEYWORD_COLORS[1]);
    // Families named empty stay empty: the user took every engine away.
    for (TSearchEngine family : {seGoogle, seBing, seYahoo})
        EXPECT_TRUE(project.SelectedEngines[family].isEmpty()) << int(family);

    // Binary rubbish and a missing file read as a project without keys.
    const QString binary = path("b.pgwr");
    // Deterministic bytes: (i·7919) mod 251 gives values 0 to 250, zero bytes included, and no
    // readable INI text.
    QByteArray noise(100000, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    WriteTestFile(binary, noise);
    EXPECT_TRUE(Load_Project_File(binary).PageAddress.isEmpty());
    // A missing file loads with empty fields instead of failing.
    EXPECT_TRUE(Load_Project_File(path("missing.pgwr")).Keywords[0].isEmpty());
}

// Every engine removed stays removed across a save and a reopening; a file
// that names no family at all gets each family's default.
TEST_F(ProjectFile, AnEmptiedEngineSelectionStaysEmpty)
{
    const QString file = path("e.pgwr");
    TProjectData project = TProjectData::New();
    project.PageAddress = u"http://a.example/"_qs;
    // Every family is emptied, which is different from leaving it unset.
    for (QStringList &selection : project.SelectedEngines)
        selection.clear();
    Save_Project_File(file, project);
    TProjectData reopened = Load_Project_File(file);
    for (TSearchEngine family : {seGoogle, seBing, seYahoo})
        EXPECT_TRUE(reopened.SelectedEngines[family].isEmpty()) << ReadTestFile(file).constData();
    // Saved again unchanged: still empty.
    Save_Project_File(file, reopened);
    reopened = Load_Project_File(file);
    EXPECT_TRUE(reopened.SelectedEngines[seGoogle].isEmpty());

    // A [Search Engines] section with no keys, like a file with no section at all (next), gets the
    // defaults. Only a key that is present but empty, as in the Windows file, leaves its family
    // empty.
    WriteTestFile(file, "[Web Page]\nMy web page address=http://a.example/\n[Search Engines]\n");
    const TProjectData defaults = TProjectData::New();
    EXPECT_EQ(Load_Project_File(file).SelectedEngines, defaults.SelectedEngines);
    WriteTestFile(file, "[Web Page]\nMy web page address=http://a.example/\n");
    EXPECT_EQ(Load_Project_File(file).SelectedEngines, defaults.SelectedEngines);
}

TEST_F(ProjectFile, TellsAProjectFromAFileThatCannotBeOne)
{
    // Each case is a file content with the expected start of the problem message.
    struct TCase {
        const char *what;
        QByteArray text;
        const char *problem; // the start of the problem, "" for none
    };
    const TCase cases[] = {
        {"a project", "[Web Page]\nMy web page address=http://a.example/\n", ""},
        {"history only", kHistory, ""},
        {"empty", "", ""},
        {"blank lines", "\r\n\r\n", ""},
        {"binary", QByteArray("[Web Page]\n\0\x01\x02", 14), "it is not a project file: it holds binary data"},
        {"some other INI file", "[Desktop Entry]\nName=x\n", "it is not a project file: it has none of the sections"},
        {"text without sections", "just some words\n", "it is not a project file: it has none of the sections"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("x.pgwr");
        WriteTestFile(file, c.text);
        const QString problem = Project_File_Problem(file);
        // A problem is reported only when the case expects one.
        EXPECT_EQ(problem.isEmpty(), c.problem[0] == '\0') << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty() || problem.startsWith(QString::fromLatin1(c.problem))) << problem.toStdString();
    }
    // A missing file is not reported as a problem.
    EXPECT_EQ(Project_File_Problem(path("missing.pgwr")), QString());
}

TEST_F(ProjectFile, AFailedSaveNamesTheFileAndLeavesItUntouched)
{
    // A folder where the file should be fails for every user.
    const QString notAFile = path("folder.pgwr");
    // A folder where the file should be makes the save throw, whatever the user's rights.
    ASSERT_TRUE(QDir().mkpath(notAFile));
    EXPECT_THROW(Save_Project_File(notAFile, TProjectData::New()), TProjectFileError);

    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + u"/p.pgwr"_qs;
    WriteTestFile(file, kHistory);
    // The folder loses its write permission, so the file inside cannot be replaced.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // If a write still succeeds, the permissions are not being enforced, and the test skips
    // instead of giving a false result.
    if (QFile(folder + u"/probe"_qs).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    try {
        Save_Project_File(file, TProjectData::New());
        ADD_FAILURE() << "saving into a read-only folder succeeded";
    } catch (const TProjectFileError &error) {
        // The message must begin with the fixed phrase followed by the full path of the file.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"Unable to write to "_qs + file)) << error.what();
    }
    // The failed save must leave the old content in place.
    EXPECT_EQ(ReadTestFile(file), kHistory);
    // Write permission is restored so the temporary folder can be removed afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SwatchColors, ConvertBetweenStoredAndHtmlForm)
{
    // The stored value keeps red in the low byte, so 0x00CCBBAA becomes #AABBCC.
    EXPECT_EQ(Swatch_Color_Name(0x00CCBBAA), u"#AABBCC"_qs);
    TSwatchColor color = 0;
    // Lower-case hex digits are accepted and give back the same stored value.
    EXPECT_TRUE(Swatch_Color_From_Name(u"#aabbcc"_qs, color));
    EXPECT_EQ(color, 0x00CCBBAAu);
    // Rejected forms: five digits, no "#", a non-hex digit, a sign, and a space.
    for (const char *bad : {"#12345", "123456", "#12345G", "#+12345", "# 12345"})
        EXPECT_FALSE(Swatch_Color_From_Name(QString::fromLatin1(bad), color)) << bad;
}

class RecentProjects : public ProjectFile {
protected:
    // Built from a path inside the fixture's temporary folder. The base class's dir is created
    // first, so the path exists by then.
    const TSettingsStoreAt store{dir.filePath(u"config"_qs)};
};

TEST_F(RecentProjects, KeepTenMostRecentFirstAndStoreThem)
{
    TRecentProjects recent;
    // Twelve projects are added, which is more than the list keeps.
    for (int i = 1; i <= 12; ++i)
        recent.Add(path("p%1.pgwr").arg(i));
    recent.Add(path("P5.PGWR")); // the same project in other letter case moves to the top
    ASSERT_EQ(recent.Items.size(), kMaxRecentProjects);
    EXPECT_EQ(recent.Items.front(), path("P5.PGWR"));
    // The lower-case entry for p5 is gone, not just pushed down the list.
    EXPECT_EQ(recent.Items.count(path("p5.pgwr")), 0);
    // Below the re-added project comes the newest of the twelve.
    EXPECT_EQ(recent.Items[1], path("p12.pgwr"));
    recent.Store();

    // Storing a shorter list must remove the keys beyond its end.
    recent.Items = {path("one.pgwr"), path("two.pgwr")};
    recent.Store();
    const TSettingsValues stored = Open_Reg_Location();
    EXPECT_EQ(stored.Value(u"MRU/MRU2"_qs).toString(), path("two.pgwr"));
    EXPECT_FALSE(stored.Contains(u"MRU/MRU3"_qs));
    TSettingsChanges emptied;
    emptied.SetString(u"MRU/MRU1"_qs, QString()); // empty values are skipped
    Write_Settings_Changes(emptied);
    TRecentProjects loaded;
    loaded.Load();
    // MRU1 now holds an empty value and is skipped, so only the second entry is loaded.
    EXPECT_EQ(loaded.Items, QStringList{path("two.pgwr")});
}

TEST_F(RecentProjects, RenderLinksWithTheOpenProjectInBold)
{
    // The names contain angle brackets, quotes, an apostrophe and spaces, so that escaping in both
    // the text and the link is tested.
    const QString open = path("open <project>.pgwr");
    const QString other = path("other's \"x\".pgwr");
    WriteTestFile(open, "");
    WriteTestFile(other, "");
    TRecentProjects recent;
    recent.Items = {other, path("gone.pgwr"), open};
    // Files that do not exist are dropped, and the rest keep their order.
    recent.RemoveMissing();
    ASSERT_EQ(recent.Items, (QStringList{other, open}));

    const QString templateFile = path("recent.txt");
    // A template with a text placeholder, the project count, and a loop that emits one link per
    // project.
    WriteTestFile(templateFile, "{$strOpenRecentProjects}|{$projectcount}{% for i 1 to $projectcount %}|"
                           "<a href=\"{$projectlink$i}\">{$projectname$i}</a>{% endfor %}");
    const QString html = Render_Recent_Projects(recent.Items, open, templateFile);
    // The placeholder is replaced by its text, followed by the count of 2.
    EXPECT_TRUE(html.startsWith(u"Open recent projects|2|"_qs)) << html.toStdString();
    // The apostrophe may or may not be escaped, but the double quotes must be.
    EXPECT_TRUE(html.contains(u">other&#39;s &quot;x&quot;</a>"_qs) || html.contains(u">other's &quot;x&quot;</a>"_qs))
        << html.toStdString();
    // The open project is shown in bold, and its name is escaped.
    EXPECT_TRUE(html.contains(u"><b>open &lt;project&gt;</b></a>"_qs)) << html.toStdString();
    // The link carries the path percent-encoded and gives it back whole.
    const qsizetype at = html.indexOf(u"href=\""_qs) + 6;
    const QString link = html.mid(at, html.indexOf(u'"', at) - at);
    EXPECT_FALSE(link.contains(u'"') || link.contains(u'<') || link.contains(u' '));
    EXPECT_EQ(Project_Path_From_Link(link), other);
    // An empty list renders nothing at all, not even the template's fixed text.
    EXPECT_TRUE(Render_Recent_Projects({}, open, templateFile).isEmpty());
}
