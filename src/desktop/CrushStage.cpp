/*
 * Draws a crush as a stack of simple layers and works out which part of the widget they touch. The
 * constructor does the costly work once, fetching the ball image and blurring the shadows, so that
 * painting a frame only places, scales and fades ready bitmaps and small shapes. Geometry and
 * frames come from the timeline in its y-up space: paint mirrors the painter to match it, while
 * region converts rectangles one by one through toWidget. The two must agree, because a layer
 * painted beyond its region would leave pixels behind on the next repaint.
 */
#include "desktop/CrushStage.h"

#include "desktop/WadArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Blurs and offsets are in points. The offsets are negative because y points up, so both shadows
// fall below their shapes.
constexpr double cardShadowBlur = 12;
constexpr double cardShadowOffset = -6;
constexpr double ballShadowBlur = 5;
constexpr double ballShadowOffset = -3;
constexpr double ballHalf = crushBallSide / 2;

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Three box passes over the alpha channel, close to a Gaussian of sigma `blur` / 2.
void boxBlurAlpha(std::vector<float> &alpha, int width, int height, int radius)
{
    if (radius < 1)
        return;
    // Results collect here and are copied back after a whole row or column, because the running
    // sum still needs the unblurred samples.
    std::vector<float> line(std::size_t(std::max(width, height)));
    const float norm = 1.0f / float(2 * radius + 1);
    auto pass = [&](int count, int length, auto index) {
        for (int c = 0; c < count; ++c) {
            // The sum starts as the window around sample 0. Samples outside the image count as
            // zero but the divisor stays the full width, so alpha fades towards the borders.
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += (k >= 0 && k < length) ? alpha[index(c, k)] : 0;
            for (int i = 0; i < length; ++i) {
                line[std::size_t(i)] = sum * norm;
                // The window slides by one sample, which keeps the cost independent of the radius.
                // With radius 2, moving on from i = 3 drops sample 1 and adds sample 6.
                const int out = i - radius;
                const int in = i + radius + 1;
                if (out >= 0)
                    sum -= alpha[index(c, out)];
                if (in < length)
                    sum += alpha[index(c, in)];
            }
            for (int i = 0; i < length; ++i)
                alpha[index(c, i)] = line[std::size_t(i)];
        }
    };
    for (int repeat = 0; repeat < 3; ++repeat) {
        pass(height, width, [width](int row, int x) { return std::size_t(row) * std::size_t(width) + std::size_t(x); });
        pass(width, height, [width](int col, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(col); });
    }
}

// A black shadow of `shape`'s alpha, blurred by `blur` points and faded to `opacity`.
QImage shadowOf(const QImage &shape, double blurPixels, double opacity)
{
    const int width = shape.width();
    const int height = shape.height();
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    // The conversion guarantees 32-bit pixels, which the QRgb cast below relies on.
    const QImage source = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] = float(qAlpha(row[x])) / 255.0f;
    }
    const double sigma = blurPixels / 2;
    // Three boxes of width w have a joint variance of (w² - 1) / 4, so w is sqrt(4σ² + 1), and
    // half of it serves as the radius. A blur of 6 pixels has σ = 3, giving 3.04, rounded to
    // radius 3 and a box of 7 pixels.
    boxBlurAlpha(alpha, width, height, int(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2)));
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = std::clamp(
                int(std::lround(alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] * opacity * 255)), 0, 255);
            // Black has zero colour channels whatever its alpha, so the pixel is already valid in
            // premultiplied form.
            row[x] = qRgba(0, 0, 0, a);
        }
    }
    return shadow;
}

// Padded by twice the blur so the shadow fades out inside the image.
QImage cardShadow(const QSizeF &size, double deviceScale)
{
    const double pad = 2 * cardShadowBlur;
    const QSizeF padded(size.width() + 2 * pad, size.height() + 2 * pad);
    // A 12-point blur looks the same from a half-resolution bitmap, which is four times cheaper
    // to blur; a large card gets a coarser one still instead of a huge bitmap.
    const double scale = std::min({deviceScale, 0.5, 512 / std::max(padded.width(), padded.height())});
    // A 200 x 100 card pads to 248 x 148 points and, at scale 0.5, takes 124 x 74 pixels. A card
    // 2000 points wide pads to 2048 and drops to scale 0.25.
    const QSize pixels(std::max(1, int(std::ceil(padded.width() * scale))),
                       std::max(1, int(std::ceil(padded.height() * scale))));
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends the painter before shadowOf reads the image.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(pad, pad), size), 8, 8);
    }
    // The blur is given in bitmap pixels, so it has to shrink with the same scale as the shape.
    return shadowOf(shape, cardShadowBlur * scale, 0.28);
}

