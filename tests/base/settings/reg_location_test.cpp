// The store's file: changed line by line under its one lock, private from
// its creation, left as it was by a write that fails, and read afresh by
// every read.
#include "base/settings/monitored_projects.h"
#include "base/settings/reg_location.h"
#include "base/settings/registry_error.h"
#include "base/settings/stored_settings.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/small_filesystem.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace {

using SettingsStore = SettingsSandbox;

TEST_F(SettingsStore, OnlyTheNamedValuesChange)
{
    const QByteArray before = "[General]\nInterfaceLanguage=German\n\n[Settings]\n; kept\nbrand=\"  padded  \"\n"
                              "url=http://a.example/\n\n[Window]\nWidth=800\n[Websites]\nYour%20Websites\\URL_0=a\n"
                              "Competitor%20Website%201\\URL_0=b\nYour%20Websites\\URL_1=c\n";
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    TSettingsChanges changes;
    changes.SetString("Settings/url", "https://b.example/");
    changes.Remove("Window/Width");
    changes.SetNumber("Window/Height", 600);
    changes.RemoveGroup("Websites/Your Websites");
    changes.SetString("Websites/Your Websites/URL_0", "d");
    Write_Settings_Changes(changes);
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nInterfaceLanguage=German\n\n[Settings]\n; kept\nbrand=\"  padded  \"\n"
                                         "url=https://b.example/\n\n[Window]\nHeight=600\n[Websites]\n"
                                         "Competitor%20Website%201\\URL_0=b\nYour%20Websites\\URL_0=d\n"));
    EXPECT_EQ(Open_Reg_Location().Value("Websites/Your Websites/URL_0").toString(), "d");
    EXPECT_FALSE(Open_Reg_Location().Contains("Websites/Your Websites/URL_1"));
}

TEST_F(SettingsStore, ANewStoreIsPrivateFromItsCreation)
{
    // Even with a permissive umask the file never exists readable by others.
    const mode_t old = ::umask(0);
    TSettingsChanges changes;
    changes.SetString("Settings/brand", "x");
    Write_Settings_Changes(changes);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsStore, AFailedWriteLeavesTheStoreAsItWasAndSaysWhy)
{
    // The store on a full file system where one can be mounted (as root),
    // else in a folder without write permission.
    TSmallFileSystem small(256);
    const TSettingsStoreAt store(small.Mounted() ? small.Path() : root_ + "/config");
    TSettingsChanges first;
    first.SetString("Settings/brand", "kept");
    Write_Settings_Changes(first);
    const QString file = Settings_File_Name();
    const QString folder = QFileInfo(file).absolutePath();
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    if (small.Mounted())
        small.FillLeaving(0);
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    TSettingsChanges second;
    second.SetString("Settings/brand", QString(8192, u'x'));
    try {
        Write_Settings_Changes(second);
        ADD_FAILURE() << "the write was reported as done";
    } catch (const TRegistryError &error) {
        EXPECT_TRUE(QString(error.what()).contains(small.Mounted() ? "the disk is full" : "read-only")) << error.what();
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

// Readers in this process notice every change at once, however quickly they
// follow each other, even when the file keeps its size.
TEST_F(SettingsStore, ReadersSeeEveryChangeAtOnce)
{
    for (int i = 0; i < 40; ++i) {
        TSettingsChanges changes;
        changes.SetString("Settings/n" + QString::number(i), QString::number(i));
        changes.SetString("Settings/same-size", QString::number(i % 10));
        Write_Settings_Changes(changes);
        const TSettingsValues stored = Open_Reg_Location();
        ASSERT_TRUE(stored.Contains("Settings/n" + QString::number(i))) << i;
        ASSERT_EQ(stored.Value("Settings/same-size").toString(), QString::number(i % 10)) << i;
    }
}

// Every read-modify-write of the store waits for the one lock beside the
// file, and takes no other: while another program holds it, nothing is
// written and no other lock file appears.
TEST_F(SettingsStore, EveryChangeWaitsForTheStoresOneLock)
{
    const QString project = MakeProject("shop.pgwr");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a value", [] { StoreSetting(*FindStoredSetting(SettingName::Brand), "Acme"); }},
        {"the monitored list", [&] { TMonitoredProjects().AddMonitored(project); }},
        {"a measuring time", [&] { TMonitoredProjects().UpdateMeasureTime(project, 45000); }},
        {"the whole list", [&] {
             TMonitoredProjects projects;
             projects.Items = {project};
             projects.LastChecked = {1};
             projects.Save();
         }},
        {"a group", [] {
             TSettingsChanges group;
             group.RemoveGroup("Settings");
             Write_Settings_Changes(group);
         }},
    };
    StoreValue("start", "x"); // the folder and the file exist
    const QDir folder = QFileInfo(SettingsFile()).dir();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const QByteArray before = [&] {
            QFile file(SettingsFile());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }();
        QLockFile held(SettingsFile() + ".lock");
        ASSERT_TRUE(held.tryLock(0));
        std::atomic<bool> done = false;
        std::thread other([&] {
            change();
            done = true;
        });
        QThread::msleep(300);
        EXPECT_FALSE(done);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden),
                  QStringList({"Pagewright.conf", "Pagewright.conf.lock"}));
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        held.unlock();
        other.join();
        EXPECT_TRUE(done);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll(), before);
    }
}

} // namespace
