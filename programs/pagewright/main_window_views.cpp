// The main window's tabs, report views and browser pane, and the smaller
// input-panel commands.
#include "programs/pagewright/main_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include "base/files/app_paths.h"
#include "programs/pagewright/external_address.h"
#include "programs/pagewright/main_browser_page.h"
#include "base/files/working_directory.h"
#include "engine/history/monitoring_report.h"
#include "base/settings/monitored_projects.h"
#include "engine/report/report_builder.h"
#include "engine/report/report_text_table.h"

// Maps each report view to its file name in the working directory. vSuggestions and the ViewCount
// sentinel both fall through to the suggestions file, so every value yields a name. tabChanged,
// updateViewBar and browserLoaded use the same mapping, which lets a loaded page be matched back
// to its view.
QString TFm_Main::View_File_Name(TView view)
{
    switch (view) {
    case vFullReport:
        return QLatin1String(REPORT_FULL_FILE);
    case vQuality:
        return QLatin1String(REPORT_QUALITY_FILE);
    case vTechnical:
        return QLatin1String(REPORT_TECHNICAL_FILE);
    case vDensity1:
        return QLatin1String(REPORT_KEYWORDS_FILE);
    case vDensity2:
        return QLatin1String(REPORT_CHARTS_FILE);
    case vSpiderView:
        return QLatin1String(REPORT_SPIDER_FILE);
    case vKeywordCloud:
        return QLatin1String(REPORT_WORDCLOUD_FILE);
    case vSuggestions:
    case ViewCount:
        break;
    }
    return QLatin1String(REPORT_SUGGESTIONS_FILE);
}

// Setting the index the tabs already show emits no change, so nothing reloads. Callers that need a
// refresh call tabChanged themselves, as SelectView does.
void TFm_Main::SelectTab(TTab tab)
{
    FTabs->setCurrentIndex(int(tab)); // tabChanged follows when it changes
}

TFm_Main::TTab TFm_Main::CurrentTab() const
{
    return TTab(FTabs->currentIndex());
}

void TFm_Main::checkView(TView view)
{
    // Set by the window itself: the toggle handler leaves the pane alone.
    const bool updating = UpdatingControls;
    // The previous flag is restored rather than cleared, so a call made inside another
    // UpdatingControls section leaves that section's flag set.
    UpdatingControls = true;
    FViews->button(int(view))->setChecked(true);
    UpdatingControls = updating;
}

void TFm_Main::SelectView(TView view)
{
    checkView(view);
    // checkView keeps the toggle handler from loading the page, so on the report tab the page is
    // reloaded here. On any other tab only the button changes, and the view appears when the
    // report tab is next selected.
    if (CurrentTab() == tabReport)
        tabChanged(tabReport);
}

TFm_Main::TView TFm_Main::CurrentView() const
{
    // checkedId is -1 while no button is checked; clamping to 0 then reports the first view.
    return TView(std::max(0, FViews->checkedId()));
}

void TFm_Main::showLocalPage(const QString &path, const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(path);
    // An optional anchor becomes the URL fragment, so the browser scrolls to it.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    FBrowser->setUrl(url);
}

void TFm_Main::tabChanged(int index)
{
    // The bar is updated before the guard so it matches the tab even when browserLoaded or
    // Create_Preview switch tabs for a page that is already showing.
    updateViewBar();
    if (PreventTabNavigate)
        return;
    switch (TTab(index)) {
    case tabWelcome:
        showLocalPage(ownPage(MainText(TMainText::WelcomePath)));
        break;
    case tabGuide:
        showLocalPage(ownPage(ReportText(TReportText::SeoGuidePath)));
        break;
    case tabReport: {
        const QString file = QDir(Get_Working_Directory()).filePath(View_File_Name(CurrentView()));
        // Without a working directory, or when this view's file is absent, the empty-report page
        // is shown instead.
        showLocalPage(!Get_Working_Directory().isEmpty() && QFileInfo(file).isFile() ? file : ownPage(MainText(TMainText::EmptyPath)));
        break;
    }
    case tabMonitoring: {
        bool monitored = false;
        // A failure reading the monitored list leaves monitored false, so the tab falls back to
        // the monitoring-off page.
        try {
            monitored = !Document.Project_File.isEmpty() && MonitoredProjects().IsMonitored(Document.Project_File);
        } catch (const std::exception &) {
        }
        // Flagged so the monitoring toggle's handler does not take this programmatic check as a
        // user change.
        UpdatingControls = true;
        FMonitoring->setChecked(monitored);
        UpdatingControls = false;
        QString page;
        // A report is only generated for a project file that exists. On TMonitoringReportError the
        // user is told, page stays empty and the off page is shown.
        if (monitored && QFileInfo(Document.Project_File).isFile()) {
            try {
                page = GenerateMonitoringReport(Document.Project_File);
            } catch (const TMonitoringReportError &error) {
                FDialogs.Inform(this, MainText(TMainText::strAppTitle), QString::fromStdString(error.what()),
                                QMessageBox::Critical);
            }
        }
        showLocalPage(page.isEmpty() ? ownPage(MainText(TMainText::MonitoringOffPath)) : page);
        break;
    }
    }
}

