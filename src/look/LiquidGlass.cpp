/*
 * Paints the glass look in layers: a material fill, a sheen of two gradients and a rim of three
 * strokes, all following one continuous-corner outline. LiquidGlassBoardModifier fills the
 * background from an event filter before its content paints, and keeps the sheen and rim as child
 * widgets above the content. The rim's soft line is costly, so it is blurred once per size, radius
 * and pixel ratio and then served from a cache. HoverPlate is separate: it watches a target
 * widget, fades a level between 0 and 1 and paints a capsule with the resulting opacity.
 */
#include "look/LiquidGlass.h"

#include "look/Animation.h"
#include "platform/Accessibility.h"
#include "platform/Compositor.h"

#include <QApplication>
#include <QCache>
#include <QCursor>
#include <QChildEvent>
#include <QEvent>
#include <QHoverEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <vector>

// Looks the number up among the listed variants instead of casting it, so an unknown number gives
// nullopt. A new variant has to be added to this list to be found.
std::optional<GlassVariant> glassVariantFromRawValue(int raw)
{
    for (GlassVariant variant : {GlassVariant::soft, GlassVariant::clear, GlassVariant::dense})
        if (rawValue(variant) == raw)
            return variant;
    return std::nullopt;
}

namespace {

// A continuous corner reaches this far along each edge, in corner radii.
constexpr qreal cornerReach = 1.528665;
// Its single cubic's control points sit this far from the corner, in corner radii.
constexpr qreal cornerHandle = 0.2715;

QPen strokePen(const QBrush &brush, qreal width)
{
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QLinearGradient unitGradient(QPointF from, QPointF to, std::initializer_list<QGradientStop> stops)
{
    QLinearGradient gradient(from, to);
    // In object mode the points are fractions of the bounding box of what is drawn, so 0 to 1
    // spans the shape at whatever size it has.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops(QGradientStops(stops));
    return gradient;
}

QColor white(qreal opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

// The blur of an image whose four channels are equal (white at any opacity), on one
// plane: each pixel's sum takes the same terms in the same order as the four-channel passes
// below, less the zero ones, which add nothing to a float sum, so the result is theirs to
// the bit. Each lit pixel is spread over its window, and the empty middle of a ring costs
// nothing.
// The lit pixels' columns of a row, left to right; runs of four empty pixels are skipped at once.
template <typename Pixel>
void litColumns(const Pixel *row, int w, std::vector<int> &out)
{
    out.clear();
    int x = 0;
    while (x < w) {
        // The bound is tested first, so the four reads never pass the end of the row.
        if (x + 4 <= w && (row[x] | row[x + 1] | row[x + 2] | row[x + 3]) == 0) {
            x += 4;
            continue;
        }
        if (row[x] != 0)
            out.push_back(x);
        ++x;
    }
}

// Blurs in place, first along the rows into a byte plane and then down the columns back into the
// image. The kernel must hold 2 * radius + 1 weights, and the image must be 32 bits per pixel with
// four equal channels, since only alpha is read and its result is copied to all four.
void blurOneChannel(QImage &image, const std::vector<float> &kernel, int radius)
{
    const int w = image.width();
    const int h = image.height();
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    // lround() of a sum, which is never negative: in double the half is added exactly.
    const auto level = [](float sum) { return std::min(int(double(sum) + 0.5), 255); };
    // Along the rows. Only the columns within reach of a lit pixel take a sum; the rest stay 0.
    std::vector<quint8> across(size_t(w) * size_t(h), 0);
    std::vector<float> sums(static_cast<size_t>(w), 0.0f);
    std::vector<int> lit;
    for (int y = 0; y < h; ++y) {
        const QRgb *row = bits + y * stride;
        litColumns(row, w, lit);
        for (const int x : lit) {
            const float a = float(qAlpha(row[x]));
            for (int i = std::max(0, x - radius); i <= std::min(w - 1, x + radius); ++i)
                sums[size_t(i)] += kernel[size_t(x - i + radius)] * a;
        }
        quint8 *out = across.data() + qsizetype(y) * w;
        // Levels are taken only after all lit pixels of the row have been added. Windows of
        // neighbouring pixels overlap, so a column may be written more than once, each time with
        // the same value.
        for (const int x : lit)
            for (int i = std::max(0, x - radius); i <= std::min(w - 1, x + radius); ++i)
                out[i] = quint8(level(sums[size_t(i)]));
        // Clears just the columns that were touched, which leaves the sums at zero for the next
        // row at a cost that follows the number of lit pixels.
        for (const int x : lit)
            for (int i = std::max(0, x - radius); i <= std::min(w - 1, x + radius); ++i)
                sums[size_t(i)] = 0;
    }
    // Down the columns, row by row: the rows still taking sums sit in a ring of 2r + 1, and
    // each row of the result is done once no later row reaches it.
    const int window = 2 * radius + 1;
    std::vector<float> pending(size_t(window) * size_t(w), 0.0f);
    std::vector<std::vector<int>> litRows(static_cast<size_t>(window));
    const auto slot = [&](int y) { return pending.data() + qsizetype(y % window) * w; };
    // Runs radius rows past the end, because result row h - 1 is complete only at y = h - 1 +
    // radius.
    for (int y = 0; y < h + radius; ++y) {
        if (y < h) {
            const quint8 *row = across.data() + qsizetype(y) * w;
            std::vector<int> &columns = litRows[size_t(y % window)];
            litColumns(row, w, columns);
            // Each row below takes this row's term once, so the order of the loops keeps every
            // sum's order.
            for (int i = std::max(0, y - radius); i <= std::min(h - 1, y + radius); ++i) {
                float *sum = slot(i);
                const float weight = kernel[size_t(y - i + radius)];
                for (const int x : columns)
                    sum[x] += weight * float(row[x]);
            }
        }
        // Row y is the last one to reach result row y - radius, so that row can be written now.
        // With radius 3, row 0 is finished at y = 3.
        const int done = y - radius;
        if (done < 0)
            continue;
        float *sum = slot(done);
        QRgb *out = bits + done * stride;
        // The source pixels can be overwritten here, as the first pass has already read the whole
        // image into across.
        std::fill(out, out + w, QRgb(0));
        // The rows that reached this one are done - r .. done + r; the oldest of them leaves
        // the ring next, when row y + 1 takes its place.
        for (int from = std::max(0, done - radius); from <= std::min(h - 1, done + radius); ++from)
            for (const int x : litRows[size_t(from % window)])
                out[x] = QRgb(level(sum[x])) * 0x01010101u;
        // The next y starts adding to row y + 1 + radius, which shares this slot of the ring, so
        // the old sums must be gone by then.
        for (int from = std::max(0, done - radius); from <= std::min(h - 1, done + radius); ++from)
            for (const int x : litRows[size_t(from % window)])
                sum[x] = 0;
    }
}

} // namespace

// Applies a Gaussian as two one-dimensional passes, each rounded to 8 bits. Sigma is in image
// pixels and must be above zero, since the kernel divides by its square. The result is
// premultiplied ARGB of the same size, and what lies beyond the edges counts as transparent, so a
// caller needs an empty margin to keep the whole blur.
QImage LiquidGlass::gaussianBlur(QImage source, qreal sigma)
{
    QImage image = std::move(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three sigmas hold nearly all of the curve's weight: sigma 2 gives a radius of 6 and a kernel
    // of 13 weights.
    const int radius = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-float(i * i) / float(2 * sigma * sigma));
        sum += kernel[size_t(i + radius)];
    }
    // Scaling the weights to a sum of 1 keeps an evenly filled area at its level, despite the
    // cut-off tails.
    for (float &k : kernel)
        k /= sum;

    const int w = image.width();
    const int h = image.height();
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    std::vector<float> line(size_t(std::max(w, h)) * 4);
    std::vector<int> opaque(size_t(std::max(w, h)) + 1);
    // White at any opacity has four equal channels, and they stay equal through the blur:
    // one is worked out for all (the rim's line is white).
    bool oneChannel = true;
    for (int y = 0; y < h && oneChannel; ++y) {
        const QRgb *row = bits + y * stride;
        QRgb differs = 0;
        for (int x = 0; x < w; ++x)
            differs |= row[x] ^ (qAlpha(row[x]) * 0x01010101u);
        oneChannel = differs == 0;
    }
    if (oneChannel) {
        blurOneChannel(image, kernel, radius);
        return image;
    }
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        const qsizetype step = horizontal ? 1 : stride;
        for (int l = 0; l < lines; ++l) {
            QRgb *px = bits + (horizontal ? l * stride : l);
            auto pixel = [&](int i) -> QRgb & { return px[i * step]; };
            // Running count of non-empty pixels: a window over empty pixels stays empty,
            // which is most of a thin rim's image.
            opaque[0] = 0;
            // Entry i + 1 counts the filled pixels from 0 to i, so two equal entries at the ends
            // of a window mean that it is empty.
            for (int i = 0; i < length; ++i)
                opaque[size_t(i + 1)] = opaque[size_t(i)] + (pixel(i) != 0 ? 1 : 0);
            for (int i = 0; i < length; ++i) {
                float acc[4] = {0, 0, 0, 0};
                const int from = std::max(0, i - radius);
                const int to = std::min(length - 1, i + radius);
                if (opaque[size_t(to + 1)] != opaque[size_t(from)] && oneChannel) {
                    for (int k = -radius; k <= radius; ++k) {
                        const int j = i + k;
                        if (j >= 0 && j < length)
                            acc[0] += kernel[size_t(k + radius)] * float(qAlpha(pixel(j)));
                    }
                } else if (opaque[size_t(to + 1)] != opaque[size_t(from)]) {
                    for (int k = -radius; k <= radius; ++k) {
                        const int j = i + k;
                        if (j < 0 || j >= length)
                            continue;
                        const QRgb p = pixel(j);
                        const float weight = kernel[size_t(k + radius)];
                        acc[0] += weight * float(qAlpha(p));
                        acc[1] += weight * float(qRed(p));
                        acc[2] += weight * float(qGreen(p));
                        acc[3] += weight * float(qBlue(p));
                    }
                }
                // Results wait in a separate line, because later windows still read the unblurred
                // pixels.
                std::copy(acc, acc + 4, line.begin() + i * 4);
            }
            for (int i = 0; i < length; ++i) {
                auto v = [&](int c) { return std::clamp(int(std::lround(line[size_t(i * 4 + c)])), 0, 255); };
                const int a = v(0);
                // Each channel is rounded separately and could end above alpha, which
                // premultiplied pixels do not allow, so colours are capped at alpha.
                pixel(i) = oneChannel ? QRgb(a) * 0x01010101u
                                      : qRgba(std::min(v(1), a), std::min(v(2), a), std::min(v(3), a), a);
            }
        }
    };
    pass(true);
    pass(false);
    return image;
}

