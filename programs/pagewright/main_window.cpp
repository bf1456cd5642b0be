/*
 * Builds and runs the main window. A command table drives the actions, menus and tool bar. A
 * scrolling input panel holds the page address, keyword and competitor boxes, and the report side
 * pairs a tab bar and a group of view radio buttons with a browser pane. Construction order
 * matters: the actions exist before the menus look them up by name, the shared search menu exists
 * before the keyword rows attach it, and every widget exists before retranslate sets its texts and
 * wireInputs connects it. Analyses run through TAnalysisProcess, which reports into the progress
 * window and messages owned here and answers with Finished. Edits to the inputs mark the project
 * modified, which shows as a "*" before the caption.
 */
#include "programs/pagewright/main_window.h"

#include <QAction>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "base/files/app_paths.h"
#include "base/lang/language.h"
#include "ui/about/product_info.h"
#include "ui/dialogs/dialog_controls.h"
#include "programs/pagewright/external_address.h"
#include "programs/pagewright/main_browser_page.h"
#include "programs/pagewright/main_text_table.h"
#include "programs/pagewright/progress_window.h"
#include "programs/pagewright/window_messages.h"
#include "base/settings/general_settings.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/registry_error.h"
#include "base/settings/stored_settings.h"
#include "engine/report/report_text_table.h"
#include "engine/validation/local_checker.h"
#include "ui/notify/notification_center.h"

