/*
 * Paints the board's background in one of two ways: glass moods go to LiquidGlass on each paint,
 * while painted moods are drawn once into a pixmap and copied from then on. The widget just hands
 * its rectangle and mood to paint(), which makes that choice. The canvases and the random source
 * sit in function-local statics shared by all callers; since they hold pixmaps, they belong to the
 * GUI thread.
 */
#include "board/BoardSurfaceView.h"

#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"
#include "model/ColorHex.h"
#include "platform/Compositor.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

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

QColor hexWithOpacity(const char *hex, qreal opacity)
{
    QColor c = colorFromHex(QString::fromLatin1(hex));
    c.setAlphaF(float(opacity));
    return c;
}

QPixmap surfacePixmap(QSize size, BoardMood mood, qreal dpr)
{
    // The pixel ratio is part of the key because the same canvas needs twice the pixels each way
    // at ratio 2 as at 1. The two are separate entries, so their cork layouts differ too.
    const QString key = QStringLiteral("%1x%2/%3/%4").arg(size.width()).arg(size.height()).arg(int(mood)).arg(dpr);
    auto &pixmaps = cache();
    const auto found = pixmaps.constFind(key);
    if (found != pixmaps.constEnd())
        return *found;
    QImage img = CardFaceFonts::image(size, dpr);
    {
        // The inner block ends the painter before the image is moved into a pixmap.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QSizeF sz(size);
        if (mood == BoardMood::corkboard) {
            p.fillRect(QRectF(QPointF(0, 0), sz), colorFromHex(QStringLiteral("#2B2117")));
            const UnitRandom random = randomSource() ? randomSource() : systemUnitRandom();
            QPainterPath dark, light;
            for (const BoardSurface::Speck &s : BoardSurface::corkSpecks(sz, random))
                (s.dark ? dark : light).addEllipse(s.rect);
            // Each shade is one path filled once, so overlapping specks of a shade do not add up
            // their opacity. The light ones go over the dark.
            p.fillPath(dark, hexWithOpacity("#1A140E", 0.4));
            p.fillPath(light, hexWithOpacity("#423224", 0.35));
        } else {
            p.fillRect(QRectF(QPointF(0, 0), sz), colorFromHex(QStringLiteral("#0E1A2B")));
            QPainterPath grid;
            for (const QLineF &l : BoardSurface::draftingLines(sz)) {
                grid.moveTo(l.p1());
                grid.lineTo(l.p2());
            }
            p.strokePath(grid, QPen(hexWithOpacity("#4CC9F0", 0.08), 0.7));
        }
    }
    // Checked before the insert, so up to 17 canvases are held and the next new one empties the
    // cache first. Cork dropped here gets new specks when it is painted again.
    if (pixmaps.size() > 16)
        pixmaps.clear();
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    pixmaps.insert(key, pm);
    return pm;
}

} // namespace

namespace BoardSurface {

QList<Speck> corkSpecks(QSizeF size, const UnitRandom &random)
{
    QList<Speck> out;
    out.reserve(180);
    // Four draws per speck, in the order x, y, size, shade; a fixed source gives the same layout
    // only while that order stands. On a 400 by 200 canvas, draws of 0.5, 0.25, 0.5 and 0.4 give a
    // dark speck at (200, 50), 2 wide and 1.4 high.
    for (int i = 0; i < 180; ++i) {
        const qreal x = random() * size.width();
        const qreal y = random() * size.height();
        const qreal d = 1 + random() * 2;
        const bool dark = random() < 0.5;
        out << Speck{QRectF(x, y, d, 0.7 * d), dark};
    }
    return out;
}

QList<QLineF> draftingLines(QSizeF size)
{
    // A 100 by 50 canvas gets six vertical lines (0 to 100) and three horizontal ones (0, 20, 40).
    QList<QLineF> out;
    for (qreal x = 0; x <= size.width(); x += 20)
        out << QLineF(x, 0, x, size.height());
    for (qreal y = 0; y <= size.height(); y += 20)
        out << QLineF(0, y, size.width(), y);
    return out;
}

bool isPainted(BoardMood mood) { return mood == BoardMood::corkboard || mood == BoardMood::drafting; }

void paint(QPainter &painter, const QRectF &rect, BoardMood mood) { paint(painter, rect, mood, compositorActive()); }

void paint(QPainter &painter, const QRectF &rect, BoardMood mood, bool translucent)
{
    if (rect.isEmpty())
        return;
    if (!isPainted(mood)) {
        LiquidGlass::paintBackground(painter, rect, glassCornerRadius, translucent);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(rect.topLeft(), surfacePixmap(rect.size().toSize(), mood, dpr));
}

void setRandomSource(UnitRandom random)
{
    // Cached cork still shows the old source's numbers, so it has to go for the new source to take
    // effect.
    randomSource() = std::move(random);
    clearCache();
}

void clearCache() { cache().clear(); }

} // namespace BoardSurface

BoardSurfaceView::BoardSurfaceView(BoardMood mood, QWidget *parent) : QWidget(parent), m_mood(mood)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BoardSurfaceView::setMood(BoardMood mood)
{
    if (mood == m_mood)
        return;
    m_mood = mood;
    update();
}

void BoardSurfaceView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    BoardSurface::paint(p, rect(), m_mood);
}
