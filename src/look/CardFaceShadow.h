#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Soft shadows as pre-blurred images: a shape filled with the shadow colour, blurred by
// three box passes that approximate a Gaussian of sigma = radius / 2.
namespace CardFaceShadow {

// How far a shadow of `radius` reaches beyond its shape.
int spread(qreal radius);

// Blurs `image` (premultiplied ARGB) in place.
void blur(QImage &image, qreal radiusInPixels);
// The same blur done on each channel apart, whatever the image holds; blur() gives its
// result to the bit, and takes one channel for all when the image is of one black or white.
void blurEachChannel(QImage &image, qreal radiusInPixels);

// Paints the blurred shadow of `shape` moved by `offset`; the last few blurred outlines
// are kept, keyed by the outline itself.
void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal radius, QPointF offset);

// The cached shadow of a rounded rectangle of `size`; the shape's top-left sits at
// (spread, spread) in the pixmap.
// With `ringWidth` > 0 only a ring of that width inside the edge casts the shadow (a glow).
QPixmap roundedRect(QSizeF size, qreal corner, const QColor &color, qreal radius, qreal devicePixelRatio,
                    qreal ringWidth = 0);

} // namespace CardFaceShadow
