/*
 * Holds the fast shadow blur to the result of the plain one that treats each channel separately. A
 * helper draws a card or ring with a transparent margin, both blurs work in place on equal copies,
 * and the images must match in every pixel.
 */
#include "look/CardFaceShadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

// A shape filled as the shadows fill theirs, at a pixel ratio, with room for the blur.
QImage shape(QColor color, qreal radius, qreal ratio, bool ring)
{
    // The margin is in unscaled units; the painter's scale and the image size both apply the
    // ratio, so the path below needs no scaling of its own.
    const int m = CardFaceShadow::spread(radius);
    const QSizeF size(150, 96);
    QImage img((size.toSize() + QSize(2 * m, 2 * m)) * ratio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(ratio, ratio);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(m, m), size), 12, 12);
    // Cutting out a rectangle 2 units further in, with corner radius 10 instead of 12, leaves a
    // band of even width round the corners too.
    if (ring) {
        QPainterPath inner;
        inner.addRoundedRect(QRectF(QPointF(m, m), size).adjusted(2, 2, -2, -2), 10, 10);
        path = path.subtracted(inner);
    }
    p.fillPath(path, color);
    return img;
}

} // namespace

TEST(CardFaceShadow, TheBlurGivesWhatBlurringEachChannelGivesToTheBit)
{
    // The radius is in unscaled units and the blur works in image pixels, so radius 3 at ratio 2
    // blurs by 6.
    struct Case {
        const char *what;
        QColor color;
        qreal radius, ratio;
        bool ring;
    };
    const Case cases[] = {
        {"black card shadow", QColor(0, 0, 0, 89), 20, 1, false},
        {"black, tight, dense screen", QColor(0, 0, 0, 140), 3, 2, false},
        {"white glow ring", QColor(255, 255, 255, 89), 6, 2, true},
        {"opaque white", QColor(255, 255, 255), 8, 1, false},
        {"a colour: every channel on its own", QColor(255, 225, 105, 200), 10, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QImage fast = shape(c.color, c.radius, c.ratio, c.ring);
        // The copy has to be taken before the first blur, which overwrites its image.
        QImage reference = fast.copy();
        CardFaceShadow::blur(fast, c.radius * c.ratio);
        CardFaceShadow::blurEachChannel(reference, c.radius * c.ratio);
        EXPECT_EQ(fast, reference);
        // Two blurs that both did nothing would also agree, so the result is compared with a
        // freshly drawn shape.
        EXPECT_NE(fast, shape(c.color, c.radius, c.ratio, c.ring)); // it did blur
    }

    // A patch of another colour in a black shadow: the channels are no longer one.
    QImage mixed = shape(QColor(0, 0, 0, 89), 12, 1, false);
    // The format is premultiplied, so a colour channel may not exceed alpha: 60 under 200 is
    // valid.
    for (int y = 30; y < 50; ++y)
        for (int x = 30; x < 50; ++x)
            mixed.setPixel(x, y, qRgba(60, 0, 0, 200));
    QImage reference = mixed.copy();
    CardFaceShadow::blur(mixed, 12);
    CardFaceShadow::blurEachChannel(reference, 12);
    EXPECT_EQ(mixed, reference);
}
