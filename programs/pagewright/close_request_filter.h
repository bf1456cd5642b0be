#pragma once
// The window manager's close button of the main window while a modal dialog
// is open. Qt ignores that request (the main window is blocked by the
// dialog), so a user could not end the program during an analysis or with a
// dialog open; this filter sees the request first and hands it to the window,
// which closes its dialogs as Cancel and then itself. Only on X11; elsewhere
// it does nothing.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <functional>

class TCloseRequestFilter : public QAbstractNativeEventFilter {
public:
    // `onBlockedClose` runs on the event loop, after the request was seen.
    TCloseRequestFilter(QWidget *window, std::function<void()> onBlockedClose);
    ~TCloseRequestFilter() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> FWindow;
    std::function<void()> FOnBlockedClose;
    quint32 FProtocols = 0;   // the WM_PROTOCOLS atom
    quint32 FDeleteWindow = 0; // the WM_DELETE_WINDOW atom
};
