#pragma once

#include <QRectF>

#include <functional>
#include <optional>

class Accessibility;
class Timers;
class WindowList;

// What the followers of another application's window are built on, and where they report.
namespace WindowFollowing {

// A report: the followed window's frame in up-space points, or none (no usable window).
using FrameCallback = std::function<void(const std::optional<QRectF> &frame)>;

struct Services {
    Accessibility *accessibility = nullptr;
    WindowList *windowList = nullptr;
    Timers *timers = nullptr;
    // The primary screen's Qt geometry, for turning window frames into up space.
    std::function<QRectF()> primaryGeometry;
};

// A Qt global rectangle in up space, through ScreenCoordinates.
QRectF toUpSpace(const QRectF &qtRect, const Services &services);

} // namespace WindowFollowing
