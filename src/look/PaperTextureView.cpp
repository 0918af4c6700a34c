/*
 * Draws a sheet of paper in three translucent-over-solid steps (base colour, theme texture,
 * diagonal sheen) and keeps the finished pixmap in a process-wide cache. The widget's paint event
 * goes through paint(), which finds the target's pixel ratio and asks pixmap(); drawing happens
 * there, only on a cache miss. The geometry functions just compute lines and specks, which
 * paintTexture() then strokes or fills. The random source and the cache are function-local statics
 * shared by every caller, and replacing the source also empties the cache, since specks already
 * drawn would otherwise stay.
 */
#include "look/PaperTextureView.h"

#include "look/CardFaceFonts.h"
#include "model/ColorHex.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

UnitRandom systemUnitRandom()
{
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

namespace {

// Starts out as an empty function. Empty means the system generator, and that choice is made when
// parchment is drawn, not here.
UnitRandom &randomSource()
{
    static UnitRandom source;
    return source;
}

QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

qreal uniform(const UnitRandom &random, qreal lo, qreal hi) { return lo + random() * (hi - lo); }

void paintTexture(QPainter &p, QSizeF size, PaperTheme theme)
{
    const qreal w = size.width();
    const qreal h = size.height();
    switch (theme) {
    case PaperTheme::plain:
        break;
    case PaperTheme::graph: {
        QPainterPath path;
        for (const QLineF &l : PaperTexture::graphLines(size)) {
            path.moveTo(l.p1());
            path.lineTo(l.p2());
        }
        // Opacities are turned into 8-bit alpha by rounding: 0.07 * 255 = 17.85 gives 18.
        p.strokePath(path, QPen(QColor(0, 0, 0, qRound(0.07 * 255)), 0.75));
        break;
    }
    case PaperTheme::lined: {
        QPainterPath rules;
        for (const QLineF &l : PaperTexture::linedRules(size)) {
            rules.moveTo(l.p1());
            rules.lineTo(l.p2());
        }
        p.strokePath(rules, QPen(QColor(0, 0, 0, qRound(0.09 * 255)), 0.8));
        QPainterPath margin;
        const QLineF m = PaperTexture::linedMargin(size);
        margin.moveTo(m.p1());
        margin.lineTo(m.p2());
        QColor red = colorFromHex(QStringLiteral("#FF6B6B"));
        red.setAlphaF(0.18f);
        p.strokePath(margin, QPen(red, 1.0));
        break;
    }
    case PaperTheme::parchment: {
        // Testing the function for emptiness first matters, because calling an empty std::function
        // throws.
        const UnitRandom random = randomSource() ? randomSource() : systemUnitRandom();
        QPainterPath specks;
        for (const QRectF &r : PaperTexture::parchmentSpecks(size, random))
            specks.addEllipse(r);
        p.fillPath(specks, QColor(0, 0, 0, qRound(0.05 * 255)));
        break;
    }
    case PaperTheme::construction: {
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor(0, 0, 0, qRound(0.18 * 255)));
        g.setColorAt(1, QColor(0, 0, 0, qRound(0.28 * 255)));
        p.fillRect(QRectF(0, 0, w, h), g);
        break;
    }
    }
}

void paintSheen(QPainter &p, QSizeF size)
{
    // The gradient runs corner to corner: white fades from alpha 38 at the top left to nothing at
    // the middle, then black grows to alpha 15 at the bottom right.
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(255, 255, 255, qRound(0.15 * 255)));
    g.setColorAt(0.5, QColor(255, 255, 255, 0));
    g.setColorAt(0.5, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, qRound(0.06 * 255)));
    p.fillRect(QRectF(QPointF(0, 0), size), g);
}

} // namespace

namespace PaperTexture {

QList<QLineF> graphLines(QSizeF size)
{
    QList<QLineF> out;
    // The strict comparison keeps a line off the far edge: a sheet 48 wide gets x = 16 and 32, not
    // 48.
    for (qreal x = 16; x < size.width(); x += 16)
        out << QLineF(x, 0, x, size.height());
    for (qreal y = 16; y < size.height(); y += 16)
        out << QLineF(0, y, size.width(), y);
    return out;
}

QList<QLineF> linedRules(QSizeF size)
{
    QList<QLineF> out;
    // A sheet 80 high gets rules at 26, 46 and 66; one of 26 or less gets none.
    for (qreal y = 26; y < size.height(); y += 20)
        out << QLineF(0, y, size.width(), y);
    return out;
}

QLineF linedMargin(QSizeF size) { return QLineF(20, 0, 20, size.height()); }

QList<QRectF> parchmentSpecks(QSizeF size, const UnitRandom &random)
{
    QList<QRectF> out;
    out.reserve(60);
    for (int i = 0; i < 60; ++i) {
        // Each speck takes three numbers in the order x, y, diameter, 180 for the sheet. A pinned
        // source yields a different layout if this order changes.
        const qreal x = uniform(random, 0, size.width());
        const qreal y = uniform(random, 0, size.height());
        const qreal d = uniform(random, 0.5, 1.6);
        out << QRectF(x, y, d, d);
    }
    return out;
}

QPixmap pixmap(QSize size, PaperTheme theme, const QColor &baseColor, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return QPixmap();
    // The key holds each argument that affects the pixels. The colour goes in as hexadecimal ARGB,
    // so alpha counts too: the widget's default colour at ratio 2 ends the key with "/ffffe169/2".
    // The random source is not part of it, which is why setRandomSource() has to clear the cache.
    const QString key = QStringLiteral("%1x%2/%3/%4/%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(theme))
                            .arg(baseColor.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    auto &pixmaps = cache();
    const auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd())
        return *found;
    QImage img = CardFaceFonts::image(size, devicePixelRatio);
    {
        // The inner scope ends the painter before the image is moved into the pixmap. The base
        // fill comes first because texture and sheen are translucent and would be hidden under it.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), baseColor);
        paintTexture(p, QSizeF(size), theme);
        paintSheen(p, QSizeF(size));
    }
    // The whole cache is dropped on the first miss after 129 entries are held. Parchment drawn
    // again after that gets new speck positions.
    if (pixmaps.size() > 128)
        pixmaps.clear();
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    pixmaps.insert(key, pm);
    return pm;
}

void paint(QPainter &painter, const QRectF &rect, PaperTheme theme, const QColor &baseColor)
{
    // The size is rounded to whole units while the position keeps its fraction: a rectangle 100.4
    // wide is drawn with a sheet 100 wide. A size that rounds to zero yields a null pixmap and
    // paints nothing.
    const QSize size = rect.size().toSize();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pm = pixmap(size, theme, baseColor, dpr);
    if (!pm.isNull())
        painter.drawPixmap(rect.topLeft(), pm);
}

void setRandomSource(UnitRandom random)
{
    randomSource() = std::move(random);
    clearCache();
}

void clearCache() { cache().clear(); }

} // namespace PaperTexture

PaperTextureView::PaperTextureView(PaperTheme theme, QColor baseColor, QWidget *parent)
    : QWidget(parent), m_theme(theme), m_baseColor(baseColor)
{
    // Clicks pass through the paper to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaperTextureView::setTheme(PaperTheme theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    update();
}

void PaperTextureView::setBaseColor(const QColor &color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    update();
}

void PaperTextureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaperTexture::paint(p, rect(), m_theme, m_baseColor);
}
