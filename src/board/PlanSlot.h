#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QVariantAnimation;

// One dashed plan slot of the empty board (1, 2 or 3): a 64 by 54 tile tilted by
// (number - 2) x 2.5 degrees, showing "N.circle", and on hover a plus, a brighter tile and
// 5 percent more size along a soft spring (response 0.25 s, damping fraction 0.7).
class PlanSlot : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal tileWidth = 64;
    static constexpr qreal tileHeight = 54;
    // Room around the tile for its tilt and hover scale.
    static constexpr int margin = 4;

    PlanSlot(int number, std::function<void()> action, QWidget *parent = nullptr,
             std::function<bool()> reduceMotion = {});

    int number() const { return m_number; }
    bool hovering() const { return m_hovering; }
    // 0 at rest .. 1 hovered, mid-spring while it changes.
    qreal hoverLevel() const { return m_level; }
    qreal tiltDegrees() const { return (m_number - 2) * 2.5; }
    QString symbolName() const;
    static QString toolTipFor(int number);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;

private:
    QTransform tileTransform() const;
    void paintNumberCircle(QPainter &painter, const QColor &ink) const;
    void setHovering(bool hovering);

    int m_number;
    std::function<bool()> m_reduceMotion;
    bool m_hovering = false;
    qreal m_level = 0;
    QPointer<QVariantAnimation> m_animation;
};
