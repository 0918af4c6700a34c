#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the board and the desktop note windows go. Everything here works in up
// space (origin at the bottom-left of the primary screen, y upwards; see
// platform/ScreenCoordinates.h); callers convert once at the edge.
namespace PanelPlacement {

// The screen edge the tray icon sits at.
enum class TrayEdge { top, bottom, left, right };

// The edge of the icon: the side of the visible frame it lies beyond (a panel
// strut), else the screen edge nearest to its centre (ties: top, bottom, left, right).
TrayEdge trayEdge(const QRectF &icon, const QRectF &screenFrame, const QRectF &visibleFrame);

// What the tray tells of its icon, in Qt global coordinates: the icon's rectangle (empty
// from a StatusNotifierItem host) and where the pointer was at the last click on it.
struct TrayIconHint {
    TrayIconHint(const QRect &iconRect = QRect(), std::optional<QPoint> click = std::nullopt)
        : icon(iconRect), lastClick(click)
    {
    }
    QRect icon;
    std::optional<QPoint> lastClick;
};

// What the board hangs from, up space: the icon when the tray reports it; else the point of
// the last click on the icon (the pointer was on it); else, before any click, a point at the
// tray end (right, or top) of the panel that keeps an edge of the screen out of the visible
// frame (the first of top, bottom, left, right); none when nothing is known.
std::optional<QRectF> trayAnchor(const QRectF &icon, const std::optional<QPointF> &lastClick, const QRectF &screenFrame,
                                 const QRectF &visibleFrame);

struct BoardPlacement {
    QPointF origin; // the board's bottom-left corner, up space
    QPointF pivot;  // the drop's fixed point, relative to the board's top-left, y down
    TrayEdge edge = TrayEdge::top;
};

// The board hung from the tray icon: below an icon at the top, above one at the
// bottom, beside one at a side, kept 8 points inside the visible frame and 6
// points off the icon; the pivot is on the board's edge nearest the icon, at
// least 40 points from its corners.
BoardPlacement underStatusItem(const QRectF &icon, const QRectF &screenFrame, const QRectF &visibleFrame,
                               const QSizeF &size);
// No icon geometry: the top right of the visible frame, 28 points in; pivot at the top centre.
BoardPlacement topRightFallback(const QRectF &visibleFrame, const QSizeF &size);
// The icon's centre relative to the board's left edge, kept 40 points from both edges
// (the upper bound wins on a narrow board).
double pivotX(const QRectF &icon, double boardMinX, double width);

// The scale the drop starts from and the tuck ends at, per edge (width, height):
// the board grows out of the icon's edge.
QSizeF dropStartScale(TrayEdge edge);
QSizeF tuckEndScale(TrayEdge edge);

// A desktop note without a rectangle: from the top right, 100 points in from the
// right and 20 down, stepping 28 points down-left per window already open (modulo 6),
// never past the left or bottom of the visible frame.
QPointF cascadeOrigin(const QRectF &visibleFrame, const QSizeF &size, int registeredCount);
// A desktop note beside a rectangle: to its left, centred on it; when that would
// leave the visible frame's 12-point margin, to its right; kept 12 points inside
// vertically (the top bound wins).
QPointF besideOrigin(const QRectF &near, const QRectF &visibleFrame, const QSizeF &size);

} // namespace PanelPlacement
