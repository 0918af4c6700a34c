#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of a desktop note's paper: a straight top 2 points short at each end, sides
// bowing in, lower corners lifted (the right 12 points, the left 3) and a sagging bottom.
namespace LiftedPaperShape {
QPainterPath path(const QRectF &rect);
// The height of the sagging bottom edge at `x` (both relative to the paper's top left).
qreal bottomAt(const QSizeF &size, qreal x);
} // namespace LiftedPaperShape
