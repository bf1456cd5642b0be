// The main window's project commands: new, open, save, the caption, asking
// to save, closing, the monitoring switch and the report export.
#include "programs/pagewright/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QUrl>

#include "programs/pagewright/main_text_table.h"
#include "base/files/working_directory.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "platform/tray_channel/tray_notify.h"
#include "ui/notify/notification_center.h"
#include "engine/report/export_report.h"
#include "engine/model/engine_catalogue.h"
#include "base/url/url_functions.h"
#include "programs/pagewright/external_address.h"
#include "programs/pagewright/tray_monitor_start.h"
#include "engine/history/project_monitoring_info.h"

namespace {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A file name from the page the inputs name: the host of a web page, the
// file name of a local one; empty when there is no page.
QString pageFileName(const QString &pageAddress)
{
    const QString address = pageAddress.trimmed();
    if (address.isEmpty())
        return {};
    QString name;
    if (IsLocalFile(address))
        name = QFileInfo(FilePathFromUrl(address)).completeBaseName();
    else if (!address.contains(u"://") && QFileInfo(address).isAbsolute())
        name = QFileInfo(address).completeBaseName();
    else
        name = ExtractDomainName(address);
    // What no file name may hold, or what would make it hidden.
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.left(100);
}

QString projectFilter(bool withAllFiles)
{
    QString filter = MainText(TMainText::strProjectFilter);
    if (withAllFiles)
        filter += QStringLiteral(";;") + MainText(TMainText::strAllFilesFilter);
    return filter;
}

} // namespace

void TFm_Main::ClearProjectAttributes()
{
    // The keyword colours stay as they are.
    const TProjectData project = Document.Clear();
    FLoadingInputs = true;
    SelectedEngines = project.SelectedEngines;
    FPageAddress->setEditText(QString());
    for (QComboBox *box : FCompetitors)
        box->setEditText(QString());
    for (QLineEdit *edit : FKeywords)
        edit->clear();
    FLoadingInputs = false;
}

TProjectData TFm_Main::projectFromInputs() const
{
    TProjectData project;
    project.PageAddress = FPageAddress->currentText();
    for (int i = 0; i < kProjectCompetitors; ++i)
        project.Competitors[size_t(i)] = FCompetitors[size_t(i)]->currentText();
    for (int i = 0; i < kProjectKeywords; ++i) {
        project.Keywords[size_t(i)] = FKeywords[size_t(i)]->text();
        project.Colors[size_t(i)] = FColors[size_t(i)];
    }
    project.SelectedEngines = SelectedEngines;
    return project;
}

void TFm_Main::inputsFromProject(const TProjectData &project)
{
    FLoadingInputs = true;
    FPageAddress->setEditText(project.PageAddress);
    for (int i = 0; i < kProjectCompetitors; ++i)
        FCompetitors[size_t(i)]->setEditText(project.Competitors[size_t(i)]);
    for (int i = 0; i < kProjectKeywords; ++i) {
        FKeywords[size_t(i)]->setText(project.Keywords[size_t(i)]);
        SetKeywordColor(i, project.Colors[size_t(i)]);
    }
    SelectedEngines = project.SelectedEngines;
    FLoadingInputs = false;
}

TFm_Main::TSaveResult TFm_Main::Save_Project(bool askFirst, bool saveAs)
{
    if (askFirst) {
        // The question names the project it is about, once it has a name.
        const QString question = Document.Project_File.isEmpty()
                                     ? MainText(TMainText::strSaveChangesQuestion)
                                     : MainText(TMainText::strSaveChangesToProject)
                                           .arg(QFileInfo(Document.Project_File).completeBaseName());
        switch (FDialogs.AskYesNoCancel(this, MainText(TMainText::strAppTitle), question, QMessageBox::Warning)) {
        case IWindowDialogs::No:
            return srDeclined;
        case IWindowDialogs::Cancel:
            return srCancelled;
        case IWindowDialogs::Yes:
            break;
        }
    }
    QString target = Document.Project_File;
    if (target.isEmpty() || saveAs) {
        QString start = Document.Project_File;
        if (start.isEmpty()) {
            const QString name = pageFileName(FPageAddress->currentText());
            start = name.isEmpty() ? documentsFolder()
                                   : QDir(documentsFolder()).filePath(name + u'.' + QLatin1String(PROJECT_FILE_EXTENSION));
        }
        target = FDialogs.SaveFileName(this, MainText(TMainText::strSaveProjectTitle), start, projectFilter(false),
                                       QLatin1String(PROJECT_FILE_EXTENSION));
        if (target.isEmpty())
            return srCancelled;
        if (QFileInfo(target).suffix().isEmpty())
            target += u'.' + QLatin1String(PROJECT_FILE_EXTENSION);
    }
    try {
        Document.Save(target, projectFromInputs());
    } catch (const TProjectFileError &) {
        // The project stays modified; the user may choose another place.
        FDialogs.Inform(this, MainText(TMainText::strAppTitle), MainText(TMainText::strUnableToWrite).arg(target),
                        QMessageBox::Critical);
        return srCancelled;
    }
    FRecent.Add(Document.Project_File);
    renderRecentProjects();
    updateCaption();
    return srSaved;
}