namespace {

// The commands: object name, caption, shortcut, icon file in the data folder.
struct TCommandEntry {
    // The object name the action is created under. Command() finds the action again by this name,
    // so each entry's name must be unique.
    const char *Name;
    TMainText Caption;
    // UnknownKey means no standard shortcut; buildActions then sets none.
    QKeySequence::StandardKey Shortcut;
    // Base name of an SVG under icons/actions; null leaves the action without an icon.
    const char *Icon;
};

// buildActions creates the actions in this order; the menus and the tool bar choose their own
// order by name.
const TCommandEntry kCommands[] = {
    {"CmdFileNew", TMainText::strCmdFileNew, QKeySequence::New, "new-project"},
    {"CmdOpenProject", TMainText::strCmdOpenProject, QKeySequence::Open, "open-project"},
    {"CmdFileSave", TMainText::strCmdFileSave, QKeySequence::Save, "save-project"},
    {"CmdFileSaveAs", TMainText::strCmdFileSaveAs, QKeySequence::UnknownKey, "save-project"},
    {"CmdAnalyse", TMainText::strCmdAnalyse, QKeySequence::UnknownKey, "analyze"},
    {"CmdSaveReport", TMainText::strCmdSaveReport, QKeySequence::UnknownKey, "export-report"},
    {"CmdProjectSettings", TMainText::strCmdProjectSettings, QKeySequence::UnknownKey, "settings"},
    {"CmdOptions", TMainText::strCmdOptions, QKeySequence::UnknownKey, "settings"},
    {"CmdExit", TMainText::strCmdExit, QKeySequence::UnknownKey, nullptr}, // Ctrl+Q, set below
    // F1 opens the guide that ships with the program; the documentation on
    // the web stays one menu entry away.
    {"CmdGuide", TMainText::strCmdGuide, QKeySequence::HelpContents, "help"},
    {"CmdHelp", TMainText::strCmdHelp, QKeySequence::UnknownKey, nullptr},
    {"CmdSupport", TMainText::strCmdSupport, QKeySequence::UnknownKey, nullptr},
    {"CmdTwitter", TMainText::strCmdTwitter, QKeySequence::UnknownKey, nullptr},
    {"CmdAbout", TMainText::strCmdAbout, QKeySequence::UnknownKey, nullptr},
    {"CmdShowPanel", TMainText::strCmdShowPanel, QKeySequence::UnknownKey, "collapse-panel"},
    {"CmdSearchGoogle", TMainText::strCmdSearchGoogle, QKeySequence::UnknownKey, nullptr},
    {"CmdSearchYahoo", TMainText::strCmdSearchYahoo, QKeySequence::UnknownKey, nullptr},
    {"CmdSearchBing", TMainText::strCmdSearchBing, QKeySequence::UnknownKey, nullptr},
};

struct TViewEntry {
    const char *Name;
    TMainText Caption;
};
// Indexed by view id: buildReportSide gives button v the id v, so the order here must follow the
// window's view constants, vFullReport among them.
const TViewEntry kViews[] = {
    {"CmdFullReport", TMainText::strCmdFullReport},   {"CmdQuality", TMainText::strCmdQuality},
    {"CmdTechnical", TMainText::strCmdTechnical},     {"CmdDensity1", TMainText::strCmdDensity1},       {"CmdDensity2", TMainText::strCmdDensity2},
    {"CmdSpiderView", TMainText::strCmdSpiderView},   {"CmdKeywordCloud", TMainText::strCmdKeywordCloud},
    {"CmdSuggestions", TMainText::strCmdSuggestions},
};

// Panel labels, in the order FPanelLabels holds them.
enum TPanelLabel {
    // Used as indexes into FPanelLabels. plKeyword1 to plKeyword4 must stay consecutive, because
    // the keyword rows reach them as plKeyword1 + i.
    plMyWebPage, plAddress, plWhatAddress, plKeywords, plEnterKeywords, plKeyword1, plKeyword2, plKeyword3,
    plKeyword4, plCompetitors, plOneOrTwo, plChooseKeywords,
};

QIcon actionIcon(const char *name)
{
    // With a null name, or with no such file, the icon is empty and the action or button shows its
    // text alone.
    const QString file = Get_Application_Path() + QStringLiteral("icons/actions/%1.svg").arg(QLatin1String(name));
    return name && QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

// An editable combo box's edit and drop-down list are read with the box's name.
void nameInnerParts(QComboBox *box)
{
    // Only an editable box has a line edit; the list view is always there.
    if (box->lineEdit())
        box->lineEdit()->setAccessibleName(box->accessibleName());
    box->view()->setAccessibleName(box->accessibleName());
}

QLabel *heading(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    // The heading is 1.15 times the label's current size, so it follows the desktop font: a
    // 10-point font gives 11.5 points.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

QComboBox *addressBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // NoInsert: pressing Enter leaves the list as it is instead of adding the typed text.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The box holds at most 21 entries.
    box->setMaxCount(21);
    // The width follows a minimum of 20 characters, not the longest entry, so a long address in
    // the list does not widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(20);
    return box;
}

} // namespace

TFm_Main::TFm_Main(IWindowDialogs &dialogs, QWidget *parent)
    : QMainWindow(parent),
      FDialogs(dialogs)
{
    setObjectName(QStringLiteral("Fm_Main"));
    // Small enough for a maximized window on a small screen at 200 %: the
    // input panel scrolls, the tabs shorten their captions.
    setMinimumSize(320, 300);
    resize(1280, 772);
    // The messages and the progress window are made before the analysis process, which keeps
    // references to both.
    FMessages = std::make_unique<TWindowMessages>(FDialogs, this);
    FProgress = new TFm_Progress(this);
    FAnalysis = std::make_unique<TAnalysisProcess>(*FProgress, *FMessages);
    // Cancel in the progress window reaches the running analysis through Cancel_Analyse.
    connect(FProgress, &TFm_Progress::CancelRequested, this, &TFm_Main::Cancel_Analyse);
    connect(FAnalysis.get(), &TAnalysisProcess::Finished, this, &TFm_Main::analysisFinished);

    // Actions come first because buildMenusAndToolBar and retranslate find them by object name.
    // The menus come next because the input panel's search buttons attach the search menu made
    // there.
    buildActions();
    buildMenusAndToolBar();

    auto *central = new QWidget(this);
    auto *columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(buildInputPanel());
    auto *rule = new QFrame(central);
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Sunken);
    columns->addWidget(rule);
    // Stretch 1 gives the report side all spare width; the panel keeps a fixed width.
    columns->addWidget(buildReportSide(), 1);
    setCentralWidget(central);
    // retranslate needs every widget built; it also fits the panel to the new texts.
    retranslate();
    wireInputs();

    // Start-up as the user meets it.
    try {
        // Both lists load before the window state; a TRegistryError from either does not stop the
        // rest of start-up.
        GeneralSettings().Load();
        MonitoredProjects().Load();
    } catch (const TRegistryError &) {
        // An unreadable list starts empty; it is written again on the next change.
    }
    loadWindowState();
    // Start-up begins with an empty project and a caption that matches it.
    ClearProjectAttributes();
    updateCaption();
    SelectTab(tabWelcome);
    // Called directly as well, so the Welcome tab's content is shown even when selecting it is no
    // change the tab bar signals.
    tabChanged(tabWelcome);

    // The service settings are read once here, both for the checker and for the news service.
    const TServiceSettings services = TServiceSettings::Load();
    // The local markup checker takes a while to start: it starts now, so that
    // the first analysis finds it running.
    if (services.Validator == QLatin1String(kLocalValidatorSetting))
        TLocalChecker::StartInBackground();

    // The maker's news; without a service address there is none.
    const QString newsService = services.NotificationService;
    if (!newsService.isEmpty()) {
        TNotificationCenterOptions news;
        // Addresses from the news go through the replaceable handler, like every other outside
        // address here.
        news.Model.OpenAddress = Open_External_Address;
        FNotificationCenter = std::make_unique<TNotificationCenter>(this, MainText(TMainText::strAppTitle), newsService,
                                                                    CurrentInterfaceLanguage(), std::move(news));
    }
}

