/*
 * Measures, paints and hit-tests a button through callbacks its creator supplies, so the class
 * knows nothing of the content itself. Both width setters end in contentChanged(), which measures
 * again through sizeHint(). Painting draws the plate first and then hands the content area to the
 * painter callback.
 */
#include "board/strips/BoardStripButton.h"

#include "look/LiquidGlass.h"

#include <QPainter>

#include <cmath>

BoardStripButton::BoardStripButton(const QString &objectName, qreal height, Painter painter, QWidget *parent)
    : QAbstractButton(parent), m_height(height), m_painter(std::move(painter))
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BoardStripButton::setContentWidth(Width contentWidth, qreal padding)
{
    m_contentWidth = std::move(contentWidth);
    m_padding = padding;
    contentChanged();
}

void BoardStripButton::setFixedButtonWidth(qreal width)
{
    m_fixedWidth = width;
    contentChanged();
}

HoverPlate *BoardStripButton::addHoverPlate(bool active, std::function<bool()> reduceMotion)
{
    if (!m_plate)
        m_plate = new HoverPlate(this, active, std::move(reduceMotion));
    return m_plate;
}

void BoardStripButton::contentChanged()
{
    updateGeometry();
    const QSize hint = sizeHint();
    // A button not sized yet takes its hint at once. resize() sets WA_Resized, so later width
    // changes are left to the layout.
    if (size() != hint && !testAttribute(Qt::WA_Resized))
        resize(hint);
    update();
}

QSize BoardStripButton::sizeHint() const
{
    qreal width = m_fixedWidth;
    if (width <= 0)
        width = (m_contentWidth ? m_contentWidth() : 0) + 2 * m_padding;
    // Rounded up so no fraction of a pixel is lost: content of 41.2 with padding 11 gives 63.2,
    // hence 64.
    return QSize(int(std::ceil(width)), int(std::ceil(m_height)));
}

void BoardStripButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_plate)
        m_plate->paint(painter);
    if (m_painter) {
        const QRectF r = rect();
        // A fixed width has no padding in it, so the painter gets the whole button.
        const qreal pad = m_fixedWidth > 0 ? 0 : m_padding;
        m_painter(painter, r.adjusted(pad, 0, -pad, 0));
    }
}

bool BoardStripButton::hitButton(const QPoint &pos) const
{
    if (m_plate)
        return m_plate->hitTest(QPointF(pos) + QPointF(0.5, 0.5));
    return QAbstractButton::hitButton(pos);
}
