// The main window driven in-process (offscreen): input to analysis to the
// report shown, cancel, export, save and reopen, asking to save, the
// monitoring switch with a stand-in tray program, and commands from the
// program's own pages versus foreign ones. Pictures of the window are saved
// for a person to look at.
#include "programs/pagewright/main_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

#include <deque>

#include <signal.h>

#include "base/files/app_paths.h"
#include "programs/pagewright/termination_watch.h"
#include "programs/pagewright/external_address.h"
#include "programs/pagewright/tray_monitor_start.h"
#include "programs/pagewright/main_browser_page.h"
#include "programs/pagewright/progress_window.h"
#include "base/files/working_directory.h"
#include "base/settings/monitored_projects.h"
#include "base/settings/stored_settings.h"
#include "platform/tray_channel/tray_channel.h"
#include "tests/support/settings_sandbox.h"

namespace {

// Answers in place of the user and records what was asked.
class TScriptedDialogs : public IWindowDialogs {
public:
    // Tests fill these queues before the call that will ask; each question takes one entry from
    // the front, so the answers are used in the order the window asks.
    std::deque<TAnswer> Answers;   // for AskYesNoCancel; Cancel when none is left
    std::deque<QString> FileNames; // for the file dialogs; "" when none is left
    QStringList Asked;             // every text shown, in order
    QStringList Proposed;          // the start path of every save dialog

