#include "platform/Compositor.h"

#include "platform/linux/XcbShell.h"

#include <cstdlib>

bool compositorActive()
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return false;
    const xcb_atom_t selection =
        XcbShell::atom("_NET_WM_CM_S" + QByteArray::number(XcbShell::defaultScreenNumber()));
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}
