/*
 * Builds the paper outline at the origin from the rectangle's size alone, then shifts it, so the
 * fixed insets hold wherever the rectangle lies.
 */
#include "desktop/LiftedPaperShape.h"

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

} // namespace LiftedPaperShape