    // A message is recorded but takes no answer, so messages shown between questions do not shift
    // the queued answers.
    void Inform(QWidget *, const QString &, const QString &text, QMessageBox::Icon) override { Asked << text; }
    // Any answer other than Yes counts as no, including the Cancel given when the queue is empty.
    bool AskYesNo(QWidget *, const QString &, const QString &text, QMessageBox::Icon) override
    {
        Asked << text;
        return next() == Yes;
    }
    TAnswer AskYesNoCancel(QWidget *, const QString &, const QString &text, QMessageBox::Icon) override
    {
        Asked << text;
        return next();
    }
    // Open dialogs are not recorded in Proposed, so Proposed.back() is always the start path of
    // the latest save dialog.
    QString OpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return nextFile(); }
    QString SaveFileName(QWidget *, const QString &, const QString &start, const QString &, const QString &) override
    {
        Proposed << start;
        return nextFile();
    }
    // Every colour dialog is accepted with the same fixed colour.
    bool ChooseColor(QWidget *, QColor &color, QList<QColor> &) override
    {
        color = QColor(0x11, 0x22, 0x33);
        return true;
    }
    // The options, project settings and about dialogs report nothing changed and leave the
    // selections as they were.
    bool ShowOptions(QWidget *) override { return false; }
    bool ShowProjectSettings(QWidget *, TEngineSelections &) override { return false; }
    void ShowAbout(QWidget *) override {}

private:
    // A question the test did not plan for is answered Cancel, so an unexpected prompt cannot
    // accept anything.
    TAnswer next()
    {
        if (Answers.empty())
            return Cancel;
        const TAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Returns an empty name when no file is queued, the same as the user choosing none.
    QString nextFile()
    {
        if (FileNames.empty())
            return {};
        const QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

// Polls the condition and turns the event loop for 20 ms between checks, so signals, timers, child
// processes and the web view make progress while waiting. The condition is checked before the
// clock, so one that already holds returns true at once. Returns false only once more than
// timeoutMs have passed with the condition still false.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Appends the name unchanged to the examples folder under the compile-time PW_SOURCE_DIR;
// examplePage("index.html") gives PW_SOURCE_DIR followed by "/examples/site/index.html".
QString examplePage(const char *name)
{
    return QStringLiteral(PW_SOURCE_DIR "/examples/site/") + QLatin1String(name);
}

// Each test gets a newly built window on sandboxed settings, with dialogs scripted and external
// addresses captured instead of opened.
class MainWindow : public SettingsSandbox {
protected:
    void SetUp() override
    {
        // The base setup runs before any setting is stored here.
        SettingsSandbox::SetUp();
        // Nothing may leave this machine: every service points at a closed local port.
        for (const char *name : {"validator", "google-host", "bing-host"}) {
            const TStoredSetting *setting = FindStoredSetting(QLatin1String(name));
            StoreSetting(*setting, QString::fromLatin1(name) == u"validator" ? u"http://127.0.0.1:1/check"_qs
                                                                              : u"127.0.0.1:1"_qs);
        }
        StoreSetting(*FindStoredSetting(u"search-pause"_qs), u"0"_qs);
        // Every address the window would hand to the desktop is appended to opened instead, and
        // the tests check it there.
        Set_External_Address_Handler([this](const QString &address) { opened << address; });
        // The window asks all its questions through dialogs, which is declared before window and
        // so outlives it.
        window = std::make_unique<TFm_Main>(dialogs);
        // Yahoo is selected directly on the window rather than through a stored setting, and it
        // gets the same closed port.
        window->SelectedEngines[seYahoo] = {u"127.0.0.1:1"_qs};
        window->setWindowState(Qt::WindowNoState); // a first start asks for maximized
        // A fixed size, so that the saved pictures are comparable from run to run.
        window->resize(1280, 772);
        window->show();
    }
    void TearDown() override
    {
        // Cleared so that tearing the window down has no unsaved changes to ask about.
        window->Document.Project_Modified = false;
        // The window goes before the handler is reset, so an address it opens while ending still
        // reaches the lambda that captures this fixture.
        window.reset();
        Set_External_Address_Handler({});
        Reset_Working_Directory();
        SettingsSandbox::TearDown();
    }
    // Empty whenever the pane shows something other than a local file, because QUrl::toLocalFile
    // gives an empty string for other schemes. The tests therefore compare only the end of the
    // path.
    QString shownFile() const { return window->Browser()->url().toLocalFile(); }
    // Pictures go to PW_REPORT_PNG_DIR, or to the temporary folder when it is unset. The 300 ms
    // wait lets pending painting finish before the grab; with no widget given, the whole window is
    // grabbed.
    void savePicture(const char *name, QWidget *widget = nullptr)
    {
        const QString folder = qEnvironmentVariable("PW_REPORT_PNG_DIR", QDir::tempPath());
        QDir().mkpath(folder);
        QTest::qWait(300);
        (widget ? widget : window.get())->grab().save(folder + u'/' + QLatin1String(name));
    }
    // Connects before starting the run, so an outcome reported during CmdAnalyseExecute itself is
    // not missed. On a timeout the expectation fails and a default outcome is returned. The
    // connection is removed before returning because its lambda refers to this call's locals.
    TAnalysisOutcome analyse()
    {
        TAnalysisOutcome outcome;
        bool ended = false;
        auto connection = QObject::connect(window.get(), &TFm_Main::AnalysisFinished, [&](const TAnalysisOutcome &o) {
            outcome = o;
            ended = true;
        });
        window->CmdAnalyseExecute();
        EXPECT_TRUE(waitFor([&] { return ended; }, 120000));
        QObject::disconnect(connection);
        return outcome;
    }

    TScriptedDialogs dialogs;
    QStringList opened;
    std::unique_ptr<TFm_Main> window;
};

} // namespace

TEST_F(MainWindow, EveryControlHasAnAccessibleNameAndTheWelcomePageShows)
{
    EXPECT_EQ(window->windowTitle(), u"Pagewright"_qs);
    EXPECT_EQ(window->CurrentTab(), TFm_Main::tabWelcome);
    ASSERT_TRUE(waitFor([&] { return shownFile().endsWith(u"guide/Welcome.html"_qs); }, 20000));
    // Only controls a keyboard user can reach are checked: hidden widgets and those without focus
    // are skipped.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window.get()) || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // A button may be named by its text; every other control needs its name set.
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        const bool named = !widget->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        const bool control = button || qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget);
        // A widget inside a combo box, such as the line edit of an editable one, is left out; only
        // the combo box itself is checked.
        if (control && !qobject_cast<QComboBox *>(widget->parentWidget())) {
            EXPECT_TRUE(named) << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
    // The main commands must have text of their own, since menus and screen readers show it.
    for (const char *name : {"CmdFileNew", "CmdOpenProject", "CmdFileSave", "CmdAnalyse", "CmdSaveReport"})
        EXPECT_FALSE(window->Command(name)->text().isEmpty()) << name;
    // The New shortcut is the platform's standard key, not a fixed one.
    EXPECT_EQ(window->Command("CmdFileNew")->shortcut(), QKeySequence(QKeySequence::New));
    savePicture("main-window-welcome.png");
}

TEST_F(MainWindow, KeysAndMenusAsTheDesktopExpects)
{
    EXPECT_EQ(window->Command("CmdExit")->shortcut(), QKeySequence(u"Ctrl+Q"_qs));
    // F1 opens the guide that ships with the program, not a web page.
    EXPECT_EQ(window->Command("CmdGuide")->shortcut(), QKeySequence(Qt::Key_F1));
    // Help has no shortcut, so F1 is bound only to the guide.
    EXPECT_TRUE(window->Command("CmdHelp")->shortcut().isEmpty());
    window->Command("CmdGuide")->trigger();
    EXPECT_EQ(window->CurrentTab(), TFm_Main::tabGuide);
    // The guide opened in the pane: no address went to the desktop.
    EXPECT_TRUE(opened.isEmpty());

    // "Follow Us" is offered once, in the Help menu.
    int followUs = 0;
    // actions().count counts how often the action appears in each menu or menu bar, so adding it
    // to two menus, or twice to one, would give more than 1.
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget))
            followUs += int(widget->actions().count(window->Command("CmdTwitter")));
    EXPECT_EQ(followUs, 1);

    // A competitor's page can be a local file, chosen as the own page is.
    const QString file = examplePage("competitor1.html");
    // The queued name answers the open dialog behind the button; the chosen file is put in the
    // first competitor box as a file URL.
    dialogs.FileNames = {file};
    window->findChild<QPushButton *>(u"btnUseFilePathCompetitor1"_qs)->click();
    EXPECT_EQ(window->CompetitorBox(0)->currentText(), QUrl::fromLocalFile(file).toString());
    // Filling a competitor leaves the own page's address box untouched.
    EXPECT_TRUE(window->PageAddressBox()->currentText().isEmpty());
}

