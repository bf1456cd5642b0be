// The tray monitor's menu in-process (offscreen): items and their order, the
// monitored projects by name, what the items start; pictures of the menu and
// the About window for a person to look at.
#include "programs/tray/tray_monitor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "base/settings/monitored_projects.h"
#include "tests/support/settings_sandbox.h"

namespace {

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
    tray.SetLauncher([&](const QStringList &arguments) { started << arguments; });
    EXPECT_EQ(captions(tray.PopupMenu()),
              (QStringList{u"&Open Pagewright"_qs, u"&About"_qs, u"Monitored Projects"_qs, u"-"_qs, u"E&xit"_qs}));
    EXPECT_EQ(tray.PopupMenu()->defaultAction()->text(), u"&Open Pagewright"_qs);
    EXPECT_FALSE(tray.MonitoredProjectsMenu()->isEnabled());

    const QString shop = MakeProject(u"shop.pgwr"_qs), blog = MakeProject(u"my.blog.pgwr"_qs);
    MonitoredProjects().AddMonitored(shop);
    MonitoredProjects().AddMonitored(blog);
    tray.UpdateMonitoredProjects();
    EXPECT_TRUE(tray.MonitoredProjectsMenu()->isEnabled());
    EXPECT_EQ(captions(tray.MonitoredProjectsMenu()), (QStringList{u"shop"_qs, u"my.blog"_qs}));

    tray.MonitoredProjectsMenu()->actions()[1]->trigger();
    tray.CmdOpenPagewright();
    EXPECT_EQ(started, (QList<QStringList>{{blog, u"-monitor"_qs}, {}}));

    tray.PopupMenu()->popup(QPoint(0, 0));
    QTest::qWait(100);
    savePicture(tray.PopupMenu(), "tray-menu.png");
    tray.PopupMenu()->hide();
    tray.ShowAbout();
    QTest::qWait(100);
    QWidget *about = QApplication::activeWindow() ? QApplication::activeWindow() : QApplication::topLevelWidgets().last();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == u"Pagewright Monitor"_qs)
            about = widget;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), u"Pagewright Monitor"_qs);
    EXPECT_FALSE(about->isModal());
    savePicture(about, "tray-about.png");
}
