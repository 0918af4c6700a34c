#pragma once

#include <QRectF>

#include <optional>

// A follower of another application's front window, used while a pinned note is docked.
class WindowTracking {
public:
    virtual ~WindowTracking() = default;
    // The followed window's last known frame (y-up screen coordinates).
    virtual std::optional<QRectF> lastFrame() const = 0;
    virtual void stop() = 0;
};
