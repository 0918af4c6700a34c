#include "platform/Compositor.h"

#include "platform/linux/XcbShell.h"
#include "platform/linux/XcbWindowInfo.h"

#include <QRegion>
#include <QWindow>

#include <cstdlib>
#include <vector>

bool compositorActive()
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return false;
    const xcb_atom_t selection = XcbShell::atom("_NET_WM_CM_S" + QByteArray::number(XcbShell::defaultScreenNumber()));
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool backdropBlurAvailable()
{
    static const bool available =
        XcbWindowInfo::windowManagerSupports(XcbShell::connection(), XcbShell::atom("_KDE_NET_WM_BLUR_BEHIND_REGION"));
    return available;
}

void requestBackdropBlur(QWindow *window, const QRegion &region)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || !window || !backdropBlurAvailable() || region.isEmpty())
        return;
    // x, y, width and height of each rectangle, in the window's device pixels. An empty
    // list would ask for the whole window, shadow margin included.
    const qreal ratio = window->devicePixelRatio();
    std::vector<quint32> values;
    for (const QRect &r : region) {
        const QRect device(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                           QPoint(qRound((r.right() + 1) * ratio) - 1, qRound((r.bottom() + 1) * ratio) - 1));
        values.insert(values.end(),
                      {quint32(device.x()), quint32(device.y()), quint32(device.width()), quint32(device.height())});
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XcbShell::atom("_KDE_NET_WM_BLUR_BEHIND_REGION"), XCB_ATOM_CARDINAL, 32,
                        uint32_t(values.size()), values.data());
    xcb_flush(c);
}