TEST_F(MainWindow, AnalysesTheExampleShowsTheReportAndExportsIt)
{
    window->PageAddressBox()->setEditText(examplePage("index.html"));
    window->CompetitorBox(0)->setEditText(examplePage("competitor1.html"));
    window->KeywordBox(0)->setText(u"Coffee Roasting"_qs);
    window->KeywordBox(1)->setText(u"green beans"_qs);
    // The event loop keeps turning while the run goes on.
    QElapsedTimer clock;
    // A 10 ms timer records the longest time between its ticks while the run goes on. If the loop
    // were blocked, say from 20 ms until 1250 ms, that gap of 1230 ms would fail the 1000 ms limit
    // below.
    qint64 last = 0, largestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        largestGap = std::max(largestGap, now - last);
        last = now;
    });
    clock.start();
    ticker.start(10);
    const TAnalysisOutcome outcome = analyse();
    ticker.stop();
    ASSERT_EQ(int(outcome.Kind), int(TAnalysisOutcome::Finished));
    std::cout << "largest gap between 10 ms ticks during the analysis: " << largestGap << " ms\n";
    EXPECT_LT(largestGap, 1000);
    // The keyword is stored lower-cased after the run: "Coffee Roasting" becomes "coffee
    // roasting".
    EXPECT_EQ(window->KeywordBox(0)->text(), u"coffee roasting"_qs);
    EXPECT_EQ(window->CurrentTab(), TFm_Main::tabReport);
    EXPECT_EQ(window->CurrentView(), TFm_Main::vFullReport);
    // No popularity service is set: its step was not shown, and said to be off.
    EXPECT_FALSE(window->ProgressWindow()->StageShown(TFm_Progress::stRank));
    // Validation stays on, since a validator address is set, even though it points at a closed
    // port.
    EXPECT_TRUE(window->ProgressWindow()->StageShown(TFm_Progress::stValidation));
    EXPECT_EQ(window->ProgressWindow()->SwitchedOffText(), u"Switched off: popularity"_qs);
    EXPECT_TRUE(window->Document.HasCreatedReport);
    EXPECT_TRUE(window->Command("CmdSaveReport")->isEnabled());
    // The report is shown once the browser has loaded it, which can be later than the outcome.
    ASSERT_TRUE(waitFor([&] { return shownFile().endsWith(u"/Full Report.html"_qs); }, 20000)) << shownFile().toStdString();
    // The analysed address is put first in the address box's history.
    EXPECT_EQ(window->PageAddressBox()->itemText(0), examplePage("index.html"));
    savePicture("main-window-report.png");

    window->SelectView(TFm_Main::vSuggestions);
    EXPECT_TRUE(waitFor([&] { return shownFile().endsWith(u"/Suggestion for improvement.html"_qs); }, 20000));

    // Into a folder that does not exist: the user is told why.
    const QString nowhere = QDir::current().filePath(u"no such folder/Site Report.html"_qs);
    dialogs.FileNames = {nowhere};
    window->CmdSaveReportExecute();
    // The proposed name is the page's file name without its extension plus " Report.html", in the
    // Documents folder: "index.html" gives "index Report.html".
    EXPECT_EQ(dialogs.Proposed.back(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(u"index Report.html"_qs));
    EXPECT_TRUE(dialogs.Asked.back().startsWith(u"The report could not be exported: The folder "_qs))
        << dialogs.Asked.back().toStdString();

    // Exported: offered to open the folder.
    const QString exported = QDir::current().filePath(u"Site Report.html"_qs);
    dialogs.FileNames = {exported};
    // Yes answers the offer to open the folder, which then reaches opened as the folder's file
    // URL.
    dialogs.Answers = {IWindowDialogs::Yes};
    window->CmdSaveReportExecute();
    EXPECT_TRUE(QFile::exists(exported));
    // The export writes a companion folder beside the page, named after it with "_Files".
    EXPECT_TRUE(QFileInfo(QDir::current().filePath(u"Site Report_Files"_qs)).isDir());
    EXPECT_EQ(dialogs.Asked.back(), u"The report was exported to \""_qs + exported + u"\".\n\nOpen the folder?"_qs);
    EXPECT_EQ(opened.back(), QUrl::fromLocalFile(QDir::currentPath()).toString());
}

TEST_F(MainWindow, CancelEndsTheRunWithoutAReport)
{
    window->PageAddressBox()->setEditText(examplePage("index.html"));
    window->KeywordBox(0)->setText(u"coffee"_qs);
    bool ended = false;
    TAnalysisOutcome outcome;
    QObject::connect(window.get(), &TFm_Main::AnalysisFinished, [&](const TAnalysisOutcome &o) {
        outcome = o;
        ended = true;
    });
    window->CmdAnalyseExecute();
    // The progress window is already visible when CmdAnalyseExecute returns, before the run has
    // done any work.
    ASSERT_TRUE(window->ProgressWindow()->isVisible());
    EXPECT_EQ(window->ProgressWindow()->windowTitle(), u"Analyzing"_qs);
    // With one page and no competitor, the count starts at "0 of 1".
    EXPECT_EQ(window->ProgressWindow()->StageText(TFm_Progress::stDownload), u"Downloading pages (0 of 1)"_qs);
    savePicture("progress-window.png", window->ProgressWindow());
    // Emitting the signal does what the progress window's cancel control would do.
    emit window->ProgressWindow()->CancelRequested();
    ASSERT_TRUE(waitFor([&] { return ended; }, 30000));
    EXPECT_EQ(int(outcome.Kind), int(TAnalysisOutcome::Cancelled));
    EXPECT_FALSE(window->ProgressWindow()->isVisible());
    // A cancelled run leaves no report, and Analyse is enabled again for the next run.
    EXPECT_FALSE(window->Document.HasCreatedReport);
    EXPECT_TRUE(window->Command("CmdAnalyse")->isEnabled());
}

