#include "platform/SystemMove.h"

#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QWindow>

#include <cstdlib>

namespace {
constexpr uint32_t moveResizeMove = 8;    // _NET_WM_MOVERESIZE_MOVE
constexpr uint32_t moveResizeCancel = 11; // _NET_WM_MOVERESIZE_CANCEL
constexpr uint32_t primaryButton = 1;
constexpr uint32_t sourceApplication = 1;

// A release of the primary button where the pointer stands, sent to `to` as if the server
// reported it there.
bool sendPrimaryRelease(xcb_connection_t *c, xcb_window_t to, uint32_t eventMask)
{
    xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, to), nullptr);
    if (!pointer)
        return false;
    xcb_button_release_event_t event{};
    event.response_type = XCB_BUTTON_RELEASE;
    event.detail = primaryButton;
    event.time = XCB_CURRENT_TIME;
    event.root = pointer->root;
    event.event = to;
    event.child = XCB_NONE;
    event.root_x = pointer->root_x;
    event.root_y = pointer->root_y;
    event.event_x = pointer->win_x;
    event.event_y = pointer->win_y;
    event.state = uint16_t((pointer->mask & 0xff) | XCB_BUTTON_MASK_1);
    event.same_screen = pointer->same_screen;
    std::free(pointer);
    xcb_send_event(c, 0, to, eventMask, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    return true;
}

void sendMoveResize(xcb_connection_t *c, QWindow *window, QPoint at, uint32_t action)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = XcbShell::atom("_NET_WM_MOVERESIZE");
    event.data.data32[0] = uint32_t(at.x());
    event.data.data32[1] = uint32_t(at.y());
    event.data.data32[2] = action;
    event.data.data32[3] = primaryButton;
    event.data.data32[4] = sourceApplication;
    xcb_send_event(c, 0, XcbShell::defaultRoot(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

// _NET_WM_MOVERESIZE_SIZE_TOPLEFT (0) .. _SIZE_LEFT (7) clockwise, or _MOVE (8).
uint32_t moveResizeAction(Qt::Edges edges)
{
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if (top)
        return left ? 0 : right ? 2 : 1;
    if (bottom)
        return left ? 6 : right ? 4 : 5;
    if (right)
        return 3;
    if (left)
        return 7;
    return moveResizeMove;
}
} // namespace

bool SystemMove::startWindowManagerMove(QWindow *window, QPoint anchor, Qt::Edges edges)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!window)
        return false;
    if (!c)
        return edges ? window->startSystemResize(edges) : window->startSystemMove();
    if (!window->handle() || !XcbWindowInfo::windowManagerSupports(c, XcbShell::atom("_NET_WM_MOVERESIZE")))
        return false;
    // Qt's own request names the pointer as it is now, past the drag distance, and the window
    // manager would drop that much of the drag. The implicit grab of the press goes first, or
    // the window manager cannot take the pointer.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    sendMoveResize(c, window, (QPointF(anchor) * window->devicePixelRatio()).toPoint(), moveResizeAction(edges));
    return true;
}

bool SystemMove::feedRelease(QWindow *window)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !window || !window->handle())
        return false;
    return sendPrimaryRelease(c, xcb_window_t(window->winId()), XCB_EVENT_MASK_NO_EVENT);
}

void SystemMove::cancelWindowManagerMove(QWindow *window)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !window || !window->handle())
        return;
    sendMoveResize(c, window, QPoint(), moveResizeCancel);
    // Some window managers (xfwm4) ignore the cancel: one that took the pointer after the
    // button came up keeps moving or resizing until a release, so it is sent one, queued
    // behind the request. It ends nothing once the operation is over.
    sendPrimaryRelease(c, XcbShell::defaultRoot(), XCB_EVENT_MASK_BUTTON_RELEASE);
}
