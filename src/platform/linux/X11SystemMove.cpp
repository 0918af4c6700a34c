#include "platform/SystemMove.h"

#include "platform/linux/XcbShell.h"

#include <QWindow>

#include <cstdlib>

namespace {
constexpr uint32_t moveResizeMove = 8;    // _NET_WM_MOVERESIZE_MOVE
constexpr uint32_t moveResizeCancel = 11; // _NET_WM_MOVERESIZE_CANCEL
constexpr uint32_t primaryButton = 1;
constexpr uint32_t sourceApplication = 1;

bool windowManagerSupports(xcb_connection_t *c, xcb_atom_t wanted)
{
    const xcb_atom_t supported = XcbShell::atom("_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, XcbShell::defaultRoot(), supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(reply);
    return found;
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
    if (!window->handle() || !windowManagerSupports(c, XcbShell::atom("_NET_WM_MOVERESIZE")))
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
    const xcb_window_t id = xcb_window_t(window->winId());
    xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, id), nullptr);
    if (!pointer)
        return false;
    xcb_button_release_event_t event{};
    event.response_type = XCB_BUTTON_RELEASE;
    event.detail = primaryButton;
    event.time = XCB_CURRENT_TIME;
    event.root = pointer->root;
    event.event = id;
    event.child = XCB_NONE;
    event.root_x = pointer->root_x;
    event.root_y = pointer->root_y;
    event.event_x = pointer->win_x;
    event.event_y = pointer->win_y;
    event.state = uint16_t((pointer->mask & 0xff) | XCB_BUTTON_MASK_1);
    event.same_screen = pointer->same_screen;
    std::free(pointer);
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    return true;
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
    const xcb_window_t root = XcbShell::defaultRoot();
    xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!pointer)
        return;
    xcb_button_release_event_t event{};
    event.response_type = XCB_BUTTON_RELEASE;
    event.detail = primaryButton;
    event.time = XCB_CURRENT_TIME;
    event.root = root;
    event.event = root;
    event.child = XCB_NONE;
    event.root_x = pointer->root_x;
    event.root_y = pointer->root_y;
    event.event_x = pointer->root_x;
    event.event_y = pointer->root_y;
    event.state = uint16_t((pointer->mask & 0xff) | XCB_BUTTON_MASK_1);
    event.same_screen = pointer->same_screen;
    std::free(pointer);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_BUTTON_RELEASE, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}
