/*
 * A throwaway page standing in for a new window: it hands its first requested address to the
 * callback and refuses the navigation.
 */
#include "ui/web_pages/new_window_catcher.h"

TNewWindowCatcher::TNewWindowCatcher(QWebEngineProfile *profile, QObject *parent,
                                     std::function<void(const QUrl &)> open)
    : QWebEnginePage(profile, parent), FOpen(std::move(open))
{
}

bool TNewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (FOpen)
        FOpen(url);
    // It deletes itself once it has reported.
    deleteLater();
    return false;
}
