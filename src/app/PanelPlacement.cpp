/*
 * Computes window positions from plain rectangles and holds no state. trayAnchor() picks the
 * rectangle to hang from; underStatusItem() takes such a rectangle, asks trayEdge() for the side
 * and derives origin and pivot from it. Since y grows upwards, QRectF's top() is the lower edge on
 * screen and bottom() the upper one, while pivots count down from the board's top.
 */
#include "app/PanelPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace PanelPlacement {

namespace {
constexpr double edgeInset = 8;
constexpr double iconGap = 6;
constexpr double pivotInset = 40;
constexpr double fallbackInset = 28;

// max then min: when both bounds cannot hold, the upper one wins.
double clampUpperWins(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }
} // namespace

TrayEdge trayEdge(const QRectF &icon, const QRectF &screenFrame, const QRectF &visibleFrame)
{
    if (!visibleFrame.isEmpty()) {
        // Up space: top() is the smallest y, bottom() the largest.
        constexpr double slack = 0.5;
        // With a visible frame ending at y 1040, an icon whose top() is 1048 passes 1039.5 and
        // counts as top. The slack lets an icon that just touches the frame's side count as beyond
        // it.
        if (icon.top() >= visibleFrame.bottom() - slack)
            return TrayEdge::top;
        if (icon.bottom() <= visibleFrame.top() + slack)
            return TrayEdge::bottom;
        if (icon.right() <= visibleFrame.left() + slack)
            return TrayEdge::left;
        if (icon.left() >= visibleFrame.right() - slack)
            return TrayEdge::right;
    }
    const QPointF c = icon.center();
    // The order must match TrayEdge's enumerators, because the index of the smallest distance is
    // cast to the enum; min_element returns the first of equals, which settles ties.
    const std::array<double, 4> distance = {
        screenFrame.bottom() - c.y(), // top edge (largest y)
        c.y() - screenFrame.top(),
        c.x() - screenFrame.left(),
        screenFrame.right() - c.x(),
    };
    const auto nearest = std::min_element(distance.begin(), distance.end()) - distance.begin();
    return static_cast<TrayEdge>(nearest);
}

std::optional<QRectF> trayAnchor(const QRectF &icon, const std::optional<QPointF> &lastClick, const QRectF &screenFrame,
                                 const QRectF &vf)
{
    if (!icon.isEmpty())
        return icon;
    // A zero-size rectangle is enough: underStatusItem() reads only its centre and sides, which
    // all fall on the point.
    if (lastClick)
        return QRectF(*lastClick, QSizeF(0, 0));
    if (screenFrame.isEmpty() || vf.isEmpty())
        return std::nullopt;
    // Up space: the top panel lies above vf.bottom(), the bottom one below vf.top().
    constexpr double minimum = 0.5;
    const auto at = [](double x, double y) { return std::optional<QRectF>(QRectF(QPointF(x, y), QSizeF(0, 0))); };
    const double endX = screenFrame.right() - 1;
    const double endY = screenFrame.bottom() - 1;
    // For a 1920 x 1080 screen at the origin with vf.bottom() at 1040, the point is (1919, 1060),
    // halfway into the strip, so trayEdge() finds the same side.
    if (screenFrame.bottom() - vf.bottom() > minimum)
        return at(endX, (vf.bottom() + screenFrame.bottom()) / 2);
    if (vf.top() - screenFrame.top() > minimum)
        return at(endX, (screenFrame.top() + vf.top()) / 2);
    if (vf.left() - screenFrame.left() > minimum)
        return at((screenFrame.left() + vf.left()) / 2, endY);
    if (screenFrame.right() - vf.right() > minimum)
        return at((vf.right() + screenFrame.right()) / 2, endY);
    return std::nullopt;
}

double pivotX(const QRectF &icon, double boardMinX, double width)
{
    // A 390-wide board keeps the pivot within 40 to 350; at width 60 the bounds are 40 and 20, and
    // 20 wins.
    return clampUpperWins(icon.center().x() - boardMinX, pivotInset, width - pivotInset);
}