namespace {

// The rim's soft outer line, drawn and blurred once per size, radius and pixel ratio, with
// the parts of the image that hold anything: the ring leaves most of it empty.
struct SoftRim {
    QImage image;
    QList<QRect> parts; // in image pixels
};

// Scans the image in tiles of 32 pixels and joins neighbouring filled tiles of a tile row into one
// rectangle. With the first two tiles of a 100 pixel wide row filled and the third empty, the part
// is 64 wide. The parts never overlap, so drawing them all blends each pixel once.
QList<QRect> nonEmptyParts(const QImage &image)
{
    constexpr int tile = 32;
    QList<QRect> parts;
    const auto tileEmpty = [&](int x0, int y0) {
        const int x1 = std::min(image.width(), x0 + tile);
        const int y1 = std::min(image.height(), y0 + tile);
        for (int y = y0; y < y1; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = x0; x < x1; ++x)
                if (line[x] != 0)
                    return false;
        }
        return true;
    };
    for (int y = 0; y < image.height(); y += tile) {
        const int h = std::min(tile, image.height() - y);
        int runStart = -1;
        for (int x = 0; x < image.width(); x += tile) {
            const bool filled = !tileEmpty(x, y);
            if (filled && runStart < 0)
                runStart = x;
            if (!filled && runStart >= 0) {
                parts.append(QRect(runStart, y, x - runStart, h));
                runStart = -1;
            }
        }
        if (runStart >= 0)
            parts.append(QRect(runStart, y, image.width() - runStart, h));
    }
    return parts;
}

