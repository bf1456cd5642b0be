/*
 * Runs the tray monitor: a tray icon and menu over the monitored projects, plus a single-shot wait
 * timer that drives measuring. Each tick reloads the list when its change flag exists, claims the
 * next due project and hands it to the monitoring cycle. The cycle's finished signal records the
 * result, reloads the list and then starts the next project queued by Check now or restarts the
 * timer, so projects are measured one after another. The command server reports list changes and
 * close requests, and Exit and a server close request both come out as CloseRequested.
 */
#include "programs/tray/tray_monitor.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstdio>

#include "ui/about/about_box.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "engine/fleet/due_rule.h"
#include "engine/fleet/measurement_claim.h"
#include "engine/history/project_measurement.h"
#include "platform/tray_channel/tray_channel.h"
#include "platform/tray_channel/tray_server.h"
#include "programs/tray/tray_text_table.h"

namespace {

QString plain(QString caption)
{
    // Strips mnemonic markers for accessible names: "&Exit" becomes "Exit".
    return caption.remove(u'&');
}

} // namespace

void Start_Main_Program(const QStringList &arguments)
{
    // The main program is expected beside the tray executable; a failed start is ignored.
    QProcess::startDetached(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pagewright")),
                            arguments);
}

// The popup menu has no parent and is deleted by the destructor; the submenu is its child and goes
// with it.
TfmTray::TfmTray(const TSearchSettings &settings, int waitMs, QObject *parent)
    : QObject(parent),
      FCycle(settings),
      FPopupMenu(new QMenu),
      FMonitoredProjects(new QMenu(FPopupMenu)),
      FLauncher(Start_Main_Program)
{
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    FMonitoredProjects->setObjectName(QStringLiteral("miMonitoredProjects"));
    CmdOpenPagewrightAction = FPopupMenu->addAction(QString(), this, &TfmTray::CmdOpenPagewright);
    CmdOpenPagewrightAction->setObjectName(QStringLiteral("CmdOpenPagewright"));
    // Opening Pagewright is the menu's default item, matching the double click on the icon below.
    FPopupMenu->setDefaultAction(CmdOpenPagewrightAction);
    FCheckNowAction = FPopupMenu->addAction(QString(), this, &TfmTray::CmdCheckNow);
    FCheckNowAction->setObjectName(QStringLiteral("miCheckNow"));
    FAboutAction = FPopupMenu->addAction(QString(), this, &TfmTray::ShowAbout);
    FAboutAction->setObjectName(QStringLiteral("miAbout"));
    FPopupMenu->addMenu(FMonitoredProjects);
    FPopupMenu->addSeparator();
    // Exit only emits CloseRequested; whoever is connected decides what closing means.
    FExitAction = FPopupMenu->addAction(QString(), this, &TfmTray::CloseRequested);
    FExitAction->setObjectName(QStringLiteral("miExit"));
    // Texts are set here and again on each LanguageChange the menu receives, through the filter
    // installed next.
    retranslate();
    FPopupMenu->installEventFilter(this);

    // Without a system tray there is no icon, and FTrayIcon stays null, which each tooltip update
    // checks.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        FTrayIcon = new QSystemTrayIcon(Program_Icon(), this);
        FTrayIcon->setContextMenu(FPopupMenu);
        connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                CmdOpenPagewright();
        });
        FTrayIcon->show();
    }

    connect(&FCycle, &TMonitoringCycle::MeasurementFinished, this,
            [this](const QString &project, const TProjectMeasurement &info) { measurementFinished(project, info); });
    // Single-shot: the timer restarts only when a tick finds nothing to measure or a measurement
    // ends, so waits never overlap a run.
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(waitMs);
    connect(&TimerWait, &QTimer::timeout, this, &TfmTray::timerWaitTick);
    UpdateMonitoredProjects();
    TimerWait.start();
    // The tooltip is set after the timer starts, so its next-check time includes the remaining
    // wait.
    updateToolTip();
}

TfmTray::~TfmTray()
{
    delete FAbout;
    delete FPopupMenu;
}

bool TfmTray::StartServer(const QString &serverName)
{
    // The server is a child of this object; list changes reported by it reload the menu.
    FServer = new TTrayServer(this);
    connect(FServer, &TTrayServer::CloseRequested, this, &TfmTray::CloseRequested);
    connect(FServer, &TTrayServer::MonitorListChanged, this, &TfmTray::UpdateMonitoredProjects);
    return FServer->Listen(serverName);
}

