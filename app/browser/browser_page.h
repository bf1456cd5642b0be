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

signals:
    void FramePainted();
    // A new main-frame document exists; `url` is its address.
    void DocumentCreated(const QUrl &url);
    // The document asked for a new window; it has been refused.
    void NewWindowRefused(const QUrl &url);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    void InstallDocumentWatcher();

    // Random per page, so that no document text can pass for our marker.
    QString FDocumentMarker;
    QString FPaintMarker;
};
