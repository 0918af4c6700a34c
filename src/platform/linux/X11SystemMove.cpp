/*
 * Asks the window manager to end a move or resize it is running, by sending a _NET_WM_MOVERESIZE
 * client message to the root window.
 */
#include "platform/SystemMove.h"

#include "platform/linux/XcbShell.h"

#include <QWindow>

namespace {
constexpr uint32_t moveResizeCancel = 11; // _NET_WM_MOVERESIZE_CANCEL
constexpr uint32_t primaryButton = 1;
constexpr uint32_t sourceApplication = 1;
} // namespace

void SystemMove::cancelWindowManagerMove(QWindow *window)
{
    xcb_connection_t *c = XcbShell::connection();
    // The handle is tested first because winId() would create a native window where none exists
    // yet.
    if (!c || !window || !window->handle())
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = XcbShell::atom("_NET_WM_MOVERESIZE");
    event.data.data32[2] = moveResizeCancel;
    event.data.data32[3] = primaryButton;
    event.data.data32[4] = sourceApplication;
    // The window manager listens on the root with these two masks, so the event reaches it rather
    // than the window named in the message.
    xcb_send_event(c, 0, XcbShell::defaultRoot(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}