void TfmTray::retranslate()
{
    CmdOpenPagewrightAction->setText(TrayText(TTrayText::strTrayOpenPagewright));
    FCheckNowAction->setText(TrayText(TTrayText::strTrayCheckNow));
    FAboutAction->setText(TrayText(TTrayText::strTrayAbout));
    FMonitoredProjects->setTitle(TrayText(TTrayText::strTrayMonitoredProjects));
    FExitAction->setText(TrayText(TTrayText::strTrayExit));
    FPopupMenu->setAccessibleName(plain(TrayText(TTrayText::strTrayTitle)));
    FMonitoredProjects->setAccessibleName(plain(TrayText(TTrayText::strTrayMonitoredProjects)));
}

bool TfmTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FPopupMenu && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void TfmTray::UpdateMonitoredProjects()
{
    const QString flag = Monitorlist_Changed_Flag_Path();
    // The flag is removed before the list is read, so a change written during the load raises the
    // flag again and is read at a later tick.
    if (!flag.isEmpty() && QFile::exists(flag))
        QFile::remove(flag);
    try {
        MonitoredProjects().Load();
    } catch (const TRegistryError &) {
        // An unreadable list shows as empty until it can be read again.
    }
    PopulateMonitoredProjectsPopup();
}

void TfmTray::PopulateMonitoredProjectsPopup()
{
    FMonitoredProjects->clear();
    // FListed is copied together with building the menu items, so the index each item captures
    // stays in step until the next repopulation.
    FListed = MonitoredProjects().Items;
    FMonitoredProjects->setEnabled(!FListed.isEmpty());
    const QList<TDateTime> &checked = MonitoredProjects().LastChecked;
    for (int i = 0; i < FListed.size(); ++i) {
        const QString name = QFileInfo(FListed[i]).completeBaseName();
        // A project with no stored time is passed 0.
        const QDateTime last = Listed_Measuring_Time(i < checked.size() ? checked[i] : 0);
        const QString text = last.isValid()
                                 ? TrayText(TTrayText::strTrayProjectChecked)
                                       .arg(name, QLocale().toString(last.toLocalTime(), QLocale::ShortFormat))
                                 : TrayText(TTrayText::strTrayProjectNeverChecked).arg(name);
        QAction *item = FMonitoredProjects->addAction(text);
        connect(item, &QAction::triggered, this, [this, i] { miProjectClick(i); });
    }
    FCheckNowAction->setEnabled(!FListed.isEmpty());
    updateToolTip();
}

void TfmTray::CmdCheckNow()
{
    UpdateMonitoredProjects();
    // Queues every listed project not already queued; if a measurement is running, its finish
    // drains the queue.
    for (const QString &project : FListed)
        if (!FCheckNow.contains(project))
            FCheckNow.append(project);
    if (!Measuring() && !FCheckNow.isEmpty()) {
        // The queue replaces the wait; the timer restarts only after the last queued project.
        TimerWait.stop();
        startMeasuring(FCheckNow.takeFirst());
    }
}

QString TfmTray::ToolTipText() const
{
    QStringList lines{TrayText(TTrayText::strTrayTitle)};
    if (FListed.isEmpty()) {
        lines << TrayText(TTrayText::strTrayNothingMonitored);
        return lines.join(u'\n');
    }
    // FLastCheck.When is already local time; the due times below are UTC and are converted for
    // display.
    const QString name = QFileInfo(FLastCheck.Project).completeBaseName();
    const QString when = QLocale().toString(FLastCheck.When, QLocale::ShortFormat);
    if (!FLastCheck.When.isValid())
        lines << TrayText(TTrayText::strTrayNoCheckYet);
    else if (FLastCheck.Failure.isEmpty())
        lines << TrayText(TTrayText::strTrayLastCheck).arg(name, when);
    else
        lines << TrayText(TTrayText::strTrayLastCheckFailed).arg(name, when, FLastCheck.Failure);
    // The next check: the earliest a listed project falls due, and never
    // before the next look at the list.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDateTime next;
    const QList<TDateTime> &checked = MonitoredProjects().LastChecked;
    for (int i = 0; i < FListed.size(); ++i) {
        const QDateTime last = Listed_Measuring_Time(i < checked.size() ? checked[i] : 0);
        // A never-checked project is due now; any other is due kHoursUntilDue hours after its last
        // check.
        const QDateTime due = last.isValid() ? last.addSecs(qint64(kHoursUntilDue) * 3600) : now;
        if (!next.isValid() || due < next)
            next = due;
    }
    // Example: a project already due with 120000 ms left on the timer gives a next check two
    // minutes from now.
    const QDateTime look = now.addMSecs(TimerWait.isActive() ? TimerWait.remainingTime() : 0);
    if (next < look)
        next = look;
    lines << TrayText(TTrayText::strTrayNextCheck).arg(QLocale().toString(next.toLocalTime(), QLocale::ShortFormat));
    return lines.join(u'\n');
}

