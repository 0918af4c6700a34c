/*
 * Draws the tray glyph with a painter instead of loading it from a resource. A palette is reduced
 * to dark or light, that flag selects the ink, and image() scales all its geometry from the
 * requested side. icon() hands DrawnIcon a function that calls image() for a given size.
 */
#include "app/TrayIconArt.h"

#include "platform/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

bool TrayIconArt::isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255, so 128 splits it in half.
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QColor TrayIconArt::glyphColor(bool darkScheme)
{
    return darkScheme ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x1E, 0x1E, 0x1E);
}

QImage TrayIconArt::image(int side, bool darkScheme)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A side of zero or less gives a null image, on which no painter can begin.
    if (side <= 0)
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = glyphColor(darkScheme);
    const qreal s = side;
    // A twelfth of the side, but at least one pixel: 48 gives 4, and 8 gives 1.
    const qreal stroke = std::max<qreal>(1.0, s / 12.0);
    const QRectF sheet(s * 0.16, s * 0.12, s * 0.68, s * 0.76);
    const qreal fold = sheet.width() * 0.34;

    // The sheet with its lower right corner folded over.
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.topRight());
    outline.lineTo(sheet.right(), sheet.bottom() - fold);
    outline.lineTo(sheet.right() - fold, sheet.bottom());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    QPen pen(ink, stroke);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    QPainterPath flap;
    flap.moveTo(sheet.right(), sheet.bottom() - fold);
    flap.lineTo(sheet.right() - fold, sheet.bottom() - fold);
    flap.lineTo(sheet.right() - fold, sheet.bottom());
    flap.closeSubpath();
    // The outline is drawn unfilled; only the flap gets the ink as its brush.
    p.setBrush(ink);
    p.drawPath(flap);

    // Three lines of writing, the last one short.
    const qreal left = sheet.left() + sheet.width() * 0.2;
    const qreal right = sheet.right() - sheet.width() * 0.2;
    for (int i = 0; i < 3; ++i) {
        // The lines sit at 26, 46 and 66 percent of the sheet's height, just above the fold, which
        // starts near 70 percent.
        const qreal y = sheet.top() + sheet.height() * (0.26 + 0.2 * i);
        const qreal end = i == 2 ? left + (right - left) * 0.45 : right;
        p.drawLine(QPointF(left, y), QPointF(end, y));
    }
    return image;
}

QIcon TrayIconArt::icon(bool darkScheme)
{
    // Only the side the tray paints is drawn.
    return DrawnIcon::make({16, 22, 24, 32, 48, 64},
                           [darkScheme](int side) { return QPixmap::fromImage(image(side, darkScheme)); });
}