// Returns a copy, so a later eviction from the cache cannot pull the image away from the caller;
// the copied image shares its pixels. The margin is not part of the key, so calls have to agree on
// one value, as paintRim does with its constant.
SoftRim softRimLine(const QSizeF &size, qreal cornerRadius, qreal ratio, int margin)
{
    static QCache<QString, SoftRim> cache(24);
    const QString key = QStringLiteral("%1x%2/%3@%4").arg(size.width()).arg(size.height()).arg(cornerRadius).arg(ratio);
    if (SoftRim *hit = cache.object(key))
        return *hit;
    // The margin of 4 that paintRim passes has room for half the line, 0.8, plus the blur's reach
    // of three sigmas, 3.0.
    const QSize pixels((QSizeF(size) + QSizeF(2 * margin, 2 * margin)).toSize() * ratio);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.translate(margin, margin);
        p.setPen(strokePen(white(0.16), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LiquidGlass::continuousRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius));
    }
    SoftRim rim;
    // Sigma grows with the pixel ratio, so the line looks equally soft in logical units on each
    // screen.
    rim.image = LiquidGlass::gaussianBlur(std::move(image), 1.0 * ratio);
    rim.image.setDevicePixelRatio(ratio);
    rim.parts = nonEmptyParts(rim.image);
    // The cache takes ownership of the new object and deletes it when it is evicted.
    cache.insert(key, new SoftRim(rim));
    return rim;
}