void TFm_Main::OpenProject(const QString &fileName)
{
    if (Document.Project_Modified && Save_Project(true, false) == srCancelled)
        return;
    QString file = fileName;
    if (file.isEmpty()) {
        const QString folder = Document.Project_File.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   : QFileInfo(Document.Project_File).absolutePath();
        file = FDialogs.OpenFileName(this, MainText(TMainText::strOpenProjectTitle), folder, projectFilter(true));
        if (file.isEmpty())
            return;
    }
    // A file that cannot be read as a project is not opened: opening it as
    // an empty project would let Save overwrite it.
    const QString path = QFileInfo(file).absoluteFilePath();
    QString problem = QFileInfo(path).isFile() ? QString() : MainText(TMainText::strNoSuchProjectFile);
    TProjectData project;
    if (problem.isEmpty()) {
        try {
            project = Document.Open(path);
        } catch (const TProjectFileError &error) {
            problem = QString::fromUtf8(error.what());
        }
    }
    if (!problem.isEmpty()) {
        FRecent.Remove(path);
        renderRecentProjects();
        FDialogs.Inform(this, MainText(TMainText::strAppTitle),
                        MainText(TMainText::strCannotOpenProject).arg(QDir::toNativeSeparators(path), problem),
                        QMessageBox::Warning);
        return;
    }
    inputsFromProject(project);
    updateCaption();
    Command("CmdSaveReport")->setEnabled(Document.HasCreatedReport);
    if (Document.HasCreatedReport) {
        SelectView(vFullReport);
        SelectTab(tabReport);
    } else {
        SelectTab(tabWelcome);
    }
    FRecent.Add(Document.Project_File);
    renderRecentProjects();
}

void TFm_Main::NewProject()
{
    if (Document.Project_Modified && Save_Project(true, false) == srCancelled)
        return;
    ClearProjectAttributes();
    Command("CmdSaveReport")->setEnabled(false);
    Remove_Working_Directorys();
    updateCaption();
    SelectTab(tabWelcome);
}

void TFm_Main::closeEvent(QCloseEvent *event)
{
    if (!FEndingSession && Document.Project_Modified && Save_Project(true, false) == srCancelled) {
        event->ignore();
        return;
    }
    // A run going on ends with the window: its child is stopped and its
    // unfinished staging folder removed.
    FAnalysis->Stop(2000);
    if (FNotificationCenter && !FEndingSession)
        FNotificationCenter->ShowNotification(QString::fromLatin1(NOTIFY_EXIT)); // waits until it is closed
    saveWindowState();
    Remove_Working_Directorys();
    event->accept();
    // Toasts, the web dialog or the progress window may still be shown: the
    // program ends with its main window, not with its last window.
    emit Closed();
}

void TFm_Main::closeModalDialogs()
{
    // Innermost first: each closed dialog returns to the one it was opened from.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide(); // a dialog that refused to close
    }
}

