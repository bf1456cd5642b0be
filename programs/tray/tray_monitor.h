#pragma once
// The tray monitor: an icon in the notification area with its menu, and the
// measuring cycle that keeps the position history of the monitored projects
// up to date, one project at a time. Without a notification area it runs its
// cycle all the same.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "engine/history/monitoring_cycle.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;
class TTrayServer;

class TfmTray : public QObject {
    Q_OBJECT
public:
    // `waitMs`: the pause before each check for a due project (180 s).
    TfmTray(const TSearchSettings &settings, int waitMs, QObject *parent = nullptr);
    ~TfmTray() override;

    // Listens for the main program's commands; false when the server cannot start.
    bool StartServer(const QString &serverName);

    void UpdateMonitoredProjects();
    void PopulateMonitoredProjectsPopup();
    void CmdOpenPagewright();
    void ShowAbout();
    void miProjectClick(int index);
    // Measures every monitored project now, one after another, due or not.
    void CmdCheckNow();
    // The icon's tip: the last check (and whether it failed) and the next.
    QString ToolTipText() const;

    QMenu *PopupMenu() const { return FPopupMenu; }
    QMenu *MonitoredProjectsMenu() const { return FMonitoredProjects; }
    QSystemTrayIcon *TrayIcon() const { return FTrayIcon; }
    bool Measuring() const { return FCycle.Measuring(); }

    // How the main program is started; tests put a recorder in place.
    using TLauncher = std::function<void(const QStringList &arguments)>;
    void SetLauncher(TLauncher launcher) { FLauncher = std::move(launcher); }

signals:
    void CloseRequested();
    void MeasurementStarted(const QString &project);
    void MeasurementFinished(const QString &project);

private:
    void timerWaitTick();
    // Claims the next due project of the list; empty when none could be.
    QString claimNextProject();
    void measurementFinished(const QString &project, const TProjectMeasurement &info);
    void startMeasuring(const QString &project);
    void updateToolTip();
    void retranslate();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TMonitoringCycle FCycle;
    QTimer TimerWait;
    QMenu *FPopupMenu;
    QMenu *FMonitoredProjects;
    QAction *CmdOpenPagewrightAction;
    QAction *FAboutAction;
    QAction *FCheckNowAction;
    QAction *FExitAction;
    QSystemTrayIcon *FTrayIcon = nullptr;
    TTrayServer *FServer = nullptr;
    QPointer<QWidget> FAbout;
    QStringList FListed; // the projects the submenu shows, in order
    // Projects whose claim failed (the list cannot be written), with when:
    // passed over until they would be due again had the claim stamped them,
    // so that the reason is reported once, not at every check.
    QHash<QString, QDateTime> FClaimFailed;
    TLauncher FLauncher;
    QStringList FCheckNow; // asked for by Check Now, still to be measured
    struct TLastCheck {
        QString Project;
        QDateTime When;   // local time; invalid before the first
        QString Failure;  // why it failed; empty when it did not
    } FLastCheck;
};

// Starts the main program from the tray program's own folder.
void Start_Main_Program(const QStringList &arguments);