// Works in device pixels throughout, unlike cardShadow, so the result matches the ball's own
// resolution. A null ball gives a null shadow, which paint skips.
QImage ballShadow(const QImage &ball, double deviceScale)
{
    if (ball.isNull())
        return {};
    const int pad = int(std::ceil(2 * ballShadowBlur * deviceScale));
    QImage shape(ball.width() + 2 * pad, ball.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        // With a pixel ratio of 1 the ball is copied pixel for pixel; a ratio of 2 would draw it
        // at half the size inside the padding.
        QImage plain = ball;
        plain.setDevicePixelRatio(1);
        p.drawImage(QPoint(pad, pad), plain);
    }
    return shadowOf(shape, ballShadowBlur * deviceScale, 0.35);
}

} // namespace

CrushStage::CrushStage(CrushTimeline timeline, double deviceScale, QImage picture)
    : m_timeline(std::move(timeline)), m_picture(std::move(picture))
{
    // Zero, negative, infinite and NaN scales fall back to 1, as the bitmap sizes are derived from
    // this value.
    const double scale = std::isfinite(deviceScale) && deviceScale > 0 ? deviceScale : 1;
    m_ball = WadArt::image(m_timeline.geometry().color, crushBallSide, scale);
    m_ballShadow = ballShadow(m_ball, scale);
    const QSizeF card = m_timeline.geometry().cardSize;
    // Empty, huge or NaN card sizes fail these comparisons and leave the shadow null, which paint
    // treats as nothing to draw.
    if (m_picture.isNull() && card.width() > 0 && card.height() > 0 && card.width() < 1e5 && card.height() < 1e5)
        m_cardShadow = cardShadow(card, scale);
}

QRect CrushStage::toWidget(const QRectF &upRect) const
{
    // In up space y is the lower edge, so the widget's top is the height minus the upper edge. On
    // a 900-point surface, y = 100 with height 50 gives a top of 750.
    const QRectF widget(upRect.x(), surfaceHeight() - upRect.y() - upRect.height(), upRect.width(), upRect.height());
    // Rounds outwards and adds a pixel on each side for antialiased edges.
    return widget.toAlignedRect().adjusted(-1, -1, 1, 1);
}

// Layers with zero opacity add nothing, so the repainted area shrinks as they vanish. When a size,
// pen or offset changes in paint, the margins here must follow.
QRegion CrushStage::region(const CrushFrame &frame) const
{
    QRegion region;
    const auto &card = frame.card;
    if (card.opacity > 0) {
        // Subtracting the negative offset gives 24 + 6 = 30, enough for the blur plus its drop. It
        // is applied before the transform because the shadow is scaled and turned along with the
        // card.
        const double pad = 2 * cardShadowBlur - cardShadowOffset;
        // The calls apply to points in reverse: scale, turn, then move, the same order paint uses.
        QTransform t;
        t.translate(card.position.x(), card.position.y());
        t.rotateRadians(card.transform.rotation);
        t.scale(card.transform.scaleX, card.transform.scaleY);
        const QSizeF s = card.size;
        region += toWidget(
            t.mapRect(QRectF(-s.width() / 2 - pad, -s.height() / 2 - pad, s.width() + 2 * pad, s.height() + 2 * pad)));
    }
    const auto &ball = frame.ball;
    if (ball.opacity > 0) {
        // Half the diagonal, about 32.5 points, covers the square art at any angle, and the larger
        // squash axis stretches it. The extra 13 makes room for the shadow.
        const double reach = ballHalf * std::sqrt(2.0) * std::max(std::abs(ball.squash.x), std::abs(ball.squash.y))
            + 2 * ballShadowBlur - ballShadowOffset;
        region += toWidget(QRectF(ball.position.x() - reach, ball.position.y() - reach, 2 * reach, 2 * reach));
    }
    // The largest scrap is 4 x 5.6, whose half diagonal of about 3.4 fits the fixed half side of 4
    // at any rotation.
    for (const auto &scrap : frame.debris) {
        if (scrap.opacity > 0)
            region += toWidget(QRectF(scrap.position - QPointF(4, 4), QSizeF(8, 8)));
    }
    if (frame.ring.opacity > 0) {
        const double half = frame.ring.side / 2 * std::abs(frame.ring.scale) + 2;
        region += toWidget(QRectF(frame.ring.center - QPointF(half, half), QSizeF(2 * half, 2 * half)));
    }
    for (const auto &sparkle : frame.sparkles) {
        if (sparkle.opacity > 0) {
            const double half = 2.5 * std::abs(sparkle.scale) + 1;
            region += toWidget(QRectF(sparkle.position - QPointF(half, half), QSizeF(2 * half, 2 * half)));
        }
    }
    return region;
}