void TFm_Main::CloseOverModalDialogs()
{
    closeModalDialogs();
    // The dialogs' own loops end first; then the window closes as usual.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TFm_Main::EndSession()
{
    FEndingSession = true;
    closeModalDialogs();
    QTimer::singleShot(0, this, [this] { close(); });
}

bool TFm_Main::MonitoringChecked() const
{
    return FMonitoring->isChecked();
}

void TFm_Main::SetMonitoringChecked(bool checked)
{
    FMonitoring->setChecked(checked); // toggled() does the rest
}

void TFm_Main::monitoringClicked(bool checked)
{
    if (UpdatingControls)
        return;
    // Monitoring that can never give a position is not switched on (an
    // unsaved project is first asked to be saved, below).
    const TMonitoringObstacle obstacle = checked && !Document.Project_File.isEmpty()
                                             ? Monitoring_Obstacle(projectFromInputs())
                                             : TMonitoringObstacle::None;
    if (obstacle != TMonitoringObstacle::None) {
        UpdatingControls = true;
        FMonitoring->setChecked(false);
        UpdatingControls = false;
        // Said once the click (or a screen reader's toggle) has returned.
        QTimer::singleShot(0, this, [this, obstacle] {
            FDialogs.Inform(this, MainText(TMainText::strAppTitle), monitoringObstacleText(obstacle),
                            QMessageBox::Warning);
        });
        return;
    }
    TTrayCommandResult tray = TTrayCommandResult::Handled;
    try {
        if (!Document.Project_File.isEmpty()) {
            if (checked)
                MonitoredProjects().AddMonitored(Document.Project_File);
            else
                MonitoredProjects().RemoveMonitored(Document.Project_File);
        } else if (checked) {
            UpdatingControls = true;
            FMonitoring->setChecked(false);
            UpdatingControls = false;
            if (FDialogs.AskYesNoCancel(this, MainText(TMainText::strAppTitle),
                                        MainText(TMainText::strMonitoringNeedsSave), QMessageBox::Question)
                == IWindowDialogs::Yes)
                Save_Project(false, false);
        }
    } catch (const TRegistryError &error) {
        FDialogs.Inform(this, MainText(TMainText::strAppTitle), QString::fromStdString(error.what()), QMessageBox::Critical);
    }
    tabChanged(FTabs->currentIndex());
    tray = Notify_Tray_Monitorlist_Changed();
    // Nothing is measured while no tray monitor runs: say so, and offer to
    // start it, once the click (or a screen reader's toggle) has returned.
    if (checked && FMonitoring->isChecked() && tray == TTrayCommandResult::NoTray)
        QTimer::singleShot(0, this, [this] {
            if (FDialogs.AskYesNo(this, MainText(TMainText::strAppTitle), MainText(TMainText::strTrayNotRunning),
                                  QMessageBox::Question))
                Start_Tray_Monitor();
        });
}

QString TFm_Main::monitoringObstacleText(TMonitoringObstacle obstacle)
{
    switch (obstacle) {
    case TMonitoringObstacle::None: break;
    case TMonitoringObstacle::NoPage: return MainText(TMainText::strMonitoringNoPage);
    case TMonitoringObstacle::LocalPage: return MainText(TMainText::strMonitoringLocalPage);
    case TMonitoringObstacle::NoKeyword: return MainText(TMainText::strMonitoringNoKeyword);
    case TMonitoringObstacle::NoEngine: return MainText(TMainText::strMonitoringNoEngine);
    }
    return {};
}

void TFm_Main::RunPageCommand(const QUrl &command)
{
    const QString text = command.toString();
    const QString project = Project_Path_From_Link(text);
    if (!project.isEmpty()) {
        OpenProject(project);
        return;
    }
    if (command.path() == QLatin1String("enable-monitoring") && !FMonitoring->isChecked()) {
        SelectTab(tabMonitoring);
        SetMonitoringChecked(true);
    }
}

void TFm_Main::CmdSaveReportExecute()
{
    const QString folder = Get_Working_Directory();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        FDialogs.Inform(this, MainText(TMainText::strAppTitle),
                        MainText(TMainText::strExportFailed).arg(MainText(TMainText::strNoReportToExport)),
                        QMessageBox::Warning);
        return;
    }
    // Proposed: named after the project, beside it; else after the page.
    QString name = QFileInfo(Document.Project_File).completeBaseName();
    if (name.isEmpty())
        name = pageFileName(FPageAddress->currentText());
    const QString place = Document.Project_File.isEmpty() ? documentsFolder() : QFileInfo(Document.Project_File).absolutePath();
    const QString start = name.isEmpty() ? place
                                         : QDir(place).filePath(MainText(TMainText::strExportReportName).arg(name)
                                                                + QStringLiteral(".html"));
    const QString file = FDialogs.SaveFileName(this, MainText(TMainText::strSaveReportTitle), start,
                                               MainText(TMainText::strHtmlFilter), QStringLiteral("html"));
    if (file.isEmpty())
        return;
    try {
        Export_Report(folder, file);
    } catch (const TReportExportError &error) {
        FDialogs.Inform(this, MainText(TMainText::strAppTitle),
                        MainText(TMainText::strExportFailed).arg(QString::fromUtf8(error.what())), QMessageBox::Critical);
        return;
    }
    const QString exportedTo = QFileInfo(file).absolutePath();
    if (FDialogs.AskYesNo(this, MainText(TMainText::strAppTitle),
                          MainText(TMainText::strExportDone).arg(QDir::toNativeSeparators(file)),
                          QMessageBox::Information))
        Open_External_Address(QUrl::fromLocalFile(exportedTo).toString());
}
