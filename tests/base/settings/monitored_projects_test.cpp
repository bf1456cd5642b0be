/*
 * Checks TMonitoredProjects against the settings store, where project N is kept under
 * Settings/monitoredN and its last measuring time under Settings/monitored-timeN as an eight-byte
 * binary value. The fixture writes and reads these keys directly, so tests can plant lists, gaps
 * and bad times and then inspect what each change leaves behind. Going by these tests, every
 * change rereads the store before it writes the whole list. Load drops entries whose file is gone
 * and stops at the first missing index, and a time of 0 means never measured.
 */
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "tests/support/settings_sandbox.h"

#include <QSettings>

#include <cmath>

namespace {

class MonitoredProjectsStore : public SettingsSandbox {
protected:
    // Writes a list straight into the store: path and, unless null, time.
    static void StoreEntry(int index, const QString& path, const QVariant& time = QVariant())
    {
        StoreValue("monitored" + QString::number(index), path);
        if (time.isValid())
            StoreValue("monitored-time" + QString::number(index), time);
    }
    static TDateTime StoredTime(int index)
    {
        // Starts at -1 so that a failed decode does not pass for a plausible time; the EXPECT
        // fails the test in that case.
        TDateTime value = -1;
        EXPECT_TRUE(DateTimeFromBinary(StoredValue("monitored-time" + QString::number(index)).toByteArray(), &value));
        return value;
    }
    static QStringList StoredPaths()
    {
        QStringList paths;
        // Reads indices upward until the first missing one, the same gap rule Load follows, so an
        // entry beyond a gap is not listed.
        for (int i = 0; IsStored("monitored" + QString::number(i)); ++i)
            paths << StoredValue("monitored" + QString::number(i)).toString();
        return paths;
    }
};

TEST_F(MonitoredProjectsStore, AddedProjectsLoadInOrderAsNeverMeasured)
{
    const QStringList paths = {MakeProject("shop.pgwr"), MakeProject("blog.pgwr"), MakeProject("news.pgwr")};
    TMonitoredProjects main;
    for (const QString& path : paths)
        main.AddMonitored(path);
    EXPECT_EQ(main.Items, paths);

    TMonitoredProjects tray;
    tray.Load();
    EXPECT_EQ(tray.Items, paths);
    EXPECT_EQ(tray.LastChecked, QList<TDateTime>({0, 0, 0}));
    EXPECT_EQ(StoredPaths(), paths);
    EXPECT_EQ(StoredValue("monitored-time2").typeId(), QMetaType::QByteArray);
    // Even a zero time is written, as eight zero bytes of binary, rather than left out.
    EXPECT_EQ(StoredValue("monitored-time2").toByteArray(), QByteArray(8, '\0'));
}

TEST_F(MonitoredProjectsStore, AddingAProjectInOtherLetterCaseAddsNothingButSaves)
{
    const QString shop = MakeProject("Shop.pgwr");
    const QString blog = MakeProject("blog.pgwr");
    StoreEntry(0, shop, DateTimeToBinary(100.5));
    // The file of this entry does not exist: Load skips it, and the save the next change makes
    // drops it.
    StoreEntry(1, root_ + "/projects/deleted.pgwr", DateTimeToBinary(7));
    StoreEntry(2, blog, DateTimeToBinary(200.25));

    TMonitoredProjects projects;
    // No file SHOP.PGWR exists, and the test expects this path to match the listed Shop.pgwr in
    // another letter case, so nothing is added.
    projects.AddMonitored(root_ + "/projects/SHOP.PGWR");
    EXPECT_EQ(projects.Items, QStringList({shop, blog}));
    EXPECT_TRUE(projects.IsMonitored(root_ + "/projects/shop.pgwr"));
    // Saved in any case: the entry of the deleted file is gone from the store.
    EXPECT_EQ(StoredPaths(), QStringList({shop, blog}));
    // Times move with their paths: blog's 200.25 follows it from index 2 to index 1.
    EXPECT_EQ(StoredTime(0), 100.5);
    EXPECT_EQ(StoredTime(1), 200.25);
}

TEST_F(MonitoredProjectsStore, TwoFilesDifferingOnlyInLetterCaseAreTwoProjects)
{
    const QString upper = MakeProject("Shop.pgwr");
    const QString lower = MakeProject("shop.pgwr");
    TMonitoredProjects projects;
    // Both spellings name existing files here, so each is a project of its own, and removing one
    // leaves the other listed.
    projects.AddMonitored(upper);
    projects.AddMonitored(lower);
    EXPECT_EQ(projects.Items, QStringList({upper, lower}));

    projects.RemoveMonitored(lower);
    EXPECT_EQ(projects.Items, QStringList({upper}));
    EXPECT_FALSE(projects.IsMonitored(lower));
}

TEST_F(MonitoredProjectsStore, RemovingTheMiddleProjectMovesTheLastOneUp)
{
    const QString first = MakeProject("first.pgwr");
    const QString second = MakeProject("second.pgwr");
    const QString third = MakeProject("third.pgwr");
    StoreEntry(0, first, DateTimeToBinary(1000.5));
    StoreEntry(1, second, DateTimeToBinary(2000.5));
    StoreEntry(2, third, DateTimeToBinary(3000.5));

    TMonitoredProjects projects;
    // The path in another case has no file, yet it matches second.pgwr; third and its 3000.5 move
    // up to index 1.
    projects.RemoveMonitored(root_ + "/projects/SECOND.pgwr");
    EXPECT_EQ(projects.Items, QStringList({first, third}));
    EXPECT_EQ(projects.LastChecked, QList<TDateTime>({1000.5, 3000.5}));
    EXPECT_EQ(StoredValue("monitored0").toString(), first);
    EXPECT_EQ(StoredValue("monitored1").toString(), third);
    EXPECT_EQ(StoredTime(1), 3000.5);
    // monitored2 must be deleted, not left behind, or a later read would still find it as a third
    // entry.
    EXPECT_FALSE(IsStored("monitored2"));

    // Removing what is not listed changes nothing.
    projects.RemoveMonitored(second);
    EXPECT_EQ(StoredPaths(), QStringList({first, third}));
}

TEST_F(MonitoredProjectsStore, LoadSkipsDeletedFilesAndStopsAtTheFirstGap)
{
    const QString a = MakeProject("a.pgwr");
    const QString c = MakeProject("c.pgwr");
    const QString e = MakeProject("e.pgwr");
    StoreEntry(0, a, DateTimeToBinary(10));
    StoreEntry(1, root_ + "/projects/gone.pgwr", DateTimeToBinary(20));
    StoreEntry(2, c, DateTimeToBinary(30));
    StoreEntry(3, root_ + "/projects", DateTimeToBinary(35)); // a folder is no project file
    // A path stored without a time key loads with time 0.
    StoreEntry(4, MakeProject("no-time.pgwr"));
    // Index 5 is never written, so Load stops there and never reads index 6.
    StoreEntry(6, e, DateTimeToBinary(50)); // beyond the gap at 5

    TMonitoredProjects projects;
    projects.Load();
    // gone.pgwr and the folder are skipped, but reading continues to the gap, so no-time.pgwr at
    // index 4 still loads.
    EXPECT_EQ(projects.Items, QStringList({a, c, root_ + "/projects/no-time.pgwr"}));
    EXPECT_EQ(projects.LastChecked, QList<TDateTime>({10, 30, 0}));
}

TEST_F(MonitoredProjectsStore, ATimeThatIsNotAnEightByteBinaryValueIsSkippedWithAWarning)
{
    // Four wrong forms of a time: text, four bytes, nine bytes, and a plain number instead of
    // binary bytes.
    const QVariant badTimes[] = {QVariant(QString("45000.5")), QVariant(QByteArray(4, '\1')),
                                 QVariant(QByteArray(9, '\1')), QVariant(45000.5)};
    for (const QVariant& bad : badTimes) {
        SCOPED_TRACE(bad.toString().toStdString());
        const QString a = MakeProject("a.pgwr"), b = MakeProject("b.pgwr"), c = MakeProject("c.pgwr");
        StoreEntry(0, a, DateTimeToBinary(1));
        StoreEntry(1, b, bad);
        TMonitoredProjects projects;
        projects.Load();
        EXPECT_EQ(projects.Items, QStringList({a, b}));
        EXPECT_EQ(projects.LastChecked, QList<TDateTime>({1, 0})); // never measured: due
        ASSERT_EQ(projects.Warnings.size(), 1);
        // The warning must name both the settings file and the full key, so that the bad value can
        // be found.
        EXPECT_TRUE(projects.Warnings[0].contains(SettingsFile())) << projects.Warnings[0].toStdString();
        EXPECT_TRUE(projects.Warnings[0].contains("Settings/monitored-time1")) << projects.Warnings[0].toStdString();
        // Changes still work, and write a sound value over the bad one.
        projects.AddMonitored(c);
        EXPECT_EQ(StoredPaths(), QStringList({a, b, c}));
        projects.RemoveMonitored(b);
        EXPECT_EQ(StoredPaths(), QStringList({a, c}));
        projects.Load();
        // After the rewrite, index 1 holds c with a sound zero time, so a fresh Load gives no
        // warning.
        EXPECT_TRUE(projects.Warnings.isEmpty());
    }
}

TEST_F(MonitoredProjectsStore, PathsWithCharactersTheFileFormatEscapesRoundTrip)
{
    // Comma, leading and trailing blanks, quote, semicolon, equals, hash, the @ forms, backslash,
    // line break, non-ASCII text and brackets are all written quoted or escaped by the file
    // format.
    const QStringList names = {"a, b.pgwr", " leading and trailing .pgwr", "quote \" semi ; eq = hash #.pgwr",
                               "@ByteArray(x).pgwr", "@Variant(y).pgwr", "back\\slash.pgwr",
                               "line\nbreak.pgwr", "ünïcødé 日本.pgwr", "[section].pgwr"};
    QStringList paths;
    TMonitoredProjects projects;
    for (const QString& name : names) {
        paths << MakeProject(name);
        projects.AddMonitored(paths.last());
    }
    const QString copy = root_ + "/copy.conf";
    ASSERT_TRUE(QFile::copy(SettingsFile(), copy));
    QSettings reader(copy, QSettings::IniFormat); // parses the file afresh
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(reader.value("Settings/monitored" + QString::number(i)).toString(), paths[i]) << i;

    TMonitoredProjects loaded;
    loaded.Load();
    EXPECT_EQ(loaded.Items, paths);
}

TEST_F(MonitoredProjectsStore, ChangesKeepTheOtherSettings)
{
    {
        QSettings older(SettingsFile(), QSettings::IniFormat); // as an older build wrote them
        older.setValue("InterfaceLanguage", "Deutsch");
        older.setValue("MRU/MRU1", "/somewhere/x.pgwr");
        older.setValue("Settings/brand", "Brand");
    }

    TMonitoredProjects projects;
    projects.AddMonitored(MakeProject("a.pgwr"));
    // Adding and then removing a project writes twice; the other sections and the other Settings
    // values must survive both writes.
    projects.RemoveMonitored(root_ + "/projects/a.pgwr");

    const QString copy = root_ + "/copy.conf";
    ASSERT_TRUE(QFile::copy(SettingsFile(), copy));
    QSettings fresh(copy, QSettings::IniFormat);
    EXPECT_EQ(fresh.value("InterfaceLanguage").toString(), "Deutsch");
    EXPECT_EQ(fresh.value("MRU/MRU1").toString(), "/somewhere/x.pgwr");
    EXPECT_EQ(fresh.value("Settings/brand").toString(), "Brand");
}

// The main program holds a list loaded long ago; the tray program stamps a
// time meanwhile. The main program's next change must keep that stamp.
TEST_F(MonitoredProjectsStore, AChangeNeverWritesBackAStaleCopy)
{
    const QString shop = MakeProject("shop.pgwr");
    const QString blog = MakeProject("blog.pgwr");
    TMonitoredProjects main;
    main.AddMonitored(shop);

    TMonitoredProjects tray;
    // A separate object stamps shop in the store, as the tray program would, while main still
    // holds shop at 0.
    tray.UpdateMeasureTime(shop, 46000.75);

    main.AddMonitored(blog);
    // main's change reread the store first, so its own copy picks up the stamp and writes it back
    // unchanged.
    EXPECT_EQ(main.LastChecked, QList<TDateTime>({46000.75, 0}));
    EXPECT_EQ(StoredTime(0), 46000.75);

    tray.Load();
    main.RemoveMonitored(blog);
    tray.UpdateMeasureTime(blog, 47000); // gone meanwhile: nothing to stamp
    // The stamp rereads the list too: tray's copy drops blog, and nothing is written for it.
    EXPECT_EQ(tray.Items, QStringList({shop}));
    EXPECT_EQ(StoredPaths(), QStringList({shop}));
}

TEST_F(MonitoredProjectsStore, MeasureTimeIsStoredExactly)
{
    const QString shop = MakeProject("shop.pgwr");
    TMonitoredProjects projects;
    projects.AddMonitored(shop);
    // Seventeen significant digits, a repeating binary fraction, a value before the origin and the
    // double just below 46000.5: the binary form must keep every bit, which a shorter decimal text
    // would not.
    const TDateTime stamps[] = {46369.123456789012, 1.0 / 3.0, -1.25, std::nextafter(46000.5, 0.0)};
    for (TDateTime stamp : stamps) {
        // The case-changed path has no file of its own and still finds shop.pgwr.
        projects.UpdateMeasureTime(root_ + "/projects/SHOP.pgwr", stamp);
        TMonitoredProjects fresh;
        fresh.Load();
        ASSERT_EQ(fresh.LastChecked.size(), 1);
        EXPECT_EQ(fresh.LastChecked[0], stamp);
    }
}

TEST_F(MonitoredProjectsStore, ChangesReportAStoreThatCannotBeWritten)
{
    const QString shop = MakeProject("shop.pgwr");
    QFile blocker(root_ + "/blocked"); // a file where the settings folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const TSettingsStoreAt blocked(root_ + "/blocked");
    TMonitoredProjects projects;
    EXPECT_THROW(projects.AddMonitored(shop), TRegistryError);
    EXPECT_THROW(projects.RemoveMonitored(shop), TRegistryError);
    EXPECT_THROW(projects.UpdateMeasureTime(shop, 1), TRegistryError);
    // Even Save of a list set by hand, which needs no read first, must throw.
    projects.Items = {shop};
    projects.LastChecked = {0};
    EXPECT_THROW(projects.Save(), TRegistryError);
}

TEST_F(MonitoredProjectsStore, MissingStoreLoadsAnEmptyList)
{
    TMonitoredProjects projects;
    projects.Items = {"stale"};
    projects.LastChecked = {5};
    // With no store at all, Load clears the stale fields and must not create the file.
    projects.Load();
    EXPECT_TRUE(projects.Items.isEmpty());
    EXPECT_TRUE(projects.LastChecked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
}

} // namespace
