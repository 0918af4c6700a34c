#pragma once

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

// Click-through on X11: an empty input shape lets the pointer fall through a window to
// what lies below. A reparenting window manager wraps a client in frame windows that
// catch the pointer themselves, so the shape goes on the client and on every frame
// between it and the root. Frames are new on every map: call again after each one.
namespace X11InputShape {

bool available();
// Empties (passThrough) or restores the input shape of `window` and its frames.
void apply(xcb_window_t window, bool passThrough);
// Sets the input shape of `window` and its frames to these rectangles (window coordinates).
void applyRectangles(xcb_window_t window, const QList<QRect> &rects);

} // namespace X11InputShape
