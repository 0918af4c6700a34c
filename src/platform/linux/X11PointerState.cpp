/*
 * Samples the pointer position, the Alt key and the primary button on demand, keeping no state
 * between calls. PointerState::create picks the source once: the X server if there is a
 * connection, otherwise Qt.
 */
#include "platform/PointerState.h"

#include "platform/linux/XcbShell.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

// The pointer read with one XQueryPointer on the root window.
class X11PointerState : public PointerState {
public:
    PointerSample sample() const override
    {
        PointerSample s;
        xcb_connection_t *c = XcbShell::connection();
        if (!c)
            return s;
        // This waits for a round trip to the server. If it fails, the caller gets the default
        // sample.
        xcb_query_pointer_reply_t *reply =
            xcb_query_pointer_reply(c, xcb_query_pointer(c, XcbShell::defaultRoot()), nullptr);
        if (!reply)
            return s;
        // X reports device pixels; Qt's global coordinates are logical.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        // With a ratio of 2, root_x 301 becomes 150.5 and rounds to 151. The primary screen's
        // ratio is applied wherever the pointer is.
        s.position = QPoint(qRound(reply->root_x / ratio), qRound(reply->root_y / ratio));
        // Alt is read as Mod1, independent of the keyboard's modifier mapping.
        s.altDown = (reply->mask & XCB_MOD_MASK_1) != 0;
        s.primaryButtonDown = (reply->mask & XCB_BUTTON_MASK_1) != 0;
        std::free(reply);
        return s;
    }
};

// Elsewhere (offscreen, Wayland): Qt's own cursor and modifier state.
class QtPointerState : public PointerState {
public:
    PointerSample sample() const override
    {
        PointerSample s;
        s.position = QCursor::pos();
        s.altDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        s.primaryButtonDown = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
        return s;
    }
};

} // namespace

std::unique_ptr<PointerState> PointerState::create()
{
    if (XcbShell::connection())
        return std::make_unique<X11PointerState>();
    return std::make_unique<QtPointerState>();
}
