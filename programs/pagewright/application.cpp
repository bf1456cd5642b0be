/*
 * Starts the program. It prepares the process and registers the page command scheme before the
 * application exists, then names the application and loads the interface language. It then builds
 * the window with its dialogs, the hooks that end the session on signals or on a blocked close
 * request, and an optional probe, and runs the event loop. The application class catches
 * exceptions thrown by event handlers and shows them in an error box. The probe is switched on by
 * an environment variable and quits after the first paint, for start-up timing.
 */
#include "programs/pagewright/application.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include "programs/pagewright/close_request_filter.h"
#include "programs/pagewright/termination_watch.h"
#include "base/lang/language.h"
#include "programs/pagewright/main_browser_page.h"
#include "programs/pagewright/main_text_table.h"
#include "programs/pagewright/main_window.h"
#include "programs/pagewright/window_dialogs.h"
#include "base/settings/stored_settings.h"

namespace {

class TFirstPaintProbe : public QObject {
public:
    // Only an active probe installs itself on the window; an inactive one watches nothing.
    TFirstPaintProbe(QWidget *window, bool active) : FActive(active)
    {
        if (active)
            window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first paint counts: FActive goes off at once, so later paints do nothing.
        if (FActive && event->type() == QEvent::Paint) {
            FActive = false;
            // Quit is posted rather than called, so the paint under way finishes before the event
            // loop ends.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        // The event always goes on to the window; the probe only looks.
        return QObject::eventFilter(watched, event);
    }

private:
    bool FActive;
};

} // namespace

TPagewrightApplication::TPagewrightApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TPagewrightApplication::notify(QObject *receiver, QEvent *event)
{
    // An exception from any event handler lands here instead of leaving the event loop and ending
    // the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        QMessageBox::critical(activeWindow(), MainText(TMainText::strAppTitle),
                              MainText(TMainText::strUnexpectedError).arg(QString::fromUtf8(error.what())));
    } catch (...) {
        QMessageBox::critical(activeWindow(), MainText(TMainText::strAppTitle),
                              MainText(TMainText::strUnexpectedError).arg(QStringLiteral("?")));
    }
    // Reached only after an error: the event then counts as not handled.
    return false;
}

int Run_Pagewright(int argc, char **argv)
{
    // Both steps come before the QApplication below exists, which the scheme registration
    // requires.
    Prepare_Window_Process_Environment();
    Register_Page_Command_Scheme();
    TPagewrightApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewright"));
    QApplication::setOrganizationName(QStringLiteral("Tallowby"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.pagewright.Pagewright"));
    LoadInterfaceLanguage(Start_Interface_Language(StoredInterfaceLanguageChoice())); // failures leave English
    // Set after the language has loaded, so the display name is the translated title.
    QApplication::setApplicationDisplayName(MainText(TMainText::strAppTitle));

    TWindowDialogs dialogs;
    TFm_Main window(dialogs);
    // Queued, so quit comes only after the window's own close handling has returned.
    QObject::connect(&window, &TFm_Main::Closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    // SIGTERM (a session ending, "kill") and SIGINT end the program the way
    // closing its window does, open dialogs closed as Cancel.
    TTerminationWatch termination([&window] { window.EndSession(); });
    // Like the termination watch and the probe, this lives on this stack frame until exec returns
    // and refers to the window by reference.
    TCloseRequestFilter closeRequests(&window, [&window] { window.CloseOverModalDialogs(); });
    // For start-up measurements: end as soon as the window has been painted once.
    TFirstPaintProbe probe(&window, qEnvironmentVariableIsSet("PAGEWRIGHT_QUIT_AFTER_FIRST_PAINT"));
    window.show();
    // The arguments without the program name itself.
    window.ApplyCommandLine(QApplication::arguments().mid(1));
    return application.exec();
}
