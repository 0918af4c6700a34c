#pragma once

// True when a compositing manager runs on the display (on X11: the selection
// _NET_WM_CM_S<screen> has an owner). Without one, window opacity and translucency
// cannot be seen, so animations of them are skipped. False on offscreen.
bool compositorActive();

class QRegion;
class QWindow;

// True when the window manager offers blur behind translucent windows (on X11: it lists
// _KDE_NET_WM_BLUR_BEHIND_REGION in _NET_SUPPORTED). Read once per process. False on offscreen.
bool backdropBlurAvailable();
// Asks the compositor to blur what lies behind `region` of the window (its coordinates);
// nothing where it is not offered.
void requestBackdropBlur(QWindow *window, const QRegion &region);
