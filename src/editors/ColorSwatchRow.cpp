/*
 * Lays out, paints and hit-tests a centred row of round colour swatches. Painting and clicking
 * both go through swatchRect, so a swatch is hit where it is drawn. A press stores the index under
 * the pointer in m_pressed, and the release compares its own hit with it before it changes
 * m_selected and calls m_chosen. setSelected from outside moves the ring without calling m_chosen.
 */
#include "editors/ColorSwatchRow.h"

#include "look/CardFaceShadow.h"
#include "model/ColorHex.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal topPadding = 2;
constexpr qreal shadowRoom = 2;
} // namespace

ColorSwatchRow::ColorSwatchRow(QStringList colors, std::function<void(const QString &)> chosen, QWidget *parent)
    : QWidget(parent), m_colors(std::move(colors)), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("colorSwatchRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColorSwatchRow::setSelected(const QString &hex)
{
    if (hex == m_selected)
        return;
    m_selected = hex;
    update();
}

QSize ColorSwatchRow::sizeHint() const
{
    const qsizetype n = m_colors.size();
    // Seven colours give 7 * 20 + 6 * 8 + 2 * 2 = 192 by 24; the max keeps an empty list from
    // counting -1 gaps.
    const qreal w = n * swatchSize + std::max<qsizetype>(0, n - 1) * spacing + 2 * shadowRoom;
    return QSize(int(std::ceil(w)), int(std::ceil(topPadding + swatchSize + shadowRoom)));
}

QRectF ColorSwatchRow::swatchRect(int index) const
{
    const qreal total = m_colors.size() * swatchSize + std::max<qsizetype>(0, m_colors.size() - 1) * spacing;
    const qreal x0 = (width() - total) / 2;
    return QRectF(x0 + index * (swatchSize + spacing), topPadding, swatchSize, swatchSize);
}

int ColorSwatchRow::swatchAt(QPointF point) const
{
    for (int i = 0; i < m_colors.size(); ++i) {
        const QRectF r = swatchRect(i);
        const QPointF d = point - r.center();
        // Tests the circle of radius 10, so the corners of a swatch's square and the gaps give -1.
        if (d.x() * d.x() + d.y() * d.y() <= (swatchSize / 2) * (swatchSize / 2))
            return i;
    }
    return -1;
}

void ColorSwatchRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_colors.size(); ++i) {
        const QRectF r = swatchRect(i);
        const QPixmap shadow = CardFaceShadow::roundedRect(r.size(), swatchSize / 2,
                                                           QColor(0, 0, 0, qRound(0.15 * 255)), 1, devicePixelRatioF());
        const int spread = CardFaceShadow::spread(1);
        p.drawPixmap(r.topLeft() + QPointF(-spread, 1 - spread), shadow);
        p.setPen(Qt::NoPen);
        p.setBrush(colorFromHex(m_colors.at(i)));
        p.drawEllipse(r);
        if (m_colors.at(i) == m_selected) {
            QPen ring(Qt::white);
            // Half the stroke, 1.25, falls outside the circle and stays within the 2 left free
            // around the row.
            ring.setWidthF(2.5);
            p.setPen(ring);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r);
        }
    }
}

void ColorSwatchRow::mousePressEvent(QMouseEvent *event)
{
    // A press of another button stores -1 and so cancels a tap already begun.
    m_pressed = event->button() == Qt::LeftButton ? swatchAt(event->position()) : -1;
    event->accept();
}

void ColorSwatchRow::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 && swatchAt(event->position()) == pressed) {
        const QString hex = m_colors.at(pressed);
        // Selected first, so that m_chosen already finds the new colour in selected().
        setSelected(hex);
        if (m_chosen)
            m_chosen(hex);
    }
    event->accept();
}