void TFm_Main::updateViewBar()
{
    const TTab tab = CurrentTab();
    // Whether a report exists is judged by the keywords file alone.
    const bool reportExists = !Get_Working_Directory().isEmpty()
                              && QFileInfo(QDir(Get_Working_Directory()).filePath(QLatin1String(REPORT_KEYWORDS_FILE))).isFile();
    for (QAbstractButton *button : FViews->buttons())
        button->setVisible(tab == tabReport);
    // A report written before the technical checks had a view has none.
    if (tab == tabReport && reportExists)
        FViews->button(vTechnical)->setVisible(
            QFileInfo(QDir(Get_Working_Directory()).filePath(View_File_Name(vTechnical))).isFile());
    FMonitoring->setVisible(tab == tabMonitoring);
    // The bar shows on the report tab only once a report exists, and always on the monitoring tab;
    // the view buttons show only on the report tab.
    FViewBar->setVisible((tab == tabReport && reportExists) || tab == tabMonitoring);
}

// Keeps the tab and view selection in step with whatever the browser actually loaded, including
// pages reached by clicking links.
void TFm_Main::browserLoaded(bool)
{
    const QUrl url = FBrowserPage->url();
    const QString path = url.path();
    // Switches tabs with PreventTabNavigate set, so tabChanged only updates the bar and does not
    // navigate away from the page just loaded.
    auto selectQuietly = [this](TTab tab) {
        if (CurrentTab() == tab)
            return;
        PreventTabNavigate = true;
        SelectTab(tab);
        PreventTabNavigate = false;
    };
    const QString guide = ReportText(TReportText::SeoGuidePath);
    // The guide is recognised by its translated path or by its fixed file name.
    if (path.endsWith(guide, Qt::CaseInsensitive) || path.endsWith(QLatin1String("/SeoGuide.html")))
        selectQuietly(tabGuide);
    else if (path.endsWith(MainText(TMainText::WelcomePath), Qt::CaseInsensitive))
        renderRecentProjects();
    else if (url.isLocalFile() && !Get_Working_Directory().isEmpty()
             && QFileInfo(url.toLocalFile()).absolutePath() == QDir(Get_Working_Directory()).absolutePath()) {
        // A report page opened another view (a suggestion's "more" link): follow it.
        const QString file = QFileInfo(url.toLocalFile()).fileName();
        // Only real views are tried (v < ViewCount); the matching one is checked quietly and the
        // report tab selected.
        for (int v = 0; v < ViewCount; ++v)
            if (file == View_File_Name(TView(v))) {
                checkView(TView(v));
                selectQuietly(tabReport);
            }
    }
    // The zoom follows the screen's logical DPI against 96, rounded to hundredths: 120 dpi gives
    // 1.25, 144 dpi gives 1.5.
    if (const QScreen *screen = this->screen())
        FBrowser->setZoomFactor(std::round(screen->logicalDotsPerInch() * 100.0 / 96.0) / 100.0);
    emit PageShown(url);
}

void TFm_Main::renderRecentProjects()
{
    // Projects whose files are gone are dropped before the list is drawn.
    FRecent.RemoveMissing();
    const QString html = Render_Recent_Projects(FRecent.Items, Document.Project_File);
    // The fragment goes in as a script string: JSON quoting keeps it one.
    const QString literal = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{html}).toJson(QJsonDocument::Compact));
    // The script fills the element with id recentprojects only when it exists. The literal is a
    // one-element JSON array, hence [0]; for example a fragment a"b arrives as ["a\"b"].
    FBrowserPage->runJavaScript(QStringLiteral("(function(){var e=document.getElementById('recentprojects');"
                                               "if(e&&document.body)e.innerHTML=%1[0];})();")
                                    .arg(literal));
}

