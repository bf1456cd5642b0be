// The tray monitor's menu in-process (offscreen): items and their order, the
// monitored projects by name, what the items start; pictures of the menu and
// the About window for a person to look at.
#include "programs/tray/tray_monitor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "base/settings/monitored_projects.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Fixture for the tray menu tests; captions and pictures are the helpers the tests compare and
// save.
class TrayMenu : public SettingsSandbox {
protected:
    QStringList captions(const QMenu *menu) const
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << (action->isSeparator() ? u"-"_qs : action->text());
        return texts;
    }
    void savePicture(QWidget *widget, const char *name)
    {
        // PW_REPORT_PNG_DIR chooses the folder; without it the picture goes to the current
        // directory, which mkpath creates if missing.
        const QString folder = qEnvironmentVariable("PW_REPORT_PNG_DIR", QDir::currentPath());
        QDir().mkpath(folder);
        widget->grab().save(folder + u'/' + QLatin1String(name));
    }
};

} // namespace

TEST_F(TrayMenu, ListsTheMonitoredProjectsAndStartsTheMainProgram)
{
    TfmTray tray(TSearchSettings(), 3600 * 1000);
    QList<QStringList> started;
    // The launcher records each argument list instead of starting a process, so the test can
    // compare what the items would start.
    tray.SetLauncher([&](const QStringList &arguments) { started << arguments; });
    EXPECT_EQ(captions(tray.PopupMenu()),
              (QStringList{u"&Open Pagewright"_qs, u"&Check Now"_qs, u"&About"_qs, u"Monitored Projects"_qs, u"-"_qs,
                           u"E&xit"_qs}));
    EXPECT_EQ(tray.PopupMenu()->defaultAction()->text(), u"&Open Pagewright"_qs);
    // With nothing monitored the submenu is disabled.
    EXPECT_FALSE(tray.MonitoredProjectsMenu()->isEnabled());

    const QString shop = MakeProject(u"shop.pgwr"_qs), blog = MakeProject(u"my.blog.pgwr"_qs);
    MonitoredProjects().AddMonitored(shop);
    MonitoredProjects().AddMonitored(blog);
    tray.UpdateMonitoredProjects();
    EXPECT_TRUE(tray.MonitoredProjectsMenu()->isEnabled());
    // Only the last suffix is dropped from a caption: "my.blog.pgwr" becomes "my.blog", in the
    // order the projects were added.
    EXPECT_EQ(captions(tray.MonitoredProjectsMenu()),
              (QStringList{u"shop (not checked yet)"_qs, u"my.blog (not checked yet)"_qs}));

    // Item 1 is the blog, so this starts {blog, "-monitor"}; the Open command that follows starts
    // with no arguments, hence the empty list.
    tray.MonitoredProjectsMenu()->actions()[1]->trigger();
    tray.CmdOpenPagewright();
    EXPECT_EQ(started, (QList<QStringList>{{blog, u"-monitor"_qs}, {}}));

    tray.PopupMenu()->popup(QPoint(0, 0));
    // The short wait lets the event loop show and lay out the menu before it is grabbed.
    QTest::qWait(100);
    savePicture(tray.PopupMenu(), "tray-menu.png");
    tray.PopupMenu()->hide();
    tray.ShowAbout();
    QTest::qWait(100);
    // A fallback window; the loop below replaces it with any visible window carrying the About
    // title.
    QWidget *about = QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::topLevelWidgets().last();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == u"Pagewright Monitor"_qs)
            about = widget;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), u"Pagewright Monitor"_qs);
    EXPECT_FALSE(about->isModal());
    savePicture(about, "tray-about.png");
}

// Check Now measures every monitored project at once, due or not; the tip
// then names the last check and whether it failed, and the next check, and
// the menu each project's last check.
TEST_F(TrayMenu, CheckNowMeasuresEveryProjectAndTheTipTellsAFailedCheck)
{
    TSearchSettings nowhere; // every search goes to a closed local port
    nowhere.GoogleEncryptedHost = u"127.0.0.1:1"_qs;
    nowhere.BingHost = u"127.0.0.1:1"_qs;
    nowhere.PauseMs = 0;
    TfmTray tray(nowhere, 3600 * 1000);
    EXPECT_EQ(tray.ToolTipText(), u"Pagewright Monitor\nNo project is monitored"_qs);

    const QString shop = MakeProject(u"shop.pgwr"_qs);
    {
        QFile file(shop);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Web Page]\nMy web page address=https://shop.example/\n[Keywords]\nKeyword 1=shoes\n"
                   "[Search Engines]\nGoogle=google.com\nBing=bing.com\nYahoo=127.0.0.1:1\n");
    }
    MonitoredProjects().AddMonitored(shop);
    tray.UpdateMonitoredProjects();
    // Once a project is listed but not yet measured, the tip says so.
    EXPECT_TRUE(tray.ToolTipText().contains(u"No check yet"_qs)) << tray.ToolTipText().toStdString();

    QStringList finished;
    QObject::connect(&tray, &TfmTray::MeasurementFinished, [&](const QString &project) { finished << project; });
    tray.CmdCheckNow();
    // Polls in 50 ms steps for at most 60000 ms while the event loop runs, so the background
    // measurement can finish and emit its signal.
    for (int waited = 0; finished.isEmpty() && waited < 60000; waited += 50)
        QTest::qWait(50);
    // Exactly one finished signal, for shop: Check Now measures it even though the hour-long
    // interval has not passed.
    ASSERT_EQ(finished, QStringList{shop});
    const QString tip = tray.ToolTipText();
    EXPECT_TRUE(tip.startsWith(u"Pagewright Monitor\nLast check: shop, "_qs)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(u" - it failed: every search failed\nNext check: "_qs)) << tip.toStdString();
    EXPECT_TRUE(captions(tray.MonitoredProjectsMenu()).front().startsWith(u"shop (last checked "_qs))
        << captions(tray.MonitoredProjectsMenu()).join(u", ").toStdString();
}
