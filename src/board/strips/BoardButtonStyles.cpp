/*
 * Runs the press squeeze of the board's buttons, paints the yellow capsule button and slides the
 * pill behind the selected tab. A press or release starts a spring on one level between 0 and 1;
 * scale and brightness are worked out from that level, and each step repaints the button. The pill
 * does the same with a rectangle: moveTo() notes the target, a spring moves the drawn frame, and
 * frameChanged tells the holder to paint again. Both stop a running spring before they start the
 * next.
 */
#include "board/strips/BoardButtonStyles.h"

#include "look/LiquidGlass.h"
#include "board/strips/BoardStripStyle.h"
#include "look/CardFaceShadow.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

// SquishButtonStyle

Animation::Spring SquishButtonStyle::pressSpring() { return BoardStripStyle::spring(0.25, 0.55); }

SquishButtonStyle::SquishButtonStyle(QAbstractButton *button, std::function<bool()> reduceMotion)
    : QObject(button), m_button(button), m_reduceMotion(BoardStripStyle::orDesktopReduceMotion(std::move(reduceMotion)))
{
    connect(button, &QAbstractButton::pressed, this, [this] { follow(true); });
    connect(button, &QAbstractButton::released, this, [this] { follow(false); });
}

void SquishButtonStyle::follow(bool pressed)
{
    // Two springs must not write m_level in turn. The new one starts from the current level, so a
    // release at 0.6 runs from 0.6 to 0 without a jump.
    if (m_animation)
        m_animation->stop();
    QPointer<QAbstractButton> button(m_button);
    m_animation = Animation::spring(
        this, m_level, pressed ? 1.0 : 0.0, pressSpring(),
        [this, button](const QVariant &value) {
            m_level = value.toReal();
            if (button)
                button->update();
            emit levelChanged();
        },
        {}, m_reduceMotion && m_reduceMotion());
}

void SquishButtonStyle::apply(QPainter &painter, const QRectF &rect) const
{
    // Moving the origin to the centre and back keeps the centre in place: at level 1 a rect 100
    // wide loses 3.5 on each side. The transform stays on the painter, so whatever the caller
    // draws next is squeezed too.
    const QPointF c = rect.center();
    painter.translate(c);
    painter.scale(scale(), scale());
    painter.translate(-c);
}

QColor SquishButtonStyle::adjusted(const QColor &color, qreal brightness)
{
    // Overshoot can carry the level below 0 and turn the brightness positive: at -0.1 it is
    // +0.004, and a white channel would reach 1.004. The clamp holds it at 1; alpha is left alone.
    const auto add = [brightness](float channel) { return std::clamp<float>(channel + float(brightness), 0.f, 1.f); };
    QColor out = color;
    out.setRgbF(add(color.redF()), add(color.greenF()), add(color.blueF()), color.alphaF());
    return out;
}

bool SquishButtonStyle::capsuleHit(const QRectF &rect, const QPointF &point)
{
    return LiquidGlass::continuousCapsule(rect).contains(point);
}

// StickButtonChrome

namespace StickButtonChrome {

QColor labelColor(qreal brightness) { return SquishButtonStyle::adjusted(QColor(0, 0, 0, 224), brightness); }

int shadowMargin() { return CardFaceShadow::spread(shadowRadius) + int(shadowOffsetY); }

void paintShadow(QPainter &painter, const QRectF &rect, qreal devicePixelRatio)
{
    if (rect.isEmpty())
        return;
    const int spread = CardFaceShadow::spread(shadowRadius);
    const QPixmap shadow = CardFaceShadow::roundedRect(rect.size(), rect.height() / 2, BoardStripStyle::accent(0.35),
                                                       shadowRadius, devicePixelRatio);
    painter.drawPixmap(rect.topLeft() + QPointF(-spread, -spread + shadowOffsetY), shadow);
}

void paintCapsule(QPainter &painter, const QRectF &rect, qreal brightness)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath capsule = LiquidGlass::continuousCapsule(rect);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SquishButtonStyle::adjusted(BoardStripStyle::accent(), brightness));
    painter.drawPath(capsule);
    // Stroked inside the border: half the line inside the edge.
    constexpr qreal line = 0.6;
    QPen rim(SquishButtonStyle::adjusted(QColor(255, 255, 255, 89), brightness), line);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // A pen 0.6 wide covers 0.3 on either side of its path, so insetting the path by 0.3 puts the
    // rim's outer edge on the edge of the rect.
    painter.drawPath(LiquidGlass::continuousCapsule(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
    painter.restore();
}

} // namespace StickButtonChrome

// BoardTabPill

Animation::Spring BoardTabPill::selectionSpring() { return BoardStripStyle::spring(0.4, 0.62); }

BoardTabPill::BoardTabPill(QObject *parent, std::function<bool()> reduceMotion)
    : QObject(parent), m_reduceMotion(BoardStripStyle::orDesktopReduceMotion(std::move(reduceMotion)))
{
}

void BoardTabPill::moveTo(const QRectF &tabFrame, bool animated)
{
    // A repeated call for the same frame must not restart the spring, whether the pill is on its
    // way there or has arrived.
    if (m_target && *m_target == tabFrame && (m_animation || (m_frame && *m_frame == tabFrame)))
        return;
    m_target = tabFrame;
    if (m_animation)
        m_animation->stop();
    // The first frame has nothing to slide from, so the pill appears in place.
    if (!animated || !m_frame || (m_reduceMotion && m_reduceMotion())) {
        m_frame = tabFrame;
        emit frameChanged();
        return;
    }
    // Starts from the frame drawn now, not the old target, so a selection changed in mid-slide
    // turns the pill from where it is seen.
    m_animation = Animation::spring(this, *m_frame, tabFrame, selectionSpring(), [this](const QVariant &value) {
        m_frame = value.toRectF();
        emit frameChanged();
    });
}

void BoardTabPill::paint(QPainter &painter) const
{
    if (m_frame)
        paintPill(painter, *m_frame);
}

void BoardTabPill::paintPill(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardStripStyle::accent());
    painter.drawPath(LiquidGlass::continuousCapsule(rect));
    painter.restore();
}
