#pragma once

#include <QMetaType>
#include <QRegion>
#include <QString>

class QWidget;
class QWindow;

// How high a window sits among the others.
enum class WindowLevel {
    normal,   // an ordinary window
    floating, // above all ordinary windows (EWMH _NET_WM_STATE_ABOVE)
    desktop,  // below all ordinary windows, just over the desktop (_NET_WM_STATE_BELOW)
};

// Window traits the platform keeps per window: level, presence on every virtual
// desktop, no taskbar or pager entry, click-through, and whether the window should
// stay out of screen capture. Each setter records the trait on the window and applies
// it at once when the window is mapped, and again each time it is shown (a window
// manager drops its EWMH state when a window is withdrawn). On platforms without EWMH
// (offscreen) the traits are only recorded.
class WindowTraits {
public:
    static void setLevel(QWindow *window, WindowLevel level);
    static WindowLevel level(const QWindow *window);

    // On every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF, not the sticky state).
    static void setAllSpaces(QWindow *window, bool on);
    static bool allSpaces(const QWindow *window);

    // No taskbar and no pager entry (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER).
    static void setSkipTaskbarAndPager(QWindow *window, bool on);
    static bool skipTaskbarAndPager(const QWindow *window);

    // Mouse events pass through to what lies below: Qt::WindowTransparentForInput, and on
    // X11 an empty input shape on the window and its frames, renewed after every map.
    static void setClickThrough(QWindow *window, bool on);
    static bool clickThrough(const QWindow *window);
    // The window takes the pointer only inside `region` (window coordinates); elsewhere it
    // falls through to what lies below. Kept across maps.
    static void setInputRegion(QWindow *window, const QRegion &region);
    static QRegion inputRegion(const QWindow *window);

    // The window's alpha, written to the X server at once (_NET_WM_WINDOW_OPACITY).
    static void setOpacity(QWindow *window, qreal opacity);
    static void setOpacity(QWidget *widget, qreal opacity);

    // Raised and shown without taking the keyboard focus from the active window.
    static void showWithoutActivating(QWidget *widget);

    // Kept out of screen capture where the platform can do that. X11 cannot:
    // the state is kept and reads back, but has no effect there.
    static void setHiddenFromScreenCapture(QWindow *window, bool hidden);
    static bool hiddenFromScreenCapture(const QWindow *window);
    static bool canHideFromScreenCapture();
    // Shown with the controls whose only effect is hiding from capture, where that cannot work.
    static QString screenCaptureUnavailableNote();

    // The widget's native window, created when it has none yet; null for a null widget.
    static QWindow *windowOf(QWidget *widget);
    static void setLevel(QWidget *widget, WindowLevel level);
    static void setAllSpaces(QWidget *widget, bool on);
    static void setSkipTaskbarAndPager(QWidget *widget, bool on);
    static void setClickThrough(QWidget *widget, bool on);
    static void setHiddenFromScreenCapture(QWidget *widget, bool hidden);
};

Q_DECLARE_METATYPE(WindowLevel)
