#pragma once
// The page handed to a program page that asks for a new window: it loads
// nothing, passes the address it was sent to on, and goes away. Windows the
// program's own pages open are shown elsewhere (the user's browser), never in
// a window of ours.
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class TNewWindowCatcher : public QWebEnginePage {
public:
    // `open` gets the address the new window was to show.
    TNewWindowCatcher(QWebEngineProfile *profile, QObject *parent, std::function<void(const QUrl &)> open);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    std::function<void(const QUrl &)> FOpen;
};