// The default is a function that asks again at each call, so a paint uses the compositor's state
// at that moment instead of one stored at construction.
std::function<bool()> orCompositor(std::function<bool()> translucent)
{
    if (translucent)
        return translucent;
    return [] { return compositorActive(); };
}

std::function<bool()> orDesktopReduceMotion(std::function<bool()> reduceMotion)
{
    if (reduceMotion)
        return reduceMotion;
    return &Accessibility::sharedReduceMotion;
}

} // namespace

namespace LiquidGlass {

// Builds a closed outline clockwise from the top edge, with one cubic per corner. An empty
// rectangle gives an empty path, and a radius of zero or less gives a plain rectangle.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal cornerRadius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal halfShort = std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::max<qreal>(0, cornerRadius);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // The long curves of two corners would overlap on a short side, so circular arcs take over
    // there. A 390 square with radius 26 needs 39.7 of its 195 and keeps the continuous corner; a
    // height of 30 with radius 15 needs 22.9 of 15 and gets arcs.
    if (r * cornerReach > halfShort) {
        const qreal circular = std::min(r, halfShort);
        path.addRoundedRect(rect, circular, circular);
        return path;
    }
    const qreal a = r * cornerReach;
    const qreal c = r * cornerHandle;
    const qreal l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    path.moveTo(l + a, t);
    path.lineTo(rr - a, t);
    // Both control points lie on the edges themselves, so the curve leaves and meets the straight
    // lines without a kink.
    path.cubicTo(rr - c, t, rr, t + c, rr, t + a);
    path.lineTo(rr, b - a);
    path.cubicTo(rr, b - c, rr - c, b, rr - a, b);
    path.lineTo(l + a, b);
    path.cubicTo(l + c, b, l, b - c, l, b - a);
    path.lineTo(l, t + a);
    path.cubicTo(l, t + c, l + c, t, l + a, t);
    path.closeSubpath();
    return path;
}

