/*
 * Animates a sheet of paper falling apart: a frame timer repaints the widget, and paint() takes
 * each piece's place from strip() and its progress from fallen(). Both depend only on their
 * arguments, so a pinned time draws a fixed picture. Showing the widget restarts the clock, and
 * hiding it stops the frames.
 */
#include "desktop/PaperShredView.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

PaperShredView::Strip PaperShredView::strip(int index, QSizeF area)
{
    constexpr qreal spacing = 2;
    // In an area 190 wide, fifteen gaps of 2 leave 160, so each strip is 10 wide and strip 3
    // starts at x 36.
    const qreal width = (area.width() - spacing * (stripCount - 1)) / stripCount;
    const qreal height = 0.85 * area.height();
    Strip s;
    s.rect = QRectF(index * (width + spacing), (area.height() - height) / 2, width, height);
    s.turnDegrees = ((index % 5) - 2) * 9.0;
    s.drop = area.height() + (index % 4) * 15.0;
    s.delayMs = (index % 4) * 55;
    return s;
}

double PaperShredView::fallen(int index, qint64 elapsedMs)
{
    // The same stagger as strip() gives in delayMs. Strip 3 waits 165 ms, so at 590 ms t is 0.5
    // and the eased value 0.25.
    const qint64 delay = (index % 4) * 55;
    const double t = std::clamp(double(elapsedMs - delay) / fallMs, 0.0, 1.0);
    static const QEasingCurve easeIn(QEasingCurve::InQuad);
    return easeIn.valueForProgress(t);
}

void PaperShredView::paint(QPainter &p, QSizeF area, const QColor &color, qint64 elapsedMs)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(QRectF(QPointF(0, 0), area));
    p.setPen(Qt::NoPen);
    QColor bottom = color;
    bottom.setAlphaF(0.75f * color.alphaF());
    for (int i = 0; i < stripCount; ++i) {
        const Strip s = strip(i, area);
        const double f = fallen(i, elapsedMs);
        if (f >= 1.0)
            continue; // fully transparent
        p.save();
        p.setOpacity(1.0 - f);
        const QPointF top(s.rect.center().x(), s.rect.top());
        // The three transforms turn the strip about its top centre and then lower it; without the
        // last one it would swing about the area's corner.
        p.translate(top + QPointF(0, s.drop * f));
        p.rotate(s.turnDegrees * f);
        p.translate(-top);
        QLinearGradient g(s.rect.topLeft(), s.rect.bottomLeft());
        g.setColorAt(0, color);
        g.setColorAt(1, bottom);
        p.fillRect(s.rect, g);
        p.restore();
    }
    p.restore();
}

PaperShredView::PaperShredView(QColor color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("paperShredView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        update();
        // The last strips end at 850 + 165 = 1015 ms. update() comes before the test so that a
        // final, empty frame is drawn.
        if (elapsed() > fallMs + 3 * 55)
            m_frame.stop();
    });
}

void PaperShredView::setElapsedForTesting(qint64 ms)
{
    m_pinned = ms;
    update();
}

qint64 PaperShredView::elapsed() const
{
    if (m_pinned >= 0)
        return m_pinned;
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

void PaperShredView::showEvent(QShowEvent *)
{
    // Starts falling at once on being shown.
    m_falling = true;
    m_clock.start();
    m_frame.start();
}

void PaperShredView::hideEvent(QHideEvent *)
{
    m_falling = false;
    m_frame.stop();
}

void PaperShredView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, size(), m_color, elapsed());
}