void TfmTray::updateToolTip()
{
    // While measuring, the tooltip keeps the measuring text set when the run started.
    if (FTrayIcon && !Measuring())
        FTrayIcon->setToolTip(ToolTipText());
}

void TfmTray::miProjectClick(int index)
{
    if (index >= 0 && index < FListed.size())
        FLauncher({FListed[index], QStringLiteral("-monitor")});
}

void TfmTray::CmdOpenPagewright()
{
    FLauncher({});
}

void TfmTray::ShowAbout()
{
    // One About window is reused while it exists; it deletes itself when closed.
    if (!FAbout) {
        auto *about = new TFm_About(nullptr);
        about->setAttribute(Qt::WA_DeleteOnClose);
        about->setModal(false);
        FAbout = about;
    }
    FAbout->setWindowTitle(TrayText(TTrayText::strTrayTitle));
    FAbout->show();
    FAbout->raise();
}

void TfmTray::timerWaitTick()
{
    const QString flag = Monitorlist_Changed_Flag_Path();
    if (!flag.isEmpty() && QFile::exists(flag))
        UpdateMonitoredProjects();
    // A claim stamps the project: claim only what is measured at once.
    const QString project = Measuring() ? QString() : claimNextProject();
    // Nothing due, a running measurement or an unreadable list all lead to a new wait.
    if (project.isEmpty()) {
        TimerWait.start();
        updateToolTip();
        return;
    }
    FCycle.StartProject(project);
    if (FTrayIcon)
        FTrayIcon->setToolTip(TrayText(TTrayText::strTrayMeasuring).arg(QFileInfo(project).completeBaseName()));
    emit MeasurementStarted(project);
}

void TfmTray::startMeasuring(const QString &project)
{
    // Asked for by the user: stamped as it starts, due or not; a list that
    // cannot be stamped does not keep it from being measured.
    QString unstamped;
    Stamp_Listed_Project(project, QDateTime::currentDateTimeUtc(), unstamped);
    if (!unstamped.isEmpty())
        std::fprintf(stderr, "pagewrighttray: %s\n", qPrintable(unstamped));
    FCycle.StartProject(project);
    if (FTrayIcon)
        FTrayIcon->setToolTip(TrayText(TTrayText::strTrayMeasuring).arg(QFileInfo(project).completeBaseName()));
    emit MeasurementStarted(project);
}

QString TfmTray::claimNextProject()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList passOver;
    // A project whose claim failed is skipped until it falls due again, counting from the failure
    // time; once due, it is forgotten and may be claimed again.
    for (auto it = FClaimFailed.begin(); it != FClaimFailed.end();) {
        if (Is_Measurement_Due(it.value(), now)) {
            it = FClaimFailed.erase(it);
            continue;
        }
        passOver.append(it.key());
        ++it;
    }
    TListedClaim claim;
    try {
        claim = Claim_Next_Listed_Project(now, passOver);
    } catch (const TRegistryError &) {
        // The list cannot be read now: try again at the next check.
        return {};
    }
    // Each project that could not be claimed is logged and set aside with the current time.
    for (const TListedClaim::TFailure &failure : claim.Failures) {
        std::fprintf(stderr, "pagewrighttray: %s\n", qPrintable(failure.Error));
        FClaimFailed.insert(failure.Project, now);
    }
    // May be empty, in which case the tick waits again.
    return claim.Project;
}

void TfmTray::measurementFinished(const QString &project, const TProjectMeasurement &info)
{
    FLastCheck.Project = project;
    FLastCheck.When = QDateTime::currentDateTime();
    // True only when there was at least one search and every one failed; an empty list does not
    // count as failure.
    const bool everyFailed = !info.Measured.isEmpty()
                             && std::all_of(info.Measured.begin(), info.Measured.end(),
                                            [](const TMeasuredPosition &p) { return p.Position == kPositionFailed; });
    // Failures in order: all searches failed, then the write errors, then the nothing-to-measure
    // text; e.g. two write errors a and b give "a; b". An empty string shows as success in the
    // tooltip.
    QStringList failures = info.WriteErrors;
    if (everyFailed)
        failures.prepend(TrayText(TTrayText::strTrayEverySearchFailed));
    if (const QString nothing = info.NothingToMeasure(); !nothing.isEmpty())
        failures.append(nothing);
    FLastCheck.Failure = failures.join(QStringLiteral("; "));
    emit MeasurementFinished(project);
    // The list's measuring times changed: the submenu shows them.
    UpdateMonitoredProjects();
    // The list was just reloaded, and each queued project is started in turn from this finished
    // signal.
    if (!FCheckNow.isEmpty()) {
        startMeasuring(FCheckNow.takeFirst());
        return;
    }
    TimerWait.start();
    updateToolTip();
}