QPainterPath continuousCapsule(const QRectF &rect)
{
    // Half the short side is always too large for the continuous corner, so the ends come out as
    // circular arcs.
    return continuousRoundedRect(rect, std::min(rect.width(), rect.height()) / 2);
}

QRegion continuousRoundedRegion(const QSize &size, qreal cornerRadius)
{
    if (size.isEmpty())
        return QRegion();
    const QPainterPath shape = continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), cornerRadius);
    // The outline is flattened and rounded to whole pixels, as a region has no partial coverage.
    return QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill);
}

// Blur is asked about only for a translucent window; an opaque one takes its solid colour either
// way.
QColor materialColor(bool translucent) { return materialColor(translucent, translucent && backdropBlurAvailable()); }

// There are three cases: solid grey without translucency, a black dim that lets a blurred backdrop
// show, and a nearly opaque grey (247 of 255) when nothing blurs what is behind the window.
QColor materialColor(bool translucent, bool blurred)
{
    if (!translucent)
        return QColor(34, 34, 38);
    if (blurred)
        return QColor(0, 0, 0, qRound(backdropDim * 255));
    return QColor(24, 24, 28, 247);
}

void paintBackground(QPainter &painter, const QRectF &rect, qreal cornerRadius, bool translucent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(materialColor(translucent));
    painter.drawPath(continuousRoundedRect(rect, cornerRadius));
    painter.restore();
}

// The first gradient lightens the top and has faded out at 38 percent of the height. The second
// runs corner to corner, from faint white over nothing at the middle to faint black. Both fill the
// same outline, so the sheen never leaves the shape.
void paintSheen(QPainter &painter, const QRectF &rect, qreal cornerRadius)
{
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(unitGradient({0, 0}, {0, 1}, {{0, white(0.11)}, {0.16, white(0.03)}, {0.38, Qt::transparent}}));
    painter.drawPath(shape);
    QColor black(Qt::black);
    black.setAlphaF(0.08f);
    painter.setBrush(unitGradient({0, 0}, {1, 1}, {{0, white(0.05)}, {0.5, Qt::transparent}, {1.0, black}}));
    painter.drawPath(shape);
    painter.restore();
}

void paintRim(QPainter &painter, const QRectF &rect, qreal cornerRadius)
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);

    // 1: a soft line centred on the outline.
    constexpr int margin = 4;
    // The soft line is made at the device's own pixel ratio, so its pixels are not resampled when
    // it is drawn unscaled.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const SoftRim soft = softRimLine(rect.size(), cornerRadius, ratio, margin);
    const QPointF origin = rect.topLeft() - QPointF(margin, margin);
    // With a scaled or rotated painter the edges of the separate parts can fall between pixels, so
    // the image is then drawn in one piece.
    if (painter.transform().type() <= QTransform::TxTranslate) {
        // Only the parts that hold the line: blending the empty middle changes nothing.
        for (const QRect &part : soft.parts)
            painter.drawImage(origin + QPointF(part.topLeft()) / ratio, soft.image, part);
    } else {
        painter.drawImage(origin, soft.image);
    }

    // 2: a diagonal line just inside the outline.
    const qreal inner = 0.9;
    painter.setPen(strokePen(
        unitGradient(
            {0, 0}, {1, 1},
            {{0, white(0.72)}, {0.18, white(0.28)}, {0.48, white(0.06)}, {0.78, white(0.16)}, {1.0, white(0.40)}}),
        inner));
    painter.drawPath(
        continuousRoundedRect(rect.adjusted(inner / 2, inner / 2, -inner / 2, -inner / 2), cornerRadius - inner / 2));

    // 3: a top highlight inside the rectangle inset by 1.05.
    const qreal inset = 1.05;
    const qreal top = 0.55;
    // The inset plus half the line width gives 1.325, which leaves the outer edge of the highlight
    // exactly 1.05 inside the rectangle.
    const qreal total = inset + top / 2;
    painter.setPen(
        strokePen(unitGradient({0, 0}, {0, 1}, {{0, white(0.20)}, {0.5, white(0.04)}, {1.0, Qt::transparent}}), top));
    painter.drawPath(continuousRoundedRect(rect.adjusted(total, total, -total, -total), cornerRadius - total));
    painter.restore();
}