// Stand-in analysis programs that take a request (as the warm child does, one
// line), start a run (a staging folder of their own, its folder event, the
// first progress) and then crash, fall silent or exit without an outcome: the
// run ends with a message, the window goes on, and what the child left is
// removed.
class MainWindowChild : public MainWindow {
protected:
    // The script reads one request line, creates a staging folder with a marker file under tmp/wd,
    // reports the folder event, writes its own pid to tmp/child.pid, reports the first progress
    // event, then runs end. Each call writes a new numbered file (1, 2, 3 and so on), points the
    // window's analysis at it and returns the staging path, so the test can check that it was
    // removed.
    QString standIn(const char *end)
    {
        // A file of its own each time: the warm child of the one before
        // ends, and none runs a script rewritten under it.
        const QString path = QDir::current().filePath(u"tmp/stand-in-analyze-%1"_qs.arg(++standIns));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\nread -r request\n"
                                "d=\"$PWD/tmp/wd/.pagewright-staging\"; mkdir -p \"$d\"; echo x > \"$d/.pagewright\"\n"
                                "printf '{\"event\":\"folder\",\"target\":\"%s\",\"staging\":\"%s\"}\\n' \"$PWD/tmp/wd\" \"$d\"\n"
                                "echo $$ > \"$PWD/tmp/child.pid\"\n"
                                "printf '{\"event\":\"progress\",\"stage\":\"init\",\"pages\":1,\"searchEngines\":3}\\n'\n")
                     + end + '\n');
        script.close();
        // Only the owner may read, write and run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        window->Analysis().SetProgram(path);
        // A 1500 ms silence limit; the expected message for this limit reads "1 seconds".
        window->Analysis().SetSilenceLimitMs(1500);
        window->PageAddressBox()->setEditText(examplePage("index.html"));
        window->KeywordBox(0)->setText(u"coffee"_qs);
        return QDir::current().filePath(u"tmp/wd/.pagewright-staging"_qs);
    }
    int standIns = 0;
    // Gives 0 while the script has not yet written its pid, and also when the file holds no
    // number, since toLongLong returns 0 on failure.
    qint64 childPid() const
    {
        QFile file(QDir::current().filePath(u"tmp/child.pid"_qs));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
};

TEST_F(MainWindowChild, AChildThatCrashesHangsOrSaysNothingEndsTheRunWithAMessage)
{
    // "kill -KILL $$" kills the shell itself; "exec sleep 30" replaces it with a silent sleep
    // under the same pid, so only the silence limit ends the run; "exit 0" ends normally without
    // sending an outcome.
    struct Case { const char *end; const char *message; };
    const Case cases[] = {
        {"kill -KILL $$", "The analysis ended unexpectedly (the analysis program crashed or was killed)"},
        {"exec sleep 30", "The analysis stopped answering for 1 seconds"},
        {"exit 0", "The analysis ended unexpectedly (the analysis program exited with status 0)"},
    };
    for (const Case &c : cases) {
        const QString staging = standIn(c.end);
        // Cleared for each case, so exactly one message is expected per run.
        dialogs.Asked.clear();
        QElapsedTimer clock;
        clock.start();
        const TAnalysisOutcome outcome = analyse();
        EXPECT_EQ(int(outcome.Kind), int(TAnalysisOutcome::Failed)) << c.end;
        // Ten seconds is well under the 30 s sleep, so the silent case must be ended by the
        // silence limit.
        EXPECT_LT(clock.elapsed(), 10000) << c.end;
        ASSERT_EQ(dialogs.Asked.size(), 1) << c.end;
        EXPECT_TRUE(dialogs.Asked.front().startsWith(QLatin1String(c.message))) << dialogs.Asked.front().toStdString();
        // The staging folder the child created must be gone, although only the child knew where it
        // was until its folder event.
        EXPECT_FALSE(QFileInfo::exists(staging)) << c.end;
        EXPECT_FALSE(window->ProgressWindow()->isVisible());
        EXPECT_TRUE(window->Command("CmdAnalyse")->isEnabled());
        EXPECT_FALSE(window->Document.HasCreatedReport);
    }
}

