#pragma once

// True when a compositing manager runs on the display (on X11: the selection
// _NET_WM_CM_S<screen> has an owner). Without one, window opacity and translucency
// cannot be seen, so animations of them are skipped. False on offscreen.
bool compositorActive();
