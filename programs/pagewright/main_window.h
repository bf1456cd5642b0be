#pragma once
// The main window: the input panel (page address, four keywords with their
// colours, two competitors), the commands, four tabs over one browser pane
// showing the program's own pages and reports, the report views, the
// monitoring switch, and the project commands. All work is done by the shared
// libraries; the window only wires them to controls.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

#include "engine/pipeline/analysis_request.h"
#include "programs/pagewright/analysis_process.h"
#include "programs/pagewright/main_text_table.h"
#include "programs/pagewright/window_dialogs.h"
#include "engine/project/project_document.h"
#include "engine/project/project_file.h"
#include "engine/project/recent_projects.h"

enum class TMonitoringObstacle;
class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
class TFm_Progress;
class TMainBrowserPage;
class TNotificationCenter;
class TWindowMessages;

class TFm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TFm_Main(IWindowDialogs &dialogs, QWidget *parent = nullptr);
    ~TFm_Main() override;

    // The project the window works on (file, modified, report) and the
    // engines it searches, which have no box of their own.
    TProjectDocument Document;
    TEngineSelections SelectedEngines; // indexed by TSearchEngine

    enum TTab { tabWelcome, tabGuide, tabReport, tabMonitoring };
    enum TView {
        vFullReport, vQuality, vTechnical, vDensity1, vDensity2, vSpiderView, vKeywordCloud, vSuggestions, ViewCount
    };
    enum TSaveResult { srCancelled = 0, srDeclined = 1, srSaved = 2 };
    // The input panel's width when it is shown: the designed width, or more
    // where its captions need it (a longer language, a larger font).
    static constexpr int kShownPanelWidth = 369;
    int ShownPanelWidth() const;
    bool PanelShown() const;

    // The command line: a project path, then "-monitor" in any letter case.
    void ApplyCommandLine(const QStringList &arguments);

    // Project commands.
    void ClearProjectAttributes();
    TSaveResult Save_Project(bool askFirst, bool saveAs);
    void OpenProject(const QString &fileName);
    void NewProject();

    // Analysis: checks, then a run in the background; the report is shown when it ends.
    void CmdAnalyseExecute();
    void Cancel_Analyse();
    bool AnalysisRunning() const;
    // The running analysis (a child process), for tests.
    TAnalysisProcess &Analysis() const { return *FAnalysis; }
    // Ends the program as a closing session does: open modal dialogs are
    // closed as Cancel and unsaved changes are not asked about.
    void EndSession();
    // The close button of the window while a modal dialog is open: the
    // dialogs are closed as Cancel, then the window closes as usual.
    void CloseOverModalDialogs();
    TFm_Progress *ProgressWindow() const { return FProgress; }

    void SelectTab(TTab tab);
    TTab CurrentTab() const;
    void SelectView(TView view);
    TView CurrentView() const;
    // The file a view shows, inside the working directory.
    static QString View_File_Name(TView view);
    void Create_Preview(const QString &reportPath);
    void CmdSaveReportExecute();
    void SetMonitoringChecked(bool checked); // as a click would
    bool MonitoringChecked() const;
    // Obeys a command of an own page ("pagewright:...").
    void RunPageCommand(const QUrl &command);

    QWebEngineView *Browser() const { return FBrowser; }
    TMainBrowserPage *BrowserPage() const { return FBrowserPage; }
    QAction *Command(const char *name) const;

    // The inputs.
    QComboBox *PageAddressBox() const { return FPageAddress; }
    QComboBox *CompetitorBox(int index) const { return FCompetitors[size_t(index)]; }
    QLineEdit *KeywordBox(int index) const { return FKeywords[size_t(index)]; }
    TSwatchColor KeywordColor(int index) const { return FColors[size_t(index)]; }
    void SetKeywordColor(int index, TSwatchColor color);
    TRecentProjects &RecentProjects() { return FRecent; }

signals:
    // The pane has loaded a page (after the window's own handling).
    void PageShown(const QUrl &url);
    void AnalysisFinished(const TAnalysisOutcome &outcome);
    // The window has been closed for good: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sizes the shown input panel to its captions (after they or the fonts change).
    void fitPanel();
    void buildActions();
    void buildMenusAndToolBar();
    QWidget *buildInputPanel();
    QWidget *buildReportSide();
    void retranslate();
    void wireInputs();
    void markModified();
    void updateCaption();
    void updateViewBar();
    void showLocalPage(const QString &path, const QString &anchor = QString());
    void tabChanged(int index);
    void browserLoaded(bool ok);
    void renderRecentProjects();
    void monitoringClicked(bool checked);
    static QString monitoringObstacleText(TMonitoringObstacle obstacle);
    void checkView(TView view);
    void closeModalDialogs();
    void chooseColor(int index);
    // Lets the user pick a local HTML file for `box`.
    void useFilePath(QComboBox *box);
    void openPageInBrowser();
    void searchKeyword(int index, const QString &engineAddress);
    void togglePanel();
    void analysisFinished(const TAnalysisOutcome &outcome);
    void addToHistory(QComboBox *box, const QString &address);
    TProjectData projectFromInputs() const;
    void inputsFromProject(const TProjectData &project);
    // A page of the data folder by its named path ("/guide/Welcome.html").
    static QString ownPage(const QString &namedPath);
    void saveCustomColors() const;

    // Window state in the settings.
    void loadWindowState();
    void startMaximized();
    void saveWindowState();

    IWindowDialogs &FDialogs;
    std::unique_ptr<TWindowMessages> FMessages;
    TFm_Progress *FProgress = nullptr;
    std::unique_ptr<TAnalysisProcess> FAnalysis;
    TRecentProjects FRecent;

    QWidget *FPanel = nullptr;
    QScrollArea *FPanelScroll = nullptr;
    QComboBox *FPageAddress = nullptr;
    std::array<QComboBox *, kProjectCompetitors> FCompetitors{};
    std::array<QLineEdit *, kProjectKeywords> FKeywords{};
    std::array<QToolButton *, kProjectKeywords> FSwatches{};
    std::array<QToolButton *, kProjectKeywords> FSearchButtons{};
    std::array<TSwatchColor, kProjectKeywords> FColors = DEFAULT_KEYWORD_COLORS;
    QList<QColor> FCustomColors;
    QPushButton *FAnalyzeButton = nullptr;
    QPushButton *FUseFilePath = nullptr;
    QPushButton *FOpenInBrowser = nullptr;
    std::array<QPushButton *, kProjectCompetitors> FCompetitorFilePaths{};
    std::array<QLabel *, 12> FPanelLabels{};
    QTabBar *FTabs = nullptr;
    QWidget *FViewBar = nullptr;
    QButtonGroup *FViews = nullptr;
    QCheckBox *FMonitoring = nullptr;
    QWebEngineProfile *FProfile = nullptr;
    QWebEngineView *FBrowser = nullptr;
    TMainBrowserPage *FBrowserPage = nullptr;
    std::unique_ptr<TNotificationCenter> FNotificationCenter;
    QMenu *FActionsMenu = nullptr;
    QMenu *FHelpMenu = nullptr;
    QMenu *FSearchMenu = nullptr;
    int FSearchKeyword = 0;

    bool PreventTabNavigate = false;
    bool UpdatingControls = false;
    bool FLoadingInputs = false;
    bool FClosing = false;
    bool FEndingSession = false;
    // Running for a moment after a start that asked for a maximized window:
    // a window manager that drops that state is asked once more.
    QTimer FMaximizeWhenShown;
};
