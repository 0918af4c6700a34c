/*
 * Draws soft shadows by filling a shape into a transparent image, blurring it with three box
 * passes and keeping the result in a static cache. paint() serves arbitrary outlines and
 * roundedRect() serves rectangles and rings; both size the image with spread() and blur in device
 * pixels. blur() first classifies the pixels, so that a black or white shadow needs one plane and
 * other colours need four. boxPass() and blurPlane() must keep the same sums and the same
 * truncation, since blurEachChannel() and blur() are meant to agree to the bit.
 */
#include "look/CardFaceShadow.h"

#include "look/CardFaceFonts.h"

#include <QDataStream>
#include <QIODevice>
#include <QHash>
#include <QPainter>
#include <QtMath>

#include <vector>

namespace {

// One box pass of half-width r over premultiplied pixels, along rows or columns. Pixels
// are reached through one pointer and the stride: scanLine() checks for sharing each call.
void boxPass(QImage &img, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int w = img.width();
    const int h = img.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    quint32 *bits = reinterpret_cast<quint32 *>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4;
    const qsizetype lineStep = horizontal ? stride : 1;
    const qsizetype step = horizontal ? 1 : stride;
    // Pixels are overwritten in place while the sliding window still needs their old values, so
    // each line is read from this copy.
    std::vector<quint32> buf(static_cast<size_t>(len));
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        quint32 *px = bits + line * lineStep;
        for (int i = 0; i < len; ++i)
            buf[size_t(i)] = px[i * step];
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= len)
                return;
            const quint32 v = buf[size_t(i)];
            sum[0] += sign * int((v >> 24) & 0xff);
            sum[1] += sign * int((v >> 16) & 0xff);
            sum[2] += sign * int((v >> 8) & 0xff);
            sum[3] += sign * int(v & 0xff);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int i = 0; i < len; ++i) {
            px[i * step] = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16)
                | (quint32(sum[2] / window) << 8) | quint32(sum[3] / window);
            // The window moves on by one pixel: the leftmost value leaves the sums and the next
            // one on the right enters.
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

// What a shadow image holds: one colour at every opacity, so its four channels are either
// one channel and zeros (black) or four equal ones (white), and blurring one blurs all.
enum class Planes { alphaOnly, allEqual, mixed };

// Premultiplied black keeps only its alpha, and premultiplied white repeats its alpha in all four
// bytes, as in 0x80808080. An empty image passes both tests and is reported as alphaOnly; its blur
// is zero either way.
Planes planesOf(const QImage &img)
{
    bool alphaOnly = true, allEqual = true;
    for (int y = 0; y < img.height() && (alphaOnly || allEqual); ++y) {
        const quint32 *px = reinterpret_cast<const quint32 *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const quint32 v = px[x];
            alphaOnly = alphaOnly && (v & 0x00ffffff) == 0;
            allEqual = allEqual && v == (v >> 24) * 0x01010101u;
        }
    }
    return alphaOnly ? Planes::alphaOnly : allEqual ? Planes::allEqual : Planes::mixed;
}

// The passes of boxPass over one 8-bit plane, with the same sums and the same truncating
// division (looked up): the result is the channel boxPass would give, in a quarter of the
// work, and the columns are walked row by row.
void blurPlane(std::vector<quint8> &plane, int w, int h, int r)
{
    const int window = 2 * r + 1;
    // No sum can exceed 255 times the window, so the table covers each index used below. For r = 2
    // the window is 5 and the table has 1276 entries.
    std::vector<quint8> divided(size_t(255 * window + 1));
    for (size_t i = 0; i < divided.size(); ++i)
        divided[i] = quint8(int(i) / window);
    std::vector<quint8> line(size_t(std::max(w, h)));
    std::vector<quint8> next(plane.size());
    std::vector<int> sums(static_cast<size_t>(w));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            quint8 *row = plane.data() + qsizetype(y) * w;
            std::copy(row, row + w, line.begin());
            int sum = 0;
            // The window of the first pixel reaches from -r to r, but only 0 to r lies inside the
            // row.
            for (int i = 0; i <= r && i < w; ++i)
                sum += line[size_t(i)];
            for (int x = 0; x < w; ++x) {
                row[x] = divided[size_t(sum)];
                if (x - r >= 0)
                    sum -= line[size_t(x - r)];
                if (x + r + 1 < w)
                    sum += line[size_t(x + r + 1)];
            }
        }
        // For the columns, one running sum is kept per column and all of them advance together,
        // one row at a time.
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i <= r && i < h; ++i) {
            const quint8 *row = plane.data() + qsizetype(i) * w;
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            // The result goes to a second plane because rows up to r above this one are still to
            // be subtracted with their old values. The swap after the loop makes it the input of
            // the next pass.
            quint8 *out = next.data() + qsizetype(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = divided[size_t(sums[size_t(x)])];
            if (y - r >= 0) {
                const quint8 *leaving = plane.data() + qsizetype(y - r) * w;
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] -= leaving[x];
            }
            if (y + r + 1 < h) {
                const quint8 *entering = plane.data() + qsizetype(y + r + 1) * w;
                for (int x = 0; x < w; ++x)
                    sums[size_t(x)] += entering[x];
            }
        }
        plane.swap(next);
    }
}

} // namespace