void TFm_Main::Create_Preview(const QString &reportPath)
{
    Command("CmdSaveReport")->setEnabled(true);
    checkView(vFullReport);
    // The tab is switched without tabChanged loading the page, because reportPath is shown
    // directly below.
    PreventTabNavigate = true;
    SelectTab(tabReport);
    PreventTabNavigate = false;
    // Called explicitly because SelectTab emits nothing when the report tab is already current,
    // and the report file may be new.
    updateViewBar();
    showLocalPage(reportPath);
}

void TFm_Main::togglePanel()
{
    const int width = FPanelScroll->width();
    const bool collapsing = width >= 100;
    // Five steps, 10 ms apart, each a fifth of the way.
    const int shown = ShownPanelWidth();
    // Integer division can leave a remainder, so the fifth step sets the exact target. Collapsing
    // from 250 gives steps of -50: 200, 150, 100, 50, then 0. Expanding from 0 to 233 gives steps
    // of 46: 46, 92, 138, 184, then 233.
    const int step = (collapsing ? -width : shown - width) / 5;
    for (int i = 1; i <= 5; ++i)
        QTimer::singleShot(i * 10, this, [this, width, step, i, collapsing, shown] {
            FPanelScroll->setFixedWidth(i == 5 ? (collapsing ? 0 : shown) : width + step * i);
        });
    // The icon shows the action the button will take next; if the file is missing, the current
    // icon stays.
    const QString icon = Get_Application_Path()
                         + (collapsing ? QStringLiteral("icons/actions/expand-panel.svg")
                                       : QStringLiteral("icons/actions/collapse-panel.svg"));
    if (QFileInfo::exists(icon))
        Command("CmdShowPanel")->setIcon(QIcon(icon));
}

void TFm_Main::chooseColor(int index)
{
    QColor color(Swatch_Color_Name(FColors[size_t(index)]));
    TSwatchColor chosen;
    // Returns without change when the dialog is cancelled or its colour cannot be turned into a
    // swatch colour. The dialog may also have edited FCustomColors.
    if (!FDialogs.ChooseColor(this, color, FCustomColors) || !Swatch_Color_From_Name(color.name(), chosen))
        return;
    SetKeywordColor(index, chosen);
    markModified();
    // Custom colours are written straight away, so they persist even if the window state is never
    // saved.
    saveCustomColors();
}

void TFm_Main::useFilePath(QComboBox *box)
{
    const QString file = FDialogs.OpenFileName(this, MainText(TMainText::strOpenTitle), QString(),
                                               MainText(TMainText::strHtmlFilesFilter) + QStringLiteral(";;")
                                                   + MainText(TMainText::strAllFilesFilter));
    // A chosen file goes in as a file URL, so it is handled like any other address.
    if (!file.isEmpty())
        box->setEditText(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString());
}

void TFm_Main::openPageInBrowser()
{
    const QString address = FPageAddress->currentText().trimmed();
    if (!address.isEmpty())
        Open_External_Address(address);
}

void TFm_Main::searchKeyword(int index, const QString &engineAddress)
{
    const QString keyword = FKeywords[size_t(index)]->text();
    // The keyword is percent-encoded before it is appended, so "red shoes" becomes "red%20shoes".
    Open_External_Address(engineAddress + QString::fromLatin1(QUrl::toPercentEncoding(keyword)));
}

void TFm_Main::addToHistory(QComboBox *box, const QString &address)
{
    // Empty addresses and exact, case-sensitive duplicates are ignored.
    if (address.isEmpty() || box->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QString text = box->currentText();
    FLoadingInputs = true;
    box->insertItem(0, address);
    // The newest entry goes first, and the list is cut to 21, the same number of slots saved and
    // loaded as history.
    while (box->count() > 21)
        box->removeItem(box->count() - 1);
    // The text being typed is put back after the list changes, with FLoadingInputs set as it is
    // while loadWindowState fills the boxes.
    box->setEditText(text);
    FLoadingInputs = false;
}

void TFm_Main::ApplyCommandLine(const QStringList &arguments)
{
    // The first argument is opened as a project when it names an existing file. A second argument
    // of -monitor, in any case, then selects the monitoring tab, after the project has opened.
    if (!arguments.isEmpty() && QFileInfo(arguments[0]).isFile())
        OpenProject(arguments[0]);
    if (arguments.size() > 1 && arguments[1].compare(QLatin1String("-monitor"), Qt::CaseInsensitive) == 0)
        SelectTab(tabMonitoring);
}