void CrushStage::paint(QPainter &painter, const CrushFrame &frame) const
{
    const CrushGeometry &g = m_timeline.geometry();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter works in the timeline's up space.
    painter.translate(0, surfaceHeight());
    // Mirroring also makes positive angles turn anticlockwise on screen, as the timeline expects.
    // Bitmaps would now appear upside down, hence the second flip where they are drawn.
    painter.scale(1, -1);

    const auto &card = frame.card;
    if (card.opacity > 0) {
        painter.save();
        painter.translate(card.position);
        painter.rotate(degrees(card.transform.rotation));
        painter.scale(card.transform.scaleX, card.transform.scaleY);
        painter.setOpacity(card.opacity);
        const double w = card.size.width();
        const double h = card.size.height();
        if (!m_cardShadow.isNull()) {
            const double pad = 2 * cardShadowBlur;
            // The offset lies in the card's own axes, so the shadow turns with it. Its shape is
            // the same upside down and needs no flip.
            painter.drawImage(QRectF(-w / 2 - pad, -h / 2 - pad + cardShadowOffset, w + 2 * pad, h + 2 * pad),
                              m_cardShadow);
        }
        // Never more than half the shorter side: a card 10 points high gets radius 5 instead of 8.
        const double radius = std::clamp(card.cornerRadius, 0.0, std::min(w, h) / 2);
        const QRectF rect(-w / 2, -h / 2, w, h);
        if (m_picture.isNull()) {
            painter.setPen(QPen(QColor(0, 0, 0, 31), 0.5));
            painter.setBrush(g.color);
            painter.drawRoundedRect(rect, radius, radius);
        } else {
            // The note as it was drawn, rounding off as it balls up. The painter is y-up here.
            QPainterPath round;
            round.addRoundedRect(rect, radius, radius);
            // Intersecting keeps a clip the caller has already set.
            painter.setClipPath(round, Qt::IntersectClip);
            painter.scale(1, -1); // the rectangle is centred, so only the picture turns upright
            painter.drawImage(rect, m_picture);
        }
        painter.restore();
    }

    const auto &ball = frame.ball;
    if (ball.opacity > 0 && !m_ball.isNull()) {
        painter.save();
        // The ball vanishes below the mouth line, in a column a little wider than the Trash.
        const QRectF reach(ball.position - QPointF(2 * crushBallSide, 2 * crushBallSide),
                           QSizeF(4 * crushBallSide, 4 * crushBallSide));
        // Set before the translation because the mask is in stage coordinates. Subtracting the
        // column leaves the ball visible above the mouth line and to either side.
        if (reach.intersects(frame.ballMask))
            painter.setClipRegion(QRegion(reach.toAlignedRect()) - QRegion(frame.ballMask.toRect()));
        painter.translate(ball.position);
        painter.setOpacity(ball.opacity);
        const auto drawArt = [&](const QImage &art, double pad) {
            painter.save();
            // The art is turned first and squashed afterwards, so the squash stays along the
            // screen's axes however far the ball has spun.
            painter.scale(ball.squash.x, ball.squash.y);
            painter.rotate(degrees(ball.rotation));
            painter.scale(1, -1); // bitmaps are stored top row first
            painter.drawImage(
                QRectF(-ballHalf - pad, -ballHalf - pad, crushBallSide + 2 * pad, crushBallSide + 2 * pad), art);
            painter.restore();
        };
        if (!m_ballShadow.isNull()) {
            painter.save();
            // Moved outside the spin and squash, so the shadow stays directly below the ball as it
            // rolls.
            painter.translate(0, ballShadowOffset);
            // Turns the padding from pixels back into points: at ratio 2, 20 pixels on each side
            // become 10 points.
            const double pad = (m_ballShadow.width() - m_ball.width()) / 2.0 / m_ball.devicePixelRatio();
            drawArt(m_ballShadow, pad);
            painter.restore();
        }
        drawArt(m_ball, 0);
        painter.restore();
    }

    painter.setPen(Qt::NoPen);
    for (const auto &scrap : frame.debris) {
        if (scrap.opacity <= 0)
            continue;
        painter.save();
        painter.translate(scrap.position);
        painter.rotate(degrees(scrap.rotation));
        painter.setOpacity(scrap.opacity);
        painter.setBrush(scrap.color);
        // Centred on the origin so that the scrap spins about its own middle.
        painter.drawRoundedRect(
            QRectF(-scrap.size.width() / 2, -scrap.size.height() / 2, scrap.size.width(), scrap.size.height()), 1, 1);
        painter.restore();
    }

    const auto &ring = frame.ring;
    // The ellipse is inset by 2 points on each side, so a side of 4 or less would leave it no
    // diameter.
    if (ring.opacity > 0 && ring.side > 4) {
        painter.save();
        painter.translate(ring.center);
        painter.scale(ring.scale, ring.scale);
        painter.setOpacity(ring.opacity);
        painter.setPen(QPen(QColor(255, 255, 255, 166), 1.5));
        painter.setBrush(QColor(255, 255, 255, 18));
        const double d = ring.side - 4;
        painter.drawEllipse(QRectF(-d / 2, -d / 2, d, d));
        painter.restore();
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 217));
    for (const auto &sparkle : frame.sparkles) {
        if (sparkle.opacity <= 0)
            continue;
        painter.save();
        painter.translate(sparkle.position);
        painter.scale(sparkle.scale, sparkle.scale);
        painter.setOpacity(sparkle.opacity);
        painter.drawEllipse(QRectF(-2.5, -2.5, 5, 5));
        painter.restore();
    }
    painter.restore();
}