// Closing the window during a run ends the child and removes its staging
// folder, within the three seconds a user waits.
TEST_F(MainWindowChild, ClosingDuringARunEndsTheChild)
{
    // The run has started once the script has written its pid and the window has shown the first
    // progress.
    const QString staging = standIn("exec sleep 30");
    window->CmdAnalyseExecute();
    ASSERT_TRUE(waitFor([&] { return childPid() > 0 && window->ProgressWindow()->StageText(TFm_Progress::stDownload)
                                                             == u"Downloading pages (0 of 1)"_qs; },
                        10000));
    const qint64 pid = childPid();
    bool closed = false;
    QObject::connect(window.get(), &TFm_Main::Closed, [&] { closed = true; });
    window->Document.Project_Modified = false; // nothing to ask about
    QElapsedTimer clock;
    clock.start();
    // close() runs synchronously, so Closed has already been emitted and the child already ended
    // when it returns.
    window->close();
    EXPECT_TRUE(closed);
    EXPECT_LT(clock.elapsed(), 3000);
    // Signal 0 only checks for the process: a nonzero result means no such process is left.
    EXPECT_NE(::kill(pid_t(pid), 0), 0) << "the child is gone";
    EXPECT_FALSE(QFileInfo::exists(staging));
}

// The window keeps one analysis program (and its browser) from run to run: it
// starts with the window, takes one run after the other, and a cancelled run
// leaves a fresh one behind that runs the next analysis in full.
TEST_F(MainWindow, TheWarmChildRunsOneAnalysisAfterTheOtherAndACancelLeavesTheNextWhole)
{
    window->PageAddressBox()->setEditText(examplePage("index.html"));
    window->CompetitorBox(0)->setEditText(examplePage("competitor2.html"));
    window->KeywordBox(0)->setText(u"coffee"_qs);
    // A child exists before any run is asked for, because it starts with the window.
    ASSERT_TRUE(waitFor([&] { return window->Analysis().ChildProcessId() > 0; }, 10000));
    const qint64 warm = window->Analysis().ChildProcessId();

    for (int run = 0; run < 2; ++run) {
        const TAnalysisOutcome outcome = analyse();
        ASSERT_EQ(int(outcome.Kind), int(TAnalysisOutcome::Finished)) << run;
        EXPECT_EQ(window->Analysis().ChildProcessId(), warm) << "the same child took run " << run;
        EXPECT_TRUE(QFileInfo::exists(outcome.ReportPath));
        // A finished run leaves no staging folder in its working directory.
        EXPECT_FALSE(QFileInfo::exists(QDir(outcome.WorkingDirectory).filePath(QLatin1String(STAGING_FOLDER_NAME))));
    }

    bool ended = false;
    TAnalysisOutcome cancelled;
    auto connection = QObject::connect(window.get(), &TFm_Main::AnalysisFinished, [&](const TAnalysisOutcome &o) {
        cancelled = o;
        ended = true;
    });
    window->CmdAnalyseExecute();
    // Waits until at least one page has been counted as downloaded, so the cancel comes in the
    // middle of the run. The check on ended also lets the test go on when the run finished before
    // that point.
    ASSERT_TRUE(waitFor([&] { return !window->ProgressWindow()->StageText(TFm_Progress::stDownload).contains(u"(0 of"_qs); }, 30000)
                || ended);
    emit window->ProgressWindow()->CancelRequested();
    ASSERT_TRUE(waitFor([&] { return ended; }, 10000));
    QObject::disconnect(connection);
    EXPECT_EQ(int(cancelled.Kind), int(TAnalysisOutcome::Cancelled));
    // Cancelling ends the warm child itself, not only its run.
    EXPECT_NE(::kill(pid_t(warm), 0), 0) << "the cancelled run's child has ended";

    // A different, nonzero pid shows that a new warm child was started after the cancel.
    ASSERT_TRUE(waitFor([&] { const qint64 pid = window->Analysis().ChildProcessId(); return pid > 0 && pid != warm; },
                        10000)) << "a new warm child";
    const TAnalysisOutcome after = analyse();
    ASSERT_EQ(int(after.Kind), int(TAnalysisOutcome::Finished));
    EXPECT_TRUE(waitFor([&] { return shownFile().endsWith(u"/Full Report.html"_qs); }, 20000));
}

// A warm child that dies between runs is replaced; one left idle for its
// limit ends, and the next run starts a child of its own.
TEST_F(MainWindow, AWarmChildThatDiesIsReplacedAndAnIdleOneEnds)
{
    window->PageAddressBox()->setEditText(examplePage("competitor2.html"));
    window->KeywordBox(0)->setText(u"coffee"_qs);
    ASSERT_TRUE(waitFor([&] { return window->Analysis().ChildProcessId() > 0; }, 10000));
    const qint64 first = window->Analysis().ChildProcessId();
    ::kill(pid_t(first), SIGKILL);
    ASSERT_TRUE(waitFor([&] { const qint64 pid = window->Analysis().ChildProcessId(); return pid > 0 && pid != first; },
                        10000));
    ASSERT_EQ(int(analyse().Kind), int(TAnalysisOutcome::Finished));
    // A child that dies while idle is replaced without telling the user.
    EXPECT_TRUE(dialogs.Asked.isEmpty()) << dialogs.Asked.join(u'\n').toStdString();

    const qint64 second = window->Analysis().ChildProcessId();
    window->Analysis().SetIdleLimitMs(300); // the idle child's clock runs anew with it
    // A pid of 0 means the window has no child running.
    ASSERT_TRUE(waitFor([&] { return window->Analysis().ChildProcessId() == 0; }, 10000));
    EXPECT_TRUE(waitFor([&] { return ::kill(pid_t(second), 0) != 0; }, 5000)) << "the idle child has ended";
    // Waits well past the 300 ms limit, so a replacement, had one been started, would show up
    // here.
    QTest::qWait(800);
    EXPECT_EQ(window->Analysis().ChildProcessId(), 0) << "a child ended for idling is not replaced";
    // Put back to the default before the next run, so that run's child is not ended for idling
    // partway through the test.
    window->Analysis().SetIdleLimitMs(TAnalysisProcess::kIdleLimitMs);
    ASSERT_EQ(int(analyse().Kind), int(TAnalysisOutcome::Finished));
    EXPECT_TRUE(dialogs.Asked.isEmpty()) << dialogs.Asked.join(u'\n').toStdString();
}