BoardPlacement underStatusItem(const QRectF &icon, const QRectF &screenFrame, const QRectF &vf, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    BoardPlacement placement;
    placement.edge = trayEdge(icon, screenFrame, vf);
    const double minX = vf.left(), maxX = vf.right(), minY = vf.top(), maxY = vf.bottom();
    double x = 0;
    double y = 0;
    switch (placement.edge) {
    case TrayEdge::top:
    case TrayEdge::bottom: {
        x = icon.center().x() - w / 2;
        x = std::max(x, minX + edgeInset);
        // Applied last, so the right inset wins when the frame is too narrow for both. With maxX
        // 1920, w 390 and the icon's centre at 1900, x goes from 1705 to 1522.
        x = std::min(x, maxX - w - edgeInset);
        if (placement.edge == TrayEdge::top) {
            // Capped at maxY so that, for an icon lying well inside the panel strip, the gap is
            // measured from the visible frame's upper side.
            const double top = std::min(icon.top(), maxY);
            y = std::max(top - h - iconGap, minY + edgeInset);
            placement.pivot = QPointF(pivotX(icon, x, w), 0);
        } else {
            const double bottom = std::max(icon.bottom(), minY);
            y = std::min(bottom + iconGap, maxY - h - edgeInset);
            placement.pivot = QPointF(pivotX(icon, x, w), h);
        }
        break;
    }
    case TrayEdge::left:
    case TrayEdge::right: {
        y = icon.center().y() - h / 2;
        y = std::max(y, minY + edgeInset);
        y = std::min(y, maxY - h - edgeInset);
        // y down from the board's top edge to the icon's centre
        const double py = clampUpperWins(y + h - icon.center().y(), pivotInset, h - pivotInset);
        if (placement.edge == TrayEdge::left) {
            const double left = std::max(icon.right(), minX);
            x = std::min(left + iconGap, maxX - w - edgeInset);
            placement.pivot = QPointF(0, py);
        } else {
            const double right = std::min(icon.left(), maxX);
            x = std::max(right - w - iconGap, minX + edgeInset);
            placement.pivot = QPointF(w, py);
        }
        break;
    }
    }
    placement.origin = QPointF(x, y);
    return placement;
}

BoardPlacement topRightFallback(const QRectF &vf, const QSizeF &size)
{
    BoardPlacement placement;
    placement.origin = QPointF(vf.right() - size.width() - fallbackInset, vf.bottom() - size.height() - fallbackInset);
    placement.pivot = QPointF(size.width() / 2, 0);
    placement.edge = TrayEdge::top;
    return placement;
}

QSizeF dropStartScale(TrayEdge edge)
{
    return edge == TrayEdge::left || edge == TrayEdge::right ? QSizeF(0.62, 0.90) : QSizeF(0.90, 0.62);
}

QSizeF tuckEndScale(TrayEdge edge)
{
    return edge == TrayEdge::left || edge == TrayEdge::right ? QSizeF(0.90, 0.97) : QSizeF(0.97, 0.90);
}

QPointF cascadeOrigin(const QRectF &vf, const QSizeF &size, int registeredCount)
{
    // Adding 6 before the second modulo keeps a negative count in range: -1 gives 5 and an offset
    // of 140, while 6 wraps to 0.
    const double off = double(((registeredCount % 6) + 6) % 6) * 28.0;
    const double x = std::max(vf.right() - size.width() - 100 - off, vf.left());
    const double y = std::max(vf.bottom() - size.height() - 20 - off, vf.top());
    return QPointF(x, y);
}

QPointF besideOrigin(const QRectF &r, const QRectF &vf, const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    double x = r.left() - w - 16;
    double y = r.center().y() - h / 2;
    // With r.left() 300, w 390 and vf.left() 0, x is -106, so the right side is used; when room is
    // short there, the right margin wins over the 16-point gap.
    if (x < vf.left() + 12)
        x = std::min(r.right() + 16, vf.right() - w - 12);
    y = clampUpperWins(y, vf.top() + 12, vf.bottom() - h - 12);
    return QPointF(x, y);
}

} // namespace PanelPlacement
