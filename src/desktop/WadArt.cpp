/*
 * Draws a crumpled paper ball into a transparent square image. The pixel side is worked out and
 * checked first, then the painter is switched to up space in points, so all later geometry is
 * independent of the scale. A wavy closed outline comes next and clips the shading, facets and
 * creases laid over it. The rim is stroked last, without the clip. The shape uses no randomness,
 * so equal arguments give the same ball.
 */
#include "desktop/WadArt.h"

#include "look/ColorBlend.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

QImage WadArt::image(const QColor &color, double size, double scale)
{
    if (!std::isfinite(size) || !std::isfinite(scale) || size <= 0 || scale <= 0)
        return {};
    const double side = std::trunc(size * scale);
    // The side is checked while still a double, since converting an out-of-range double to int is
    // undefined. Size 25 at scale 1.5 gives 37.5 and so 37 pixels; a side above 16384 also yields
    // a null image.
    if (side < 1 || side > 16384)
        return {};
    const int pixels = int(side);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in up space (origin bottom-left, y upwards), so the bright spot sits up and left.
    p.translate(0, pixels);
    // The negative y factor flips the axis, and the translation before it puts the origin on the
    // bottom edge.
    p.scale(scale, -scale);

    const double c = size / 2;
    // Two points of margin keep the rim stroke inside the bitmap: at size 40 the centre is 20 and
    // r is 18.
    const double r = c - 2;
    constexpr double pi = std::numbers::pi;

    std::array<QPointF, 13> points;
    for (int i = 0; i < 13; ++i) {
        const double a = 2 * pi * i / 13;
        // Two sine waves make the lumps. The factor stays between 0.84 - 0.16 = 0.68 and 0.84 +
        // 0.16 = 1, so no corner lies further than r from the centre.
        const double w = 0.84 + 0.1 * std::sin(3 * a + 0.7) + 0.06 * std::cos(5 * a + 1.9);
        points[std::size_t(i)] = QPointF(c + r * w * std::cos(a), c + r * w * std::sin(a));
    }
    const auto mid = [](const QPointF &a, const QPointF &b) { return (a + b) / 2; };
    QPainterPath outline;
    outline.moveTo(mid(points[12], points[0]));
    // Each corner is only a control point and the curve runs through the midpoints between
    // corners, which rounds the lumps without kinks. At i = 13 the index wraps to 0, so the last
    // curve ends where the path began.
    for (int i = 1; i <= 13; ++i)
        outline.quadTo(points[std::size_t(i - 1)], mid(points[std::size_t(i - 1)], points[std::size_t(i % 13)]));
    outline.closeSubpath();
    outline.setFillRule(Qt::WindingFill);

    const QColor base = color.toRgb().isValid() ? color.toRgb() : color;
    const QColor light = blended(base, Qt::white, 0.35);
    const QColor dark = blended(base, Qt::black, 0.38);

    const auto at = [c, r](double dx, double dy) { return QPointF(c + dx * r, c + dy * r); };
    const QPointF a = at(-0.2, 0.1);

    p.save();
    p.setClipPath(outline);
    // The focal point sits up and left of the centre, which moves the bright spot there. The
    // radius of 1.25 r lies beyond the outline, so the rim does not reach the full dark colour.
    QRadialGradient gradient(QPointF(c, c), 1.25 * r, at(-0.35, 0.35), 0);
    gradient.setColorAt(0, light);
    gradient.setColorAt(0.45, base);
    gradient.setColorAt(1, dark);
    gradient.setSpread(QGradient::PadSpread);
    p.fillRect(QRectF(0, 0, size, size), gradient);

    const QColor shade(0, 0, 0, qRound(0.1 * 255));
    const QColor gleam(255, 255, 255, qRound(0.14 * 255));
    // Offsets are fractions of r in up space. Some corners lie about 0.95 r out, where the outline
    // may be narrower, so these triangles rely on the clip.
    const std::array<std::pair<QPolygonF, QColor>, 4> facets{{
        {QPolygonF({a, at(0.5, 0.6), at(0.7, -0.1)}), shade},
        {QPolygonF({at(-0.8, -0.2), a, at(-0.3, -0.8)}), gleam},
        {QPolygonF({at(0.1, -0.4), at(0.7, -0.1), at(0.3, -0.9)}), shade},
        {QPolygonF({at(-0.6, 0.7), a, at(0.2, 0.9)}), gleam},
    }};
    p.setPen(Qt::NoPen);
    for (const auto &[triangle, fill] : facets) {
        p.setBrush(fill);
        p.drawPolygon(triangle, Qt::WindingFill);
    }

    const std::array<QPolygonF, 5> creases{{
        QPolygonF({at(-0.85, 0.15), a, at(0.5, 0.6)}),
        QPolygonF({a, at(0.1, -0.4), at(0.3, -0.9)}),
        QPolygonF({at(0.1, -0.4), at(0.7, -0.1)}),
        QPolygonF({a, at(-0.3, -0.8)}),
        QPolygonF({a, at(-0.6, 0.7)}),
    }};
    p.setBrush(Qt::NoBrush);
    QPen fold(QColor(0, 0, 0, qRound(0.22 * 255)), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen edge(QColor(255, 255, 255, qRound(0.35 * 255)), 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Each crease is a dark line with a thinner light one shifted 0.7 points right and up, so it
    // reads as a raised fold.
    for (const QPolygonF &crease : creases) {
        p.setPen(fold);
        p.drawPolyline(crease);
        p.setPen(edge);
        p.drawPolyline(crease.translated(0.7, 0.7));
    }
    p.restore();

    p.setPen(QPen(QColor(0, 0, 0, qRound(0.18 * 255)), 0.8));
    // Stroked after the restore, because the clip would cut away the outer half of the line.
    p.drawPath(outline);
    p.end();

    // Set only after painting: a painter opened on an image that already had this ratio would
    // apply the scale a second time.
    image.setDevicePixelRatio(scale);
    return image;
}
