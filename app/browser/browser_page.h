#pragma once
// The page behind the browser control: refuses every new window and tells the
// control when a new main-frame document has been created (the moment a
// navigation has committed), which the engine offers no signal for.
#include <QWebEnginePage>

class TBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    TBrowserPage(QWebEngineProfile *profile, QObject *parent);

    // Asks the renderer to report (FramePainted) once it has produced a frame
    // of the document as it stands now.
    void RequestFramePainted();

    // See TBrowserControl::SetFollowDocumentNavigations.
    void SetFollowDocumentNavigations(bool follow) { FFollowDocumentNavigations = follow; }

signals:
    void FramePainted();
    // A new main-frame document exists; `url` is its address.
    void DocumentCreated(const QUrl &url);
    // The document asked for a new window; it has been refused.
    void NewWindowRefused(const QUrl &url);
    // The shown document tried to navigate on its own; it has been refused.
    void DocumentNavigationRefused(const QUrl &url);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    void InstallDocumentWatcher();

    // Random per page, so that no document text can pass for our marker.
    QString FDocumentMarker;
    QString FPaintMarker;
    bool FFollowDocumentNavigations = true;
    // A navigation asked for by load() has shown no document yet: its
    // redirects are followed.
    bool FOwnNavigationOpen = false;
};