namespace CardFaceShadow {

// The margin has to hold the reach of three box passes. A radius of 10 gives 18, while its box
// half-width of 5 reaches 15 pixels at a ratio of 1.
int spread(qreal radius) { return qCeil(radius * 1.6) + 2; }

namespace {

int boxRadius(qreal radiusInPixels)
{
    // Three box passes of equal width w give a Gaussian of sigma^2 = (w^2 - 1) / 4.
    const qreal sigma = radiusInPixels / 2.0;
    // Solves the formula above for w and takes (w - 1) / 2 as the half-width. A radius of 10 has
    // sigma 5, so w is about 10.05 and the half-width 4.52 rounds to 5. The minimum of 1 makes
    // even a tiny radius blur a little.
    return std::max(1, qRound((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
}

} // namespace

void blurEachChannel(QImage &image, qreal radiusInPixels)
{
    if (radiusInPixels <= 0)
        return;
    const int r = boxRadius(radiusInPixels);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

void blur(QImage &image, qreal radiusInPixels)
{
    if (radiusInPixels <= 0)
        return;
    const Planes planes = planesOf(image);
    const int w = image.width(), h = image.height();
    if (planes == Planes::mixed) {
        // A colour: each channel on a plane of its own, with blurEachChannel's sums.
        std::vector<quint8> plane(size_t(w) * size_t(h));
        for (const int shift : {24, 16, 8, 0}) {
            for (int y = 0; y < h; ++y) {
                const quint32 *px = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                for (int x = 0; x < w; ++x)
                    plane[size_t(y) * size_t(w) + size_t(x)] = quint8(px[x] >> shift);
            }
            blurPlane(plane, w, h, boxRadius(radiusInPixels));
            // Clears only the byte being replaced. The channels not yet handled must keep their
            // unblurred values, because later rounds read them from this same image.
            const quint32 keep = ~(0xffu << shift);
            for (int y = 0; y < h; ++y) {
                quint32 *px = reinterpret_cast<quint32 *>(image.scanLine(y));
                for (int x = 0; x < w; ++x)
                    px[x] = (px[x] & keep) | (quint32(plane[size_t(y) * size_t(w) + size_t(x)]) << shift);
            }
        }
        return;
    }
    std::vector<quint8> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const quint32 *px = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = quint8(px[x] >> 24);
    }
    blurPlane(alpha, w, h, boxRadius(radiusInPixels));
    // Multiplying by this spreads one blurred byte over the pixel: 0x40 becomes 0x40404040 for
    // white and 0x40000000 for black.
    const quint32 channels = planes == Planes::allEqual ? 0x01010101u : 0x01000000u;
    for (int y = 0; y < h; ++y) {
        quint32 *px = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            px[x] = alpha[size_t(y) * size_t(w) + size_t(x)] * channels;
    }
}

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal radius, QPointF offset)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int m = spread(radius);
    // The bounds already include the offset and the blur margin, so the finished image is drawn at
    // their top-left corner without further shifting.
    const QRectF bounds = shape.boundingRect().translated(offset).adjusted(-m, -m, m, m);
    // Keyed by the whole outline, so a caller that paints the same shape each frame blurs it once.
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        // The blurred pixels depend on each of these values, so one left out would let a wrong
        // image be reused. The position of the painter itself is not part of the key, and a moved
        // painter still finds its shadow.
        out << shape << color.rgba() << radius << offset << dpr;
    }
    static QHash<QByteArray, QImage> cache;
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        painter.drawImage(bounds.topLeft(), *found);
        return;
    }
    QImage img(QSize(qCeil(bounds.width() * dpr), qCeil(bounds.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends this painter before the blur writes to the pixels directly.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(dpr, dpr);
        // Follows the scale, so the shift is in logical units and puts the corner of the bounds at
        // the image's origin.
        p.translate(-bounds.topLeft() + offset);
        p.fillPath(shape, color);
    }
    blur(img, radius * dpr);
    // Set only after painting: QPainter scales by an image's pixel ratio on its own, which would
    // add to the explicit scale above.
    img.setDevicePixelRatio(dpr);
    // The cache is emptied whole rather than entry by entry, so it holds at most 33 images.
    if (cache.size() > 32)
        cache.clear();
    cache.insert(key, img);
    painter.drawImage(bounds.topLeft(), img);
}

QPixmap roundedRect(QSizeF size, qreal corner, const QColor &color, qreal radius, qreal devicePixelRatio,
                    qreal ringWidth)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(corner)
                            .arg(color.rgba(), 0, 16)
                            .arg(radius)
                            .arg(devicePixelRatio)
                            .arg(ringWidth);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int m = spread(radius);
    // The blur margin is added on both sides: a size of 100 by 40 with radius 10 gives 136 by 76
    // logical pixels.
    const QSize full(qCeil(size.width()) + 2 * m, qCeil(size.height()) + 2 * m);
    QImage img(full * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(devicePixelRatio, devicePixelRatio);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(m, m), size), corner, corner);
        // Cutting a smaller rounded rectangle out leaves the ring. Its corner shrinks by the ring
        // width to stay parallel to the outer edge, so corner 10 with ring 3 gives 7, and it stops
        // at 0 for wide rings.
        if (ringWidth > 0) {
            QPainterPath inner;
            inner.addRoundedRect(QRectF(QPointF(m, m), size).adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth),
                                 std::max(0.0, corner - ringWidth), std::max(0.0, corner - ringWidth));
            path = path.subtracted(inner);
        }
        p.fillPath(path, color);
    }
    blur(img, radius * devicePixelRatio);
    img.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 64)
        cache.clear();
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    cache.insert(key, pm);
    return pm;
}

} // namespace CardFaceShadow