qreal hoverPlateOpacity(bool active, bool hovering)
{
    // The active state wins over hovering, so an active plate does not change when the pointer
    // enters.
    if (active)
        return 0.16;
    return hovering ? 0.11 : 0.0;
}

void paintHoverPlate(QPainter &painter, const QRectF &rect, qreal opacity)
{
    if (opacity <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(opacity));
    painter.drawPath(continuousCapsule(rect));
    painter.restore();
}

} // namespace LiquidGlass

LiquidGlassBackground::LiquidGlassBackground(qreal cornerRadius, GlassVariant variant,
                                             std::function<bool()> translucent, QWidget *parent)
    : QWidget(parent), m_cornerRadius(cornerRadius), m_variant(variant),
      m_translucent(orCompositor(std::move(translucent)))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void LiquidGlassBackground::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
}

void LiquidGlassBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Translucency is asked for at each paint, so a change shows with the next repaint.
    LiquidGlass::paintBackground(painter, rect(), m_cornerRadius, m_translucent && m_translucent());
}

namespace {
// For layers that lie above other widgets: clicks pass through to what is below, no background is
// filled in, and focus never lands on them.
void makePaintOnly(QWidget *widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setFocusPolicy(Qt::NoFocus);
}
} // namespace

LiquidGlassSheen::LiquidGlassSheen(qreal cornerRadius, QWidget *parent) : QWidget(parent), m_cornerRadius(cornerRadius)
{
    makePaintOnly(this);
}

void LiquidGlassSheen::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void LiquidGlassSheen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    LiquidGlass::paintSheen(painter, rect(), m_cornerRadius);
}

LiquidGlassRim::LiquidGlassRim(qreal cornerRadius, QWidget *parent) : QWidget(parent), m_cornerRadius(cornerRadius)
{
    makePaintOnly(this);
}

void LiquidGlassRim::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void LiquidGlassRim::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    LiquidGlass::paintRim(painter, rect(), m_cornerRadius);
}

// The modifier and both layers are children of the content, which therefore owns and deletes them.
LiquidGlassBoardModifier::LiquidGlassBoardModifier(QWidget *content, qreal cornerRadius,
                                                   std::function<bool()> translucent)
    : QObject(content), m_content(content), m_cornerRadius(cornerRadius),
      m_translucent(orCompositor(std::move(translucent)))
{
    m_sheen = new LiquidGlassSheen(cornerRadius, content);
    m_rim = new LiquidGlassRim(cornerRadius, content);
    for (QWidget *layer : {static_cast<QWidget *>(m_sheen), static_cast<QWidget *>(m_rim)}) {
        layer->setGeometry(content->rect());
        layer->show();
    }
    keepOnTop();
    // Installed last, so the creation of the two layers is not reported to this filter.
    content->installEventFilter(this);
}

// The order matters: the rim is raised second and so ends above the sheen.
void LiquidGlassBoardModifier::keepOnTop()
{
    if (m_sheen)
        m_sheen->raise();
    if (m_rim)
        m_rim->raise();
}

// Returns false in each case, so the content still handles its events itself, including the paint
// that follows the background.
bool LiquidGlassBoardModifier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_content)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        // Under the content's own painting; the content paints next.
        QPainter painter(m_content);
        // The painter ends with this block, before the content opens its own; a widget takes only
        // one active painter at a time.
        LiquidGlass::paintBackground(painter, m_content->rect(), m_cornerRadius, m_translucent && m_translucent());
        break;
    }
    case QEvent::Resize:
        for (QWidget *layer : {static_cast<QWidget *>(m_sheen), static_cast<QWidget *>(m_rim)})
            if (layer)
                layer->setGeometry(m_content->rect());
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildPolished: {
        // New children would otherwise cover the sheen and rim.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // The child may still be under construction at ChildAdded, so its pointer is only compared
        // and never used.
        if (child != m_sheen && child != m_rim)
            keepOnTop();
        break;
    }
    default:
        break;
    }
    return false;
}