TEST_F(MainWindow, RefusesAnEmptyAddressWithTheMessage)
{
    window->KeywordBox(0)->setText(u"coffee"_qs);
    window->CmdAnalyseExecute();
    // Exactly one message, and no run is started.
    EXPECT_EQ(dialogs.Asked, QStringList{u"Please enter your web page address"_qs});
    EXPECT_FALSE(window->AnalysisRunning());
}

TEST_F(MainWindow, SavesReopensAndAsksBeforeLosingChanges)
{
    window->PageAddressBox()->setEditText(u"https://shop.example/"_qs);
    window->KeywordBox(0)->setText(u"shoes"_qs);
    // The colour set here must come back unchanged after saving and reopening.
    window->SetKeywordColor(0, 0x00332211);
    EXPECT_TRUE(window->Document.Project_Modified);
    const QString file = QDir::current().filePath(u"projects/shop"_qs);
    dialogs.FileNames = {file};
    // The save dialog is answered with a name without an extension; the window adds ".pgwr".
    EXPECT_EQ(window->Save_Project(false, false), TFm_Main::srSaved);
    // The name proposed comes from the page.
    EXPECT_EQ(dialogs.Proposed.back(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(u"shop.example.pgwr"_qs));
    EXPECT_EQ(window->Document.Project_File, file + u".pgwr"_qs);
    // The title is the project name without its extension; a leading "*" marks unsaved changes.
    EXPECT_EQ(window->windowTitle(), u"shop - Pagewright"_qs);
    EXPECT_FALSE(window->Document.Project_Modified);

    // A change, then New: Cancel keeps everything, No discards it.
    window->KeywordBox(1)->setText(u"boots"_qs);
    EXPECT_EQ(window->windowTitle(), u"*shop - Pagewright"_qs); // unsaved changes
    // Cancel answers the save question, and New then changes nothing.
    dialogs.Answers = {IWindowDialogs::Cancel};
    window->NewProject();
    EXPECT_EQ(dialogs.Asked.back(), u"Do you want to save the changes to the project \"shop\"?"_qs);
    EXPECT_EQ(window->KeywordBox(1)->text(), u"boots"_qs);
    // No discards the changes without saving: the keywords are cleared and the title loses the
    // project name.
    dialogs.Answers = {IWindowDialogs::No};
    window->NewProject();
    EXPECT_TRUE(window->KeywordBox(0)->text().isEmpty());
    EXPECT_EQ(window->windowTitle(), u"Pagewright"_qs);

    window->OpenProject(file + u".pgwr"_qs);
    EXPECT_EQ(window->PageAddressBox()->currentText(), u"https://shop.example/"_qs);
    EXPECT_EQ(window->KeywordBox(0)->text(), u"shoes"_qs);
    // "boots" was never saved, so the reopened project does not have it.
    EXPECT_TRUE(window->KeywordBox(1)->text().isEmpty());
    EXPECT_EQ(window->KeywordColor(0), 0x00332211u);
    EXPECT_FALSE(window->Document.Project_Modified);
    // Opening puts the file first in the recent projects.
    EXPECT_EQ(window->RecentProjects().Items.front(), file + u".pgwr"_qs);

    // Closing with changes: Cancel keeps the window open.
    window->KeywordBox(2)->setText(u"sandals"_qs);
    dialogs.Answers = {IWindowDialogs::Cancel};
    // With unsaved changes, Cancel makes close() return false and the window stays open.
    EXPECT_FALSE(window->close());
    // Yes saves the project before closing, so the file on disk now holds "sandals".
    dialogs.Answers = {IWindowDialogs::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Load_Project_File(file + u".pgwr"_qs).Keywords[2], u"sandals"_qs);
    // The window's state went to the settings.
    const TSettingsValues store = Open_Reg_Location();
    EXPECT_TRUE(store.Contains(u"Window/Width"_qs));
    EXPECT_EQ(store.Value(u"MRU/MRU1"_qs).toString(), file + u".pgwr"_qs);
}

// A damaged project file is not opened as an empty project: the window says
// why, keeps what it had, leaves the file alone and does not list it.
TEST_F(MainWindow, ADamagedProjectFileIsNotOpenedListedOrSavedOver)
{
    window->PageAddressBox()->setEditText(u"https://shop.example/"_qs);
    const QString good = QDir::current().filePath(u"projects/good.pgwr"_qs);
    // The good project is saved first, so there is a current project that the failed open must
    // keep.
    dialogs.FileNames = {good};
    ASSERT_EQ(window->Save_Project(false, false), TFm_Main::srSaved);

    QDir().mkpath(QDir::current().filePath(u"projects"_qs));
    const QString damaged = QDir::current().filePath(u"projects/damaged.pgwr"_qs);
    // A fixed 4096-byte pattern that is not a project file; being fixed, it can be compared byte
    // for byte afterwards.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise);
    }
    window->OpenProject(damaged);
    ASSERT_FALSE(dialogs.Asked.isEmpty());
    EXPECT_TRUE(dialogs.Asked.back().startsWith(u"The project \""_qs + damaged
                                                + u"\" cannot be opened: it is not a project file"_qs))
        << dialogs.Asked.back().toStdString();
    EXPECT_EQ(window->Document.Project_File, good);
    EXPECT_EQ(window->PageAddressBox()->currentText(), u"https://shop.example/"_qs);
    EXPECT_FALSE(window->RecentProjects().Items.contains(damaged));
    // Saving after the failed open writes to the good project, so the damaged file's bytes stay
    // exactly as written.
    window->Save_Project(false, false);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), noise);

    // A path that does not exist gets its own reason, ending with the same note that the file was
    // left alone.
    window->OpenProject(QDir::current().filePath(u"projects/gone.pgwr"_qs));
    EXPECT_TRUE(dialogs.Asked.back().endsWith(u"gone.pgwr\" cannot be opened: there is no such file\n\n"
                                              u"The file was left as it is and was not opened."_qs))
        << dialogs.Asked.back().toStdString();
}

