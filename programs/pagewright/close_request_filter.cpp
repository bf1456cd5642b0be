/*
 * Watches raw X11 events for the window manager's delete-window message to the main window. While
 * another modal dialog blocks that window, it hands the message to a callback on the event loop.
 * The two atoms are looked up once at construction; without an X11 connection or without either
 * atom, the filter is never installed.
 */
#include "programs/pagewright/close_request_filter.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is set: an atom the server does not know gives 0 instead of being created.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, quint16(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const quint32 atom = reply->atom;
    // xcb replies are allocated with malloc and must be freed by the caller.
    std::free(reply);
    return atom;
}

} // namespace

TCloseRequestFilter::TCloseRequestFilter(QWidget *window, std::function<void()> onBlockedClose)
    : FWindow(window), FOnBlockedClose(std::move(onBlockedClose))
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    FProtocols = internAtom(x11->connection(), "WM_PROTOCOLS");
    FDeleteWindow = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    if (FProtocols && FDeleteWindow)
        qGuiApp->installNativeEventFilter(this);
}

TCloseRequestFilter::~TCloseRequestFilter()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool TCloseRequestFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !FWindow)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks an event sent by another client, which is how the close request arrives,
    // so it is masked off before comparing.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
    if (client->format != 32 || client->type != FProtocols || client->data.data32[0] != FDeleteWindow)
        return false;
    // windowHandle() is checked first because winId() would create a native window for a widget
    // that has none yet.
    if (!FWindow->windowHandle() || client->window != FWindow->winId())
        return false;
    // Without a modal dialog Qt delivers the close itself.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == FWindow)
        return false;
    // Queued, so the callback runs after native event handling; returning true keeps Qt from
    // seeing the request.
    QMetaObject::invokeMethod(FWindow, FOnBlockedClose, Qt::QueuedConnection);
    return true;
}