TFm_Main::~TFm_Main()
{
    // The run's child process goes before the window it reports to, and the
    // pane's page before its profile.
    FAnalysis.reset();
    // The page and the profile are both children of the window, and children are deleted in the
    // order they were added. The profile was added first, so without this delete it would go
    // before its page.
    delete FBrowserPage;
}

int TFm_Main::ShownPanelWidth() const
{
    // The panel's smallest layout width plus room for its vertical scroll bar, but never less than
    // kShownPanelWidth. For example, a hint of 290 with a 14-pixel scroll bar needs 304, which
    // wins only where kShownPanelWidth is smaller.
    const int needed = FPanel->minimumSizeHint().width()
                       + FPanelScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FPanelScroll);
    return std::max(kShownPanelWidth, needed);
}

bool TFm_Main::PanelShown() const
{
    // Any width under 100 pixels counts as a hidden panel.
    return FPanelScroll->width() >= 100;
}

QAction *TFm_Main::Command(const char *name) const
{
    // Searches the window's children by object name. A name not in kCommands gives null, so every
    // name passed here must be one of them.
    return findChild<QAction *>(QLatin1String(name));
}

void TFm_Main::buildActions()
{
    for (const TCommandEntry &entry : kCommands) {
        auto *action = new QAction(actionIcon(entry.Icon), QString(), this);
        action->setObjectName(QLatin1String(entry.Name));
        if (entry.Shortcut != QKeySequence::UnknownKey)
            action->setShortcut(entry.Shortcut);
        // Added to the window, so their shortcuts work whether or not a menu or the tool bar shows
        // them.
        addAction(action);
    }
    // Ctrl+Q on every desktop: not every platform theme binds the standard Quit key.
    Command("CmdExit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(Command("CmdFileNew"), &QAction::triggered, this, &TFm_Main::NewProject);
    connect(Command("CmdOpenProject"), &QAction::triggered, this, [this] { OpenProject(QString()); });
    connect(Command("CmdFileSave"), &QAction::triggered, this, [this] { Save_Project(false, false); });
    connect(Command("CmdFileSaveAs"), &QAction::triggered, this, [this] { Save_Project(false, true); });
    connect(Command("CmdAnalyse"), &QAction::triggered, this, &TFm_Main::CmdAnalyseExecute);
    connect(Command("CmdSaveReport"), &QAction::triggered, this, &TFm_Main::CmdSaveReportExecute);
    connect(Command("CmdProjectSettings"), &QAction::triggered, this, [this] {
        // The project is marked modified only when the settings dialog returns true.
        if (FDialogs.ShowProjectSettings(this, SelectedEngines))
            markModified();
    });
    connect(Command("CmdOptions"), &QAction::triggered, this, [this] { FDialogs.ShowOptions(this); });
    // Exit closes the window, taking the same path as its close button.
    connect(Command("CmdExit"), &QAction::triggered, this, &QWidget::close);
    connect(Command("CmdGuide"), &QAction::triggered, this, [this] { SelectTab(tabGuide); });
    connect(Command("CmdHelp"), &QAction::triggered, this,
            [] { Open_External_Address(QLatin1String(PRODUCT_DOCUMENTATION_URL)); });
    connect(Command("CmdSupport"), &QAction::triggered, this,
            [] { Open_External_Address(QLatin1String(PRODUCT_SUPPORT_URL)); });
    connect(Command("CmdTwitter"), &QAction::triggered, this,
            [] { Open_External_Address(QLatin1String(PRODUCT_SOCIAL_URL)); });
    connect(Command("CmdAbout"), &QAction::triggered, this, [this] { FDialogs.ShowAbout(this); });
    connect(Command("CmdShowPanel"), &QAction::triggered, this, &TFm_Main::togglePanel);
    // Each search engine searches the keyword whose button opened the shared menu, as recorded in
    // FSearchKeyword when the menu was about to show.
    connect(Command("CmdSearchGoogle"), &QAction::triggered, this,
            [this] { searchKeyword(FSearchKeyword, QStringLiteral("https://www.google.com/search?q=")); });
    connect(Command("CmdSearchYahoo"), &QAction::triggered, this,
            [this] { searchKeyword(FSearchKeyword, QStringLiteral("https://search.yahoo.com/search?p=")); });
    connect(Command("CmdSearchBing"), &QAction::triggered, this,
            [this] { searchKeyword(FSearchKeyword, QStringLiteral("https://www.bing.com/search?q=")); });
    // Save Report starts out disabled.
    Command("CmdSaveReport")->setEnabled(false);
}

void TFm_Main::buildMenusAndToolBar()
{
    FActionsMenu = menuBar()->addMenu(QString());
    FActionsMenu->setObjectName(QStringLiteral("SM_Actions"));
    // An empty name stands for a separator.
    for (const char *name : {"CmdFileNew", "CmdOpenProject", "CmdFileSave", "CmdFileSaveAs", "", "CmdAnalyse",
                             "CmdSaveReport", "CmdProjectSettings", "", "CmdOptions", "", "CmdExit"}) {
        if (*name)
            FActionsMenu->addAction(Command(name));
        else
            FActionsMenu->addSeparator();
    }
    // Help on the right of the menu bar; "Follow Us" lives in it only.
    auto *right = new QMenuBar(menuBar());
    right->setObjectName(QStringLiteral("RightMenu"));
    FHelpMenu = right->addMenu(QString());
    FHelpMenu->setObjectName(QStringLiteral("SM_Help"));
    for (const char *name : {"CmdGuide", "CmdHelp", "CmdSupport", "", "CmdTwitter", "CmdAbout"}) {
        if (*name)
            FHelpMenu->addAction(Command(name));
        else
            FHelpMenu->addSeparator();
    }
    menuBar()->setCornerWidget(right, Qt::TopRightCorner);

    auto *toolBar = addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("CommandBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->addAction(Command("CmdShowPanel"));
    toolBar->addSeparator();
    toolBar->addAction(Command("CmdFileNew"));
    toolBar->addAction(Command("CmdOpenProject"));
    auto *saveButton = new QToolButton(toolBar);
    saveButton->setDefaultAction(Command("CmdFileSave"));
    saveButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The button's main part saves; its arrow opens a menu with Save As.
    saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *saveMenu = new QMenu(saveButton);
    saveMenu->addAction(Command("CmdFileSaveAs"));
    saveButton->setMenu(saveMenu);
    toolBar->addWidget(saveButton);
    toolBar->addSeparator();
    toolBar->addAction(Command("CmdAnalyse"));
    toolBar->addAction(Command("CmdSaveReport"));

    // One menu is shared by every keyword's search button; it must exist before buildInputPanel
    // attaches it.
    FSearchMenu = new QMenu(this);
    FSearchMenu->setObjectName(QStringLiteral("SearchMenu"));
    FSearchMenu->addAction(Command("CmdSearchGoogle"));
    FSearchMenu->addAction(Command("CmdSearchYahoo"));
    FSearchMenu->addAction(Command("CmdSearchBing"));
}

QWidget *TFm_Main::buildInputPanel()
{
    FPanelScroll = new QScrollArea(this);
    FPanelScroll->setObjectName(QStringLiteral("InputPanel"));
    FPanelScroll->setWidgetResizable(true);
    FPanelScroll->setFrameShape(QFrame::NoFrame);
    FPanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area keeps a fixed width; fitPanel widens it to ShownPanelWidth once fonts and
    // texts are known.
    FPanelScroll->setFixedWidth(kShownPanelWidth);
    FPanel = new QWidget(FPanelScroll);
    auto *layout = new QVBoxLayout(FPanel);
    layout->setSpacing(6);
    // Every label slot starts as null before the panel is filled.
    for (auto &label : FPanelLabels)
        label = nullptr;

    auto linkLabel = [this](const char *anchor) {
        auto *label = new QLabel(FPanel);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // Strong focus lets the keyboard reach the link, which a plain label would skip.
        label->setFocusPolicy(Qt::StrongFocus);
        // The link's own address is ignored: any activation opens the guide tab and shows the SEO
        // guide at the captured anchor, a string literal that outlives the connection.
        connect(label, &QLabel::linkActivated, this, [this, anchor] {
            SelectTab(tabGuide);
            showLocalPage(ownPage(ReportText(TReportText::SeoGuidePath)), QLatin1String(anchor));
        });
        return label;
    };

    FPanelLabels[plMyWebPage] = heading(FPanel);
    layout->addWidget(FPanelLabels[plMyWebPage]);
    FPanelLabels[plAddress] = new QLabel(FPanel);
    layout->addWidget(FPanelLabels[plAddress]);
    FPageAddress = addressBox(FPanel, "edWebPage");
    // The buddy makes the label's mnemonic move focus to the address box.
    FPanelLabels[plAddress]->setBuddy(FPageAddress);
    layout->addWidget(FPageAddress);
    FPanelLabels[plWhatAddress] = linkLabel("Select_the_web_page");
    layout->addWidget(FPanelLabels[plWhatAddress]);
    auto *pageButtons = new QHBoxLayout;
    FUseFilePath = new QPushButton(actionIcon("file-path"), QString(), FPanel);
    FUseFilePath->setObjectName(QStringLiteral("btnUseFilePath"));
    FOpenInBrowser = new QPushButton(actionIcon("open-in-browser"), QString(), FPanel);
    FOpenInBrowser->setObjectName(QStringLiteral("btnOpenInBrowser"));
    pageButtons->addWidget(FUseFilePath);
    pageButtons->addWidget(FOpenInBrowser);
    pageButtons->addStretch();
    layout->addLayout(pageButtons);
    connect(FUseFilePath, &QPushButton::clicked, this, [this] { useFilePath(FPageAddress); });
    connect(FOpenInBrowser, &QPushButton::clicked, this, &TFm_Main::openPageInBrowser);

    layout->addSpacing(10);
    FPanelLabels[plKeywords] = heading(FPanel);
    layout->addWidget(FPanelLabels[plKeywords]);
    FPanelLabels[plEnterKeywords] = new QLabel(FPanel);
    FPanelLabels[plEnterKeywords]->setWordWrap(true);
    layout->addWidget(FPanelLabels[plEnterKeywords]);
    auto *keywordGrid = new QGridLayout;
    // Each row places the label, edit, search button and colour swatch in columns 0 to 3; column 1
    // stretches, so the edit takes the spare width.
    keywordGrid->setColumnStretch(1, 1);
    for (int i = 0; i < kProjectKeywords; ++i) {
        auto *label = new QLabel(FPanel);
        // plKeyword1 + i reaches the four consecutive keyword slots, which holds while
        // kProjectKeywords is at most four.
        FPanelLabels[size_t(plKeyword1 + i)] = label;
        FKeywords[size_t(i)] = new QLineEdit(FPanel);
        FKeywords[size_t(i)]->setObjectName(QStringLiteral("edKeyword%1").arg(i + 1));
        label->setBuddy(FKeywords[size_t(i)]);
        auto *search = new QToolButton(FPanel);
        search->setObjectName(QStringLiteral("btnSearch%1").arg(i + 1));
        search->setIcon(actionIcon("search"));
        // The icon alone where there is one; the caption stays its name and tip.
        search->setToolButtonStyle(search->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // InstantPopup: any click opens the menu, since the button has no action of its own.
        search->setPopupMode(QToolButton::InstantPopup);
        search->setMenu(FSearchMenu);
        // This connection is made once per row, each time to the same shared menu, and every copy
        // does the same work. The button held down while the menu opens is the one that opened it,
        // so its row becomes FSearchKeyword.
        connect(FSearchMenu, &QMenu::aboutToShow, this, [this] {
            for (int k = 0; k < kProjectKeywords; ++k)
                if (FSearchButtons[size_t(k)]->isDown())
                    FSearchKeyword = k;
        });
        FSearchButtons[size_t(i)] = search;
        auto *swatch = new QToolButton(FPanel);
        swatch->setObjectName(QStringLiteral("btnColor%1").arg(i + 1));
        swatch->setFixedSize(24, 24);
        // i is captured by value, so each swatch edits its own keyword's colour.
        connect(swatch, &QToolButton::clicked, this, [this, i] { chooseColor(i); });
        FSwatches[size_t(i)] = swatch;
        keywordGrid->addWidget(label, i, 0);
        keywordGrid->addWidget(FKeywords[size_t(i)], i, 1);
        keywordGrid->addWidget(search, i, 2);
        keywordGrid->addWidget(swatch, i, 3);
        // This runs after FSwatches[i] is set, because SetKeywordColor styles that button.
        SetKeywordColor(i, DEFAULT_KEYWORD_COLORS[size_t(i)]);
    }
    layout->addLayout(keywordGrid);
    FPanelLabels[plChooseKeywords] = linkLabel("Choose_keywords");
    layout->addWidget(FPanelLabels[plChooseKeywords]);

    layout->addSpacing(10);
    FPanelLabels[plCompetitors] = heading(FPanel);
    layout->addWidget(FPanelLabels[plCompetitors]);
    FPanelLabels[plOneOrTwo] = new QLabel(FPanel);
    FPanelLabels[plOneOrTwo]->setWordWrap(true);
    layout->addWidget(FPanelLabels[plOneOrTwo]);
    for (int i = 0; i < kProjectCompetitors; ++i) {
        auto *label = new QLabel(FPanel);
        label->setObjectName(QStringLiteral("lblCompetitor%1").arg(i + 1));
        FCompetitors[size_t(i)] = addressBox(FPanel, i == 0 ? "edCompetitor1" : "edCompetitor2");
        label->setBuddy(FCompetitors[size_t(i)]);
        layout->addWidget(label);
        layout->addWidget(FCompetitors[size_t(i)]);
        // A local competitor page is chosen the way the user's own page is.
        auto *filePath = new QPushButton(actionIcon("file-path"), QString(), FPanel);
        filePath->setObjectName(QStringLiteral("btnUseFilePathCompetitor%1").arg(i + 1));
        FCompetitorFilePaths[size_t(i)] = filePath;
        auto *row = new QHBoxLayout;
        row->addWidget(filePath);
        row->addStretch();
        layout->addLayout(row);
        // The captured i picks which competitor box the button fills.
        connect(filePath, &QPushButton::clicked, this, [this, i] { useFilePath(FCompetitors[size_t(i)]); });
    }
    auto *who = linkLabel("competitors");
    who->setObjectName(QStringLiteral("lblWhoAreCompetitors"));
    layout->addWidget(who);

    layout->addSpacing(14);
    FAnalyzeButton = new QPushButton(actionIcon("analyze"), QString(), FPanel);
    FAnalyzeButton->setObjectName(QStringLiteral("Bnt_Analyse"));
    FAnalyzeButton->setMinimumHeight(36);
    QFont bold = FAnalyzeButton->font();
    bold.setBold(true);
    FAnalyzeButton->setFont(bold);
    connect(FAnalyzeButton, &QPushButton::clicked, this, &TFm_Main::CmdAnalyseExecute);
    layout->addWidget(FAnalyzeButton);
    // The stretch keeps the controls at the top when the panel is taller than they need.
    layout->addStretch();
    FPanelScroll->setWidget(FPanel);
    return FPanelScroll;
}

QWidget *TFm_Main::buildReportSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTabs = new QTabBar(side);
    FTabs->setObjectName(QStringLiteral("tcTabs"));
    FTabs->setDocumentMode(true);
    FTabs->setExpanding(false);
    // Every tab stays in view: where the bar is too narrow the captions are
    // shortened rather than tabs pushed behind scroll arrows.
    FTabs->setUsesScrollButtons(false);
    FTabs->setElideMode(Qt::ElideRight);
    // Four tabs, in the order retranslate names them: Welcome, Guide, Report, Monitoring.
    for (int i = 0; i < 4; ++i)
        FTabs->addTab(QString());
    layout->addWidget(FTabs);

    // The view bar scrolls sideways where the window is too narrow for it
    // (a small screen at a high scale) rather than cutting its captions.
    FViewBar = new QScrollArea(side);
    FViewBar->setObjectName(QStringLiteral("ViewBar"));
    auto *viewScroll = static_cast<QScrollArea *>(FViewBar);
    viewScroll->setFrameShape(QFrame::NoFrame);
    viewScroll->setWidgetResizable(true);
    viewScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *viewButtons = new QWidget(viewScroll);
    auto *bar = new QHBoxLayout(viewButtons);
    bar->setContentsMargins(6, 4, 6, 4);
    FViews = new QButtonGroup(this);
    // Exclusive: checking one view unchecks the others.
    FViews->setExclusive(true);
    for (int v = 0; v < ViewCount; ++v) {
        // A radio group: exactly one view is shown.
        auto *button = new QRadioButton(viewButtons);
        button->setObjectName(QLatin1String(kViews[v].Name));
        FViews->addButton(button, v);
        bar->addWidget(button);
    }
    // Full report is the view checked first.
    FViews->button(vFullReport)->setChecked(true);
    FMonitoring = new QCheckBox(viewButtons);
    FMonitoring->setObjectName(QStringLiteral("cbMonitoring"));
    bar->addWidget(FMonitoring);
    bar->addStretch();
    viewScroll->setWidget(viewButtons);
    // As high as its buttons, and room for the scroll bar when it shows.
    viewScroll->setFixedHeight(viewButtons->sizeHint().height()
                               + viewScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout->addWidget(FViewBar);

    FProfile = new QWebEngineProfile(this); // off the record: nothing of the pane is kept
    // The handler is on the profile before any page uses it, so a "pagewright:" request from the
    // first page already gets the empty answer.
    TMainBrowserPage::Install_Command_Scheme_Handler(FProfile);
    FBrowserPage = new TMainBrowserPage(FProfile, this);
    FBrowserPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // Local pages may run scripts but cannot fetch from the web.
    FBrowserPage->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    FBrowser = new QWebEngineView(side);
    FBrowser->setObjectName(QStringLiteral("Browser"));
    FBrowser->setPage(FBrowserPage);
    layout->addWidget(FBrowser, 1);

    connect(FTabs, &QTabBar::currentChanged, this, &TFm_Main::tabChanged);
    // Check boxes and radio buttons act on their state change: a screen
    // reader toggles them without the click a mouse or key makes.
    connect(FViews, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Toggling also fires for the button that goes off; only the one turned on redraws, and
        // not while UpdatingControls is set by code that changes the controls itself.
        if (checked && !UpdatingControls)
            tabChanged(FTabs->currentIndex());
    });
    connect(FMonitoring, &QCheckBox::toggled, this, &TFm_Main::monitoringClicked);
    connect(FBrowserPage, &QWebEnginePage::loadFinished, this, &TFm_Main::browserLoaded);
    connect(FBrowserPage, &TMainBrowserPage::Command, this, &TFm_Main::RunPageCommand);
    // Web links and new windows reach the user's browser through the replaceable handler, so tests
    // can record them.
    connect(FBrowserPage, &TMainBrowserPage::OpenExternally, this, [](const QUrl &url) { Open_External_Address(url.toString()); });
    return side;
}

void TFm_Main::retranslate()
{
    for (const TCommandEntry &entry : kCommands) {
        QAction *action = Command(entry.Name);
        action->setText(MainText(entry.Caption));
        // The tool tip shows the caption without its mnemonic marker.
        action->setToolTip(Without_Mnemonic(MainText(entry.Caption)));
    }
    FActionsMenu->setTitle(MainText(TMainText::strMenuActions));
    FHelpMenu->setTitle(MainText(TMainText::strMenuHelp));
    FPanelLabels[plMyWebPage]->setText(MainText(TMainText::strMyWebPage));
    FPanelLabels[plAddress]->setText(MainText(TMainText::strMyWebPageAddress));
    // Wraps the escaped caption in a dummy link; the label's linkActivated handler uses its
    // captured anchor, not this href.
    auto link = [](TMainText id) { return QStringLiteral("<a href=\"#\">%1</a>").arg(MainText(id).toHtmlEscaped()); };
    FPanelLabels[plWhatAddress]->setText(link(TMainText::strWhatPageAddress));
    // The label's text is markup, so the plain caption becomes its accessible name.
    FPanelLabels[plWhatAddress]->setAccessibleName(MainText(TMainText::strWhatPageAddress));
    FPanelLabels[plKeywords]->setText(MainText(TMainText::strKeywords));
    FPanelLabels[plEnterKeywords]->setText(MainText(TMainText::strEnterUpTo4Keywords));
    FPanelLabels[plChooseKeywords]->setText(link(TMainText::strHowChooseKeywords));
    FPanelLabels[plChooseKeywords]->setAccessibleName(MainText(TMainText::strHowChooseKeywords));
    FPanelLabels[plCompetitors]->setText(MainText(TMainText::strCompetitors));
    FPanelLabels[plOneOrTwo]->setText(MainText(TMainText::strOneOrTwoCompetitors));
    auto *who = findChild<QLabel *>(QStringLiteral("lblWhoAreCompetitors"));
    who->setText(link(TMainText::strWhoAreCompetitors));
    who->setAccessibleName(MainText(TMainText::strWhoAreCompetitors));

    // The accessible name is the caption without its mnemonic and without its last character, as
    // for the keyword and competitor boxes below.
    FPageAddress->setAccessibleName(Without_Mnemonic(MainText(TMainText::strMyWebPageAddress)).chopped(1));
    nameInnerParts(FPageAddress);
    for (int i = 0; i < kProjectKeywords; ++i) {
        const QString label = MainText(TMainText::strKeywordN).arg(i + 1);
        FPanelLabels[size_t(plKeyword1 + i)]->setText(label);
        FKeywords[size_t(i)]->setAccessibleName(label.chopped(1));
        FSearchButtons[size_t(i)]->setText(MainText(TMainText::strShowSearchResults));
        FSearchButtons[size_t(i)]->setToolTip(MainText(TMainText::strShowSearchResults));
        // The number tells the four search buttons apart, since they share one caption.
        FSearchButtons[size_t(i)]->setAccessibleName(MainText(TMainText::strShowSearchResults) + u' ' + QString::number(i + 1));
        FSwatches[size_t(i)]->setToolTip(MainText(TMainText::strKeywordColor).arg(i + 1));
        FSwatches[size_t(i)]->setAccessibleName(MainText(TMainText::strKeywordColor).arg(i + 1));
    }
    for (int i = 0; i < kProjectCompetitors; ++i) {
        const QString label = MainText(TMainText::strCompetitorWebsiteN).arg(i + 1);
        findChild<QLabel *>(QStringLiteral("lblCompetitor%1").arg(i + 1))->setText(label);
        FCompetitors[size_t(i)]->setAccessibleName(label.chopped(1));
        nameInnerParts(FCompetitors[size_t(i)]);
    }
    // The tool bar's button for the commands that do not fit.
    for (QToolButton *button : findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        button->setAccessibleName(MainText(TMainText::strMoreCommands));
    FUseFilePath->setText(MainText(TMainText::strUseFilePath));
    FUseFilePath->setAccessibleName(FUseFilePath->text());
    for (int i = 0; i < kProjectCompetitors; ++i) {
        QPushButton *button = FCompetitorFilePaths[size_t(i)];
        button->setText(MainText(TMainText::strUseFilePath));
        // Two more buttons of the same caption: the name says whose box it fills.
        button->setAccessibleName(MainText(TMainText::strUseFilePath) + QStringLiteral(" (")
                                  + MainText(TMainText::strCompetitorWebsiteN).arg(i + 1).chopped(1) + u')');
    }
    FOpenInBrowser->setText(MainText(TMainText::strOpenPageInBrowser));
    FOpenInBrowser->setAccessibleName(FOpenInBrowser->text());
    FAnalyzeButton->setText(MainText(TMainText::strCmdAnalyse));
    FAnalyzeButton->setAccessibleName(FAnalyzeButton->text());

    const TMainText tabs[] = {TMainText::strTabWelcome, TMainText::strTabGuide, TMainText::strTabReport,
                              TMainText::strTabMonitoring};
    // Names the same four tabs buildReportSide added, in the same order.
    for (int i = 0; i < 4; ++i)
        FTabs->setTabText(i, MainText(tabs[i]));
    FTabs->setAccessibleName(QStringLiteral("Tabs"));
    for (int v = 0; v < ViewCount; ++v) {
        QAbstractButton *button = FViews->button(v);
        button->setText(MainText(kViews[v].Caption));
        button->setAccessibleName(Without_Mnemonic(MainText(kViews[v].Caption)));
    }
    FMonitoring->setText(MainText(TMainText::strMonitorPosition));
    FMonitoring->setAccessibleName(FMonitoring->text());
    FBrowser->setAccessibleName(MainText(TMainText::strTabReport));
    // Changed texts change widths, so the caption and the panel width are brought up to date last.
    updateCaption();
    fitPanel();
}

void TFm_Main::fitPanel()
{
    // A hidden panel keeps its narrow width; only a shown one is widened for new fonts or texts.
    if (PanelShown())
        FPanelScroll->setFixedWidth(ShownPanelWidth());
}

void TFm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Fonts and style are settled once the window is shown.
    fitPanel();
}

void TFm_Main::changeEvent(QEvent *event)
{
    // Font and style changes change the size hint, so the panel is fitted again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitPanel();
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // Some window managers (openbox) drop the maximized state a window asks
    // for before it is first shown; asked again once it is shown, they keep it.
    if (event->type() == QEvent::WindowStateChange && FMaximizeWhenShown.isActive()) {
        FMaximizeWhenShown.stop();
        // Only the window manager's answer; a change made before showing is meant.
        if (isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
    }
    // The base class sees every event, after the handling above.
    QMainWindow::changeEvent(event);
}

void TFm_Main::SetKeywordColor(int index, TSwatchColor color)
{
    // The stored colour is kept apart from the swatch's look.
    FColors[size_t(index)] = color;
    // The style sheet paints the swatch in the colour's name, with a border taken from the
    // palette's mid colour.
    FSwatches[size_t(index)]->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid palette(mid); border-radius: 3px; }")
            .arg(Swatch_Color_Name(color)));
}

void TFm_Main::wireInputs()
{
    // Enter in an address box goes on to the first keyword; in a keyword box it analyses.
    for (QComboBox *box : {FPageAddress, FCompetitors[0], FCompetitors[1]}) {
        // The address boxes are editable, so lineEdit() exists to connect to.
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { FKeywords[0]->setFocus(); });
        connect(box, &QComboBox::editTextChanged, this, &TFm_Main::markModified);
    }
    for (QLineEdit *edit : FKeywords) {
        // Enter in any keyword box starts an analysis, like the Analyse button.
        connect(edit, &QLineEdit::returnPressed, this, &TFm_Main::CmdAnalyseExecute);
        connect(edit, &QLineEdit::textChanged, this, &TFm_Main::markModified);
    }
}

void TFm_Main::markModified()
{
    // Changes made while a project's inputs are being filled in do not count as edits.
    if (FLoadingInputs)
        return;
    const bool was = Document.Project_Modified;
    Document.Project_Modified = true;
    // The caption is redrawn only on the change from unmodified to modified, not on every
    // keystroke.
    if (!was)
        updateCaption();
}

void TFm_Main::updateCaption()
{
    // Unsaved changes show as a leading "*", as in the desktop's editors.
    const QString caption = Document.Caption(MainText(TMainText::strAppTitle));
    // A caption C shows as "*C" while the project has unsaved changes.
    setWindowTitle(Document.Project_Modified ? u'*' + caption : caption);
}

QString TFm_Main::ownPage(const QString &namedPath)
{
    QString relative = namedPath;
    // Leading slashes are stripped so the path joins the application path as a relative one:
    // "/guide/page.html" and "guide/page.html" both give the application path followed by
    // "guide/page.html".
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return Get_Application_Path() + relative;
}