// Monitoring a local file can never give a position: refused, saying why.
// Without a tray monitor running, the window offers to start one.
TEST_F(MainWindow, MonitoringIsRefusedWhereItCannotWorkAndATrayIsOffered)
{
    int starts = 0;
    // Counts the attempts to start a tray monitor and reports each one as started; the comma
    // expression makes the lambda return true.
    Set_Tray_Monitor_Starter([&] { return ++starts, true; });
    // Removes any server name left behind, so no tray monitor answers.
    QLocalServer::removeServer(Tray_Server_Name()); // no tray runs
    window->PageAddressBox()->setEditText(examplePage("index.html"));
    window->KeywordBox(0)->setText(u"coffee"_qs);
    const QString file = QDir::current().filePath(u"projects/local.pgwr"_qs);
    dialogs.FileNames = {file};
    ASSERT_EQ(window->Save_Project(false, false), TFm_Main::srSaved);
    // The switch turns itself off at once, because the page is a local file.
    window->SetMonitoringChecked(true);
    EXPECT_FALSE(window->MonitoringChecked());
    // The reason may be shown after SetMonitoringChecked returns, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !dialogs.Asked.isEmpty(); }, 5000));
    EXPECT_TRUE(dialogs.Asked.back().startsWith(u"Monitoring was not switched on: the project's page is a file"_qs))
        << dialogs.Asked.back().toStdString();
    // Reloaded from the store, so the check reads what was saved rather than a cached list.
    MonitoredProjects().Load();
    EXPECT_FALSE(MonitoredProjects().IsMonitored(file));

    window->PageAddressBox()->setEditText(u"https://shop.example/"_qs);
    // Yes accepts the offer to start a tray monitor, since none is running.
    dialogs.Answers = {IWindowDialogs::Yes};
    window->SetMonitoringChecked(true);
    EXPECT_TRUE(window->MonitoringChecked());
    ASSERT_TRUE(waitFor([&] { return starts == 1; }, 5000));
    EXPECT_TRUE(dialogs.Asked.back().contains(u"the tray monitor that checks the positions every day is not running"_qs))
        << dialogs.Asked.back().toStdString();
    window->SetMonitoringChecked(false);
    // The starter is removed before the test ends, because its lambda refers to starts.
    Set_Tray_Monitor_Starter({});
}

