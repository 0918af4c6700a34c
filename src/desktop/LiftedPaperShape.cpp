#include "desktop/LiftedPaperShape.h"

#include <algorithm>

namespace LiftedPaperShape {

QPainterPath path(const QRectF &rect)
{
    const qreal maxX = rect.width();
    const qreal maxY = rect.height();
    const qreal midX = maxX / 2;
    const qreal midY = maxY / 2;
    QPainterPath p;
    p.moveTo(2, 0);
    p.lineTo(maxX - 2, 0);
    p.quadTo(maxX - 5, midY, maxX, maxY - 12);
    p.quadTo(midX, maxY + 7, 0, maxY - 3);
    p.quadTo(5, midY, 2, 0);
    p.closeSubpath();
    return p.translated(rect.topLeft());
}

qreal bottomAt(const QSizeF &size, qreal x)
{
    // The bottom's quadratic runs from the right corner (t = 0) to the left one (t = 1), with
    // x falling linearly in t.
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal t = w > 0 ? std::clamp(1 - x / w, 0.0, 1.0) : 0;
    return (1 - t) * (1 - t) * (h - 12) + 2 * t * (1 - t) * (h + 7) + t * t * (h - 3);
}

} // namespace LiftedPaperShape
