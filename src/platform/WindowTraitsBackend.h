#pragma once

#include "platform/WindowTraits.h"

#include <memory>
#include <optional>

class QRegion;
class QWindow;

// The traits WindowTraits records for one window; unset ones are left alone.
struct WindowTraitValues {
    std::optional<WindowLevel> level;
    std::optional<bool> allSpaces;
    std::optional<bool> skipTaskbarAndPager;
};

// What carries recorded traits to the window manager. WindowTraits keeps the record and
// decides when; the backend only speaks the desktop's protocol.
class WindowTraitsBackend {
public:
    virtual ~WindowTraitsBackend() = default;

    // Before the window is mapped: the traits as the window's own properties.
    virtual void writeProperties(QWindow *window, const WindowTraitValues &traits) = 0;
    // Once it is mapped: the traits as requests to the window manager.
    virtual void sendRequests(QWindow *window, const WindowTraitValues &traits) = 0;
    // A mapped window lets the pointer through (or takes it again), frames included.
    virtual void setInputPassThrough(QWindow *window, bool passThrough) = 0;
    // A mapped window takes the pointer only inside `region` (window coordinates), frames included.
    virtual void setInputRegion(QWindow *window, const QRegion &region) = 0;
    // Sends what is queued for the display now.
    virtual void flush() = 0;

    // The desktop's own: EWMH on xcb; elsewhere one that does nothing.
    static std::unique_ptr<WindowTraitsBackend> create();
};