HoverPlate::HoverPlate(QWidget *target, bool active, std::function<bool()> reduceMotion)
    : QObject(target), m_target(target), m_active(active),
      m_reduceMotion(orDesktopReduceMotion(std::move(reduceMotion)))
{
    // Qt sends hover events only to widgets with this attribute, and the filter depends on them.
    target->setAttribute(Qt::WA_Hover);
    target->installEventFilter(this);
}

void HoverPlate::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_target->update();
}

// While inactive, the full hover opacity is scaled by the fade: a level of 0.5 gives 0.055. An
// active plate ignores the level and switches without a fade.
qreal HoverPlate::opacity() const
{
    if (m_active)
        return LiquidGlass::hoverPlateOpacity(true, m_hovering);
    return LiquidGlass::hoverPlateOpacity(false, true) * m_hoverLevel;
}

void HoverPlate::paint(QPainter &painter) const { LiquidGlass::paintHoverPlate(painter, m_target->rect(), opacity()); }

// Tests the capsule instead of the rectangle, so the pointer does not light the plate from the
// empty corners.
bool HoverPlate::hitTest(const QPointF &point) const
{
    return LiquidGlass::continuousCapsule(m_target->rect()).contains(point);
}

void HoverPlate::setHovering(bool hovering)
{
    // Each mouse move over the target calls this, so the early return keeps the fade from
    // restarting and the application filter from being installed again.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // While lit, every pointer or window change in the application is a reason to look again.
    if (hovering)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    // The old fade must end first, or two animations would write the level in turn.
    if (m_fade)
        m_fade->stop();
    const bool reduce = m_reduceMotion && m_reduceMotion();
    QPointer<QWidget> target(m_target);
    // Starts from the current level, so leaving halfway through a fade-in at 0.6 runs from 0.6 to
    // 0 without a jump. With reduced motion the callback runs at once and m_fade becomes null.
    m_fade = Animation::eased(
        this, m_hoverLevel, hovering ? 1.0 : 0.0, LiquidGlass::hoverFadeMs, Animation::easeOut(),
        [this, target](const QVariant &value) {
            m_hoverLevel = value.toReal();
            if (target)
                target->update();
        },
        {}, reduce);
}

// Compares the real pointer position with the target, for cases in which no leave event arrives.
// It can only keep the plate lit or put it out, since it returns at once when the plate is not
// lit. An open popup counts as the pointer being elsewhere.
void HoverPlate::recheckPointer()
{
    m_recheckPending = false;
    if (!m_hovering)
        return;
    const bool popupOpen = QApplication::activePopupWidget() != nullptr;
    const QPointF at = m_target->mapFromGlobal(QCursor::pos());
    setHovering(!popupOpen && m_target->isVisible() && m_target->rect().contains(at.toPoint()) && hitTest(at));
}

// Gets the target's events at all times, and those of the whole application only while the plate
// is lit. In that state a target event arrives twice, but setHovering ignores the repeat. Nothing
// is consumed.
bool HoverPlate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationStateChange:
            // After the event has done its work (a popup's hide is still under way here).
            if (!m_recheckPending) {
                m_recheckPending = true;
                // The pending flag lets one check cover a burst of events, so quick mouse moves do
                // not pile up timers.
                QTimer::singleShot(0, this, &HoverPlate::recheckPointer);
            }
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // A move into a corner outside the capsule puts the plate out although the pointer is
        // still within the widget.
        setHovering(hitTest(static_cast<QHoverEvent *>(event)->position()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Hide:
        setHovering(false);
        break;
    default:
        break;
    }
    return false;
}
