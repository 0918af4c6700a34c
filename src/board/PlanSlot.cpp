/*
 * Paints a tilted tile button whose look follows a hover level. Hover events flip m_hovering,
 * which swaps the symbol at once and starts a spring on m_level; each step of the spring repaints
 * with size and opacity taken from that level. Painting and hit testing share tileTransform(), so
 * clicks follow the tile as it is drawn.
 */
#include "board/PlanSlot.h"

#include "look/LiquidGlass.h"
#include "board/strips/BoardStripStyle.h"
#include "platform/SymbolIcon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

PlanSlot::PlanSlot(int number, std::function<void()> action, QWidget *parent, std::function<bool()> reduceMotion)
    : QAbstractButton(parent), m_number(number),
      m_reduceMotion(BoardStripStyle::orDesktopReduceMotion(std::move(reduceMotion)))
{
    setObjectName(QStringLiteral("planSlot%1").arg(number));
    setToolTip(toolTipFor(number));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Connected only when there is an action, since calling an empty std::function throws.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

QString PlanSlot::toolTipFor(int number)
{
    return QCoreApplication::translate("PlanSlot", "Stick today's #%1").arg(number);
}

QString PlanSlot::symbolName() const
{
    return m_hovering ? QStringLiteral("plus") : QStringLiteral("%1.circle").arg(m_number);
}

QSize PlanSlot::sizeHint() const { return QSize(int(tileWidth) + 2 * margin, int(tileHeight) + 2 * margin); }

// Maps tile coordinates, whose origin is the tile's centre, to widget coordinates, so tilt and
// scale turn about the centre. Slot 1 tilts by -2.5 degrees, and at level 1 the scale is 1.05.
QTransform PlanSlot::tileTransform() const
{
    const qreal scale = 1.0 + 0.05 * m_level;
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    t.rotate(tiltDegrees());
    t.scale(scale, scale);
    return t;
}

void PlanSlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(tileTransform());
    const QRectF tile(-tileWidth / 2, -tileHeight / 2, tileWidth, tileHeight);
    // An underdamped spring overshoots its target, so the level may pass 1. The opacities use this
    // clamped copy, while the scale keeps the overshoot.
    const qreal mix = std::clamp<qreal>(m_level, 0, 1);
    const auto between = [mix](qreal rest, qreal hover) { return rest + (hover - rest) * mix; };

    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardStripStyle::accent(between(0.05, 0.16)));
    painter.drawPath(LiquidGlass::continuousRoundedRect(tile, 10));

    constexpr qreal line = 1.2;
    QPen dashed(BoardStripStyle::accent(between(0.32, 0.75)), line, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt's dash pattern is in units of the pen width.
    dashed.setDashPattern({4.0 / line, 3.5 / line});
    dashed.setDashOffset(0);
    dashed.setMiterLimit(10);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so the stroke's outer edge meets the tile's edge instead of
    // spilling over it.
    painter.drawPath(LiquidGlass::continuousRoundedRect(tile.adjusted(line / 2, line / 2, -line / 2, -line / 2), 10));

    // Follows the hover flag rather than the level, so the ink changes together with the symbol
    // and does not fade.
    const QColor ink = BoardStripStyle::accent(m_hovering ? 1.0 : 0.6);
    if (!SymbolIcon::paintAt(painter, symbolName(), QPointF(0, 0), 13, ink, SymbolIcon::Weight::semibold))
        paintNumberCircle(painter, ink);
}

// Runs whenever the symbol could not be painted, so a hovered slot without a usable plus shows its
// number too.
void PlanSlot::paintNumberCircle(QPainter &painter, const QColor &ink) const
{
    // "N.circle" drawn here while the icon set has no numbered circles: a ring with the digit.
    const qreal side = SymbolIcon::boxSide(13);
    const qreal line = side * 0.085;
    const QRectF ring(-side / 2 + line / 2, -side / 2 + line / 2, side - line, side - line);
    painter.save();
    painter.setPen(QPen(ink, line));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    QFont digit = BoardStripStyle::font(side * 0.58, QFont::Bold);
    painter.setFont(digit);
    painter.setPen(ink);
    painter.drawText(ring, Qt::AlignCenter, QString::number(m_number));
    painter.restore();
}

// Takes the centre of the pixel, hence the 0.5, back through the inverse transform and tests it
// against the upright tile. The widget's margin outside the tilted tile therefore does not click.
bool PlanSlot::hitButton(const QPoint &pos) const
{
    const QRectF tile(-tileWidth / 2, -tileHeight / 2, tileWidth, tileHeight);
    return tile.contains(tileTransform().inverted().map(QPointF(pos) + QPointF(0.5, 0.5)));
}

bool PlanSlot::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovering(true);
        break;
    case QEvent::HoverLeave:
    // A widget hidden under the pointer should not come back still hovered, so hiding counts as
    // leaving.
    case QEvent::Hide:
        setHovering(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void PlanSlot::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // The pointer is a QPointer and reads as null once the animation is deleted. A running one
    // must stop first, or two springs would write m_level in turn.
    if (m_animation)
        m_animation->stop();
    m_animation = Animation::spring(
        this, m_level, hovering ? 1.0 : 0.0, BoardStripStyle::spring(0.25, 0.7),
        [this](const QVariant &value) {
            m_level = value.toReal();
            update();
        },
        {}, m_reduceMotion && m_reduceMotion());
    update();
}
