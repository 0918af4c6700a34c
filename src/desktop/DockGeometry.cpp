/*
 * Places a docked note relative to the window it follows, by their top-right corners.
 * offsetBetween measures the offset that followOrigin later adds, so both must keep the same
 * corner and sign. As y points up, QRectF's bottom() is the upper edge here and top() the lower
 * one.
 */
#include "desktop/DockGeometry.h"

#include <algorithm>
#include <cmath>

namespace DockGeometry {

int screenHoldingMost(const QRectF &rect, const QList<Screen> &screens)
{
    int best = -1;
    double bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRectF part = screens.at(i).frame.intersected(rect);
        const double area = part.width() * part.height();
        // Strictly greater, so a tie keeps the earlier screen and an overlap without area leaves
        // -1.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QPointF followOrigin(const QRectF &followed, QPointF offset, QSizeF size, const QList<Screen> &screens, int mainIndex)
{
    double x = followed.right() + offset.x() - size.width();
    double y = followed.bottom() + offset.y() - size.height(); // bottom() is maxY in up space
    int index = screenHoldingMost(followed, screens);
    if (index < 0)
        index = mainIndex;
    if (index < 0 || index >= screens.size())
        return {x, y};
    const QRectF v = screens.at(index).visibleFrame;
    // The minimum comes last because the bounds may cross, which std::clamp does not allow: a note
    // 150 wide in a frame from 0 to 100 gets x = -50.
    x = std::min(std::max(x, v.left()), v.right() - size.width());
    y = std::min(std::max(y, v.top()), v.bottom() - size.height());
    return {x, y};
}

QRectF keepTopRight(const QRectF &frame, QSizeF size)
{
    return {frame.right() - size.width(), frame.bottom() - size.height(), size.width(), size.height()};
}

QPointF offsetBetween(const QRectF &note, const QRectF &followed)
{
    return {note.right() - followed.right(), note.bottom() - followed.bottom()};
}

bool isUsable(const QRectF &frame)
{
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
        && std::isfinite(frame.height()) && frame.width() > 0 && frame.height() > 0;
}

} // namespace DockGeometry
