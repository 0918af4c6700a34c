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
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

} // namespace

namespace CardFaceShadow {

int spread(qreal radius) { return qCeil(radius * 1.6) + 2; }

void blur(QImage &image, qreal radiusInPixels)
{
    if (radiusInPixels <= 0)
        return;
    // Three box passes of equal width w give a Gaussian of sigma^2 = (w^2 - 1) / 4.
    const qreal sigma = radiusInPixels / 2.0;
    const int r = std::max(1, qRound((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal radius, QPointF offset)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int m = spread(radius);
    const QRectF bounds = shape.boundingRect().translated(offset).adjusted(-m, -m, m, m);
    // Keyed by the whole outline, so a caller that paints the same shape each frame blurs it once.
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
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
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(dpr, dpr);
        p.translate(-bounds.topLeft() + offset);
        p.fillPath(shape, color);
    }
    blur(img, radius * dpr);
    img.setDevicePixelRatio(dpr);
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
    const QSize full(qCeil(size.width()) + 2 * m, qCeil(size.height()) + 2 * m);
    QImage img(full * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(devicePixelRatio, devicePixelRatio);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(m, m), size), corner, corner);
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
