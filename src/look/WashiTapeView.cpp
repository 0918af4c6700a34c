/*
 * Renders the tape strip once per device pixel ratio into a pixmap and reuses it for every later
 * draw. WashiTapeView sizes itself to that pixmap and passes its centre to WashiTape::paint, which
 * fetches the pixmap and places it so the strip, not the shadow, is centred.
 */
#include "look/WashiTapeView.h"

#include "look/CardFaceFonts.h"
#include "look/CardFaceShadow.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int margin = 3; // room for the shadow: blur 1, 1 down
}

namespace WashiTape {

QPixmap pixmap(qreal devicePixelRatio)
{
    static QHash<qreal, QPixmap> cache;
    const auto found = cache.constFind(devicePixelRatio);
    if (found != cache.constEnd())
        return *found;
    // 34 by 8.5 points plus 3 on each side gives 40 by 15, since the height rounds up to 9.
    const QSize size(qCeil(width) + 2 * margin, qCeil(height) + 2 * margin);
    QImage img = CardFaceFonts::image(size, devicePixelRatio);
    {
        // The inner scope ends the painter before the image is moved into the pixmap below.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF strip(margin, margin, width, height);
        QPainterPath shape;
        shape.addRoundedRect(strip, 1.5, 1.5);
        CardFaceShadow::paint(p, shape, QColor(0, 0, 0, qRound(0.1 * 255)), 1.0, QPointF(0, 1));
        QLinearGradient g(strip.topLeft(), strip.bottomLeft());
        g.setColorAt(0, QColor(255, 255, 255, qRound(0.55 * 255)));
        g.setColorAt(1, QColor(255, 255, 255, qRound(0.35 * 255)));
        p.fillPath(shape, g);
        p.strokePath(shape, QPen(QColor(0, 0, 0, qRound(0.08 * 255)), 0.5));
    }
    const QPixmap pm = QPixmap::fromImage(std::move(img));
    cache.insert(devicePixelRatio, pm);
    return pm;
}

void paint(QPainter &painter, QPointF centre)
{
    // The ratio comes from the device being painted on, so each screen scale gets its own sharp
    // copy; without a device it is 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(QPointF(centre.x() - width / 2 - margin, centre.y() - height / 2 - margin), pixmap(dpr));
}

} // namespace WashiTape

WashiTapeView::WashiTapeView(QWidget *parent) : QWidget(parent)
{
    // Clicks go through the tape to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WashiTapeView::sizeHint() const
{
    return QSize(qCeil(WashiTape::width) + 2 * margin, qCeil(WashiTape::height) + 2 * margin);
}

void WashiTapeView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // QRectF keeps the half point: a height of 15 centres at 7.5, where QRect would give 7.
    WashiTape::paint(p, QRectF(rect()).center());
}
