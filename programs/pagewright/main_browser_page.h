#pragma once
// The page of the main window's browser pane. The pane shows the program's
// own pages (guide, reports, the Monitoring page); they talk to the window
// through "pagewright:" links, which are obeyed only when they come from one
// of those pages. Links to the web and new windows open in the user's
// browser, so a web page never runs inside the pane.
#include <QWebEnginePage>

// Makes "pagewright:" known to the browser engine as a scheme of ours (so a
// link to it is a navigation the page sees, not an outside protocol handed to
// the desktop). Call before the QApplication exists.
void Register_Page_Command_Scheme();

class TMainBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    TMainBrowserPage(QWebEngineProfile *profile, QObject *parent);
    // Lets the profile answer "pagewright:" requests (with nothing) instead
    // of passing them on.
    static void Install_Command_Scheme_Handler(QWebEngineProfile *profile);

    // Whether a page address is one of the program's own local pages: a file
    // in the data folder's guide, or in the application data folder (where
    // the working directories are), or in the current working directory.
    static bool Is_Own_Page(const QUrl &url);

signals:
    // A "pagewright:" command of an own page ("pagewright:project?PATH",
    // "pagewright:enable-monitoring").
    void Command(const QUrl &command);
    // An address the user's browser should open.
    void OpenExternally(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
};
