#pragma once

#include "look/Animation.h"

#include <QAbstractButton>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class QVariantAnimation;

// A button that squeezes while pressed: scale 0.93 and brightness -0.04, following the
// pressed flag with a spring (response 0.25 s, damping fraction 0.55). It takes clicks
// anywhere inside the capsule around its label and nowhere else. Owned by the button,
// which calls apply() before painting and capsuleHit() from its hitButton().
class SquishButtonStyle : public QObject {
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.93;
    static constexpr qreal pressedBrightness = -0.04;
    static Animation::Spring pressSpring();

    explicit SquishButtonStyle(QAbstractButton *button, std::function<bool()> reduceMotion = {});

    // 0 released .. 1 pressed, mid-spring while the flag changes (may overshoot).
    qreal pressLevel() const { return m_level; }
    qreal scale() const { return 1.0 + (pressedScale - 1.0) * m_level; }
    qreal brightness() const { return pressedBrightness * m_level; }

    // Scales the painter around the centre of `rect`.
    void apply(QPainter &painter, const QRectF &rect) const;
    // A colour with the brightness added to each channel.
    static QColor adjusted(const QColor &color, qreal brightness);
    // Whether `point` lies in the capsule of `rect`.
    static bool capsuleHit(const QRectF &rect, const QPointF &point);

signals:
    void levelChanged();

private:
    void follow(bool pressed);

    QAbstractButton *m_button;
    std::function<bool()> m_reduceMotion;
    qreal m_level = 0;
    QPointer<QVariantAnimation> m_animation;
};

// The yellow capsule of the board's "Stick" button: "#FFE169" fill, a white rim at 0.35
// (0.6 wide, inside the border), a "#FFE169" shadow at 0.35 (radius 8, 2 points down), and
// the label in black at 0.88. The button squeezes in SquishButtonStyle.
namespace StickButtonChrome {
inline constexpr qreal shadowRadius = 8;
inline constexpr qreal shadowOffsetY = 2;
QColor labelColor(qreal brightness = 0);
// The shadow under a capsule of `rect`; it reaches beyond it by shadowMargin(), so the
// holder of the button paints it behind the button.
void paintShadow(QPainter &painter, const QRectF &rect, qreal devicePixelRatio = 1.0);
int shadowMargin();
// The fill and rim of the capsule of `rect`.
void paintCapsule(QPainter &painter, const QRectF &rect, qreal brightness = 0);
} // namespace StickButtonChrome

// The selected tab's "#FFE169" capsule. One pill per tab bar: when the selection moves it
// slides and resizes from the old tab's frame to the new one's along the tab bar's spring
// (response 0.4 s, damping fraction 0.62) instead of fading.
class BoardTabPill : public QObject {
    Q_OBJECT
public:
    static Animation::Spring selectionSpring();

    explicit BoardTabPill(QObject *parent = nullptr, std::function<bool()> reduceMotion = {});

    // The frame the pill is drawn in now; none before the first target.
    std::optional<QRectF> frame() const { return m_frame; }
    std::optional<QRectF> target() const { return m_target; }
    // Moves to the selected tab's frame: sliding when animated and a frame is shown, else at once.
    void moveTo(const QRectF &tabFrame, bool animated);
    bool isSliding() const { return !m_animation.isNull(); }

    void paint(QPainter &painter) const;
    static void paintPill(QPainter &painter, const QRectF &rect);

signals:
    void frameChanged();

private:
    std::function<bool()> m_reduceMotion;
    std::optional<QRectF> m_frame;
    std::optional<QRectF> m_target;
    QPointer<QVariantAnimation> m_animation;
};