TEST_F(MainWindow, MonitoringSwitchNeedsASavedProjectAndTellsTheTray)
{
    // A stand-in tray program, answering from a thread of its own as the
    // real one answers from its own process.
    QStringList received;
    QMutex receivedLock;
    QThread trayThread;
    // Created without a parent so that it can be moved to the tray thread; it is deleted there by
    // deleteLater once the thread finishes.
    auto *tray = new QLocalServer;
    QLocalServer::removeServer(Tray_Server_Name());
    ASSERT_TRUE(tray->listen(Tray_Server_Name()));
    // The lambdas have tray or socket as their context, so after the move they run in the tray
    // thread; received is shared with the test thread and is only touched under receivedLock.
    QObject::connect(tray, &QLocalServer::newConnection, tray, [&, tray] {
        QLocalSocket *socket = tray->nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &received, &receivedLock] {
            QMutexLocker lock(&receivedLock);
            // Each read is recorded as one trimmed line and answered "ok".
            received << QString::fromUtf8(socket->readAll()).trimmed();
            socket->write("ok\n");
            socket->flush();
        });
    });
    // Moved after the connections are made; from here on the server and its sockets belong to the
    // tray thread.
    tray->moveToThread(&trayThread);
    QObject::connect(&trayThread, &QThread::finished, tray, &QObject::deleteLater);
    trayThread.start();
    auto trayGot = [&](const char *command) {
        QMutexLocker lock(&receivedLock);
        return received.contains(QLatin1String(command));
    };

    window->SelectTab(TFm_Main::tabMonitoring);
    // No answers the question about saving first, so the switch stays off.
    dialogs.Answers = {IWindowDialogs::No};
    window->SetMonitoringChecked(true);
    EXPECT_FALSE(window->MonitoringChecked());
    EXPECT_TRUE(dialogs.Asked.back().startsWith(u"For monitoring to work the project needs to be saved."_qs));

    window->PageAddressBox()->setEditText(u"https://shop.example/"_qs);
    window->KeywordBox(0)->setText(u"shoes"_qs);
    const QString file = QDir::current().filePath(u"projects/shop.pgwr"_qs);
    dialogs.FileNames = {file};
    window->Save_Project(false, false);
    window->SetMonitoringChecked(true);
    MonitoredProjects().Load();
    EXPECT_TRUE(MonitoredProjects().IsMonitored(file));
    // The tray gets UM_MONITORLIST_CHANGED when a project is added to the monitored list.
    EXPECT_TRUE(waitFor([&] { return trayGot(UM_MONITORLIST_CHANGED); }, 10000));
    EXPECT_TRUE(waitFor([&] { return shownFile().endsWith(u"Monitoring/Monitoring Charts.html"_qs); }, 20000))
        << shownFile().toStdString();
    window->SetMonitoringChecked(false);
    MonitoredProjects().Load();
    EXPECT_FALSE(MonitoredProjects().IsMonitored(file));
    // Switching off removes the project from the list and shows the guide page about monitoring
    // being off.
    EXPECT_TRUE(waitFor([&] { return shownFile().endsWith(u"guide/MonitoringOff.html"_qs); }, 20000));
    // A screen reader toggles the box without a click: the same happens.
    auto *box = window->findChild<QCheckBox *>(u"cbMonitoring"_qs);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Toggled through the accessibility action rather than a click; it must have the same effect
    // as a click.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window->MonitoringChecked());
    MonitoredProjects().Load();
    EXPECT_TRUE(MonitoredProjects().IsMonitored(file));
    EXPECT_TRUE(waitFor([&] { return shownFile().endsWith(u"Monitoring/Monitoring Charts.html"_qs); }, 20000));
    // The thread is stopped and joined before the locals its lambdas refer to go away.
    trayThread.quit();
    trayThread.wait();
}

TEST_F(MainWindow, PageCommandsAreObeyedOnlyFromTheProgramsOwnPages)
{
    // One link uses the program's own page command scheme and the other is an ordinary web
    // address.
    const QString page = u"<html><body><a id=\"go\" href=\"pagewright:enable-monitoring\">Enable</a>"
                         u"<a id=\"web\" href=\"https://example.org/\">web</a></body></html>"_qs;
    // Writes the page to path, loads it in the pane and clicks the element with the given id by
    // script.
    auto clickOn = [&](const QString &path, const char *id) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
        file.close();
        // Clicked once the page has loaded: a busy machine (the window's
        // analysis program starts beside this) may take a while.
        bool loaded = false;
        // Connected before the load starts, so a fast load is not missed.
        const auto connection = QObject::connect(window->Browser(), &QWebEngineView::loadFinished,
                                                 [&](bool) { loaded = true; });
        window->Browser()->setUrl(QUrl::fromLocalFile(path));
        // The check that path is shown guards against a loadFinished from the page that was there
        // before.
        EXPECT_TRUE(waitFor([&] { return loaded && shownFile() == path; }, 20000));
        QObject::disconnect(connection);
        QTest::qWait(200);
        window->Browser()->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click();").arg(QLatin1String(id)));
        QTest::qWait(500);
    };
    // A saved project, so that the command could take effect.
    window->PageAddressBox()->setEditText(u"https://shop.example/"_qs);
    window->KeywordBox(0)->setText(u"shoes"_qs);
    dialogs.FileNames = {QDir::current().filePath(u"projects/shop.pgwr"_qs)};
    window->Save_Project(false, false);

    // A page outside the program's data folder: its command is ignored.
    clickOn(QDir::current().filePath(u"tmp/foreign.html"_qs), "go");
    EXPECT_FALSE(window->MonitoringChecked());
    QDir().mkpath(Get_App_Data_Directory());
    // The same page inside the application data folder: its command switches monitoring on.
    clickOn(QDir(Get_App_Data_Directory()).filePath(u"own.html"_qs), "go");
    // The window's analysis program starts beside this (its browser too): on
    // a busy machine the pane may take longer than the pause above.
    EXPECT_TRUE(waitFor([&] { return window->MonitoringChecked(); }, 10000));
    // A web link opens in the user's browser, not in the pane.
    clickOn(QDir(Get_App_Data_Directory()).filePath(u"own2.html"_qs), "web");
    EXPECT_TRUE(waitFor([&] { return opened.contains(u"https://example.org/"_qs); }, 10000));
    // The pane stays on the page whose link was clicked.
    EXPECT_TRUE(shownFile().endsWith(u"own2.html"_qs));
}

int main(int argc, char **argv)
{
    // The platform has to be chosen before QApplication is constructed, so the windows never
    // appear on screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Prepare_Window_Process_Environment();
    // Both calls happen before QApplication is constructed.
    Register_Page_Command_Scheme();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
