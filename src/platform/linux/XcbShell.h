#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

// The X11 connection that Qt's xcb platform opened, and small helpers over it for the
// shell's platform pieces (window traits, compositor, hot key). Everything answers
// "nothing" when the application does not run on xcb (offscreen, Wayland).
namespace XcbShell {

xcb_connection_t *connection();
// The default screen's number (from the display name) and its root window; 0 without X11.
int defaultScreenNumber();
xcb_window_t defaultRoot();
// Every screen's root window (a display may have several).
QList<xcb_window_t> roots();
// The atom of that name, interned once per process; XCB_ATOM_NONE without X11.
xcb_atom_t atom(const QByteArray &name);

} // namespace XcbShell
