#pragma once

#include "look/BoardGeometry.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QVariantAnimation;

// The glass variants, with the integer raw values a system glass view takes. Only `soft`
// is used; this desktop has no glass view, so the variant does not change the painting.
enum class GlassVariant { soft = 11, clear = 2, dense = 7 };

inline int rawValue(GlassVariant variant) { return static_cast<int>(variant); }
std::optional<GlassVariant> glassVariantFromRawValue(int raw);

// Frosted-glass surfaces, painted: a dark material, a sheen on the face and a rim of light
// on the edge of a continuous rounded rectangle. The material is translucent only when a
// compositor can show it, else opaque; callers pass that in (compositorActive()).
namespace LiquidGlass {

// A rounded rectangle with continuous (squircle-like) corners; radii beyond what the
// rectangle can hold fall back to circular corners of half its shorter side.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal cornerRadius);
QPainterPath continuousCapsule(const QRectF &rect);
// The pixels of continuousRoundedRect() at the origin: a mask, an input or a blur region.
QRegion continuousRoundedRegion(const QSize &size, qreal cornerRadius);

// The frosted backdrop where the compositor blurs what lies behind: a black dimming fill
// at this alpha over the blur, and no tone layer. The blur's strength is the compositor's
// to choose: the blur-behind request carries a region, no radius.
inline constexpr qreal backdropDim = 0.7;

// The dark material behind the glass. Translucent, it is the frosted backdrop's dimming
// fill only where the compositor blurs what lies behind; unblurred windows behind would
// read through a text, so it is then nearly opaque. `blurred` defaults to
// backdropBlurAvailable().
QColor materialColor(bool translucent);
QColor materialColor(bool translucent, bool blurred);
void paintBackground(QPainter &painter, const QRectF &rect, qreal cornerRadius, bool translucent);
// Light on the face: a top-to-bottom and a diagonal gradient.
void paintSheen(QPainter &painter, const QRectF &rect, qreal cornerRadius);
// Light on the edge: a soft outer line, a diagonal inner line and an inset top highlight.
void paintRim(QPainter &painter, const QRectF &rect, qreal cornerRadius);
// The soft line's blur: a separable Gaussian of a premultiplied image, standard deviation
// `sigma` pixels.
QImage gaussianBlur(QImage image, qreal sigma);

// The hover plate's fill: white at this opacity (0.16 active, 0.11 hovered, else 0).
qreal hoverPlateOpacity(bool active, bool hovering);
void paintHoverPlate(QPainter &painter, const QRectF &rect, qreal opacity);

inline constexpr int hoverFadeMs = 150;

} // namespace LiquidGlass

// The widgets below take `translucent` (default: compositorActive()) and the hover plate
// takes `reduceMotion` (default: the desktop's, through Accessibility::shared()).

// The material alone, filling the widget (clipped to its rounded shape).
class LiquidGlassBackground : public QWidget {
    Q_OBJECT
public:
    explicit LiquidGlassBackground(qreal cornerRadius, GlassVariant variant = GlassVariant::soft,
                                   std::function<bool()> translucent = {}, QWidget *parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    GlassVariant variant() const { return m_variant; }
    void setVariant(GlassVariant variant) { m_variant = variant; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
    GlassVariant m_variant;
    std::function<bool()> m_translucent;
};

// The painted light on the face, filling the widget; never takes a click.
class LiquidGlassSheen : public QWidget {
    Q_OBJECT
public:
    explicit LiquidGlassSheen(qreal cornerRadius, QWidget *parent = nullptr);
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
};

// The painted light on the edge, filling the widget; never takes a click.
class LiquidGlassRim : public QWidget {
    Q_OBJECT
public:
    explicit LiquidGlassRim(qreal cornerRadius, QWidget *parent = nullptr);
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
};

// The board's glass on a content widget: the material painted under the content's own
// painting and the sheen and rim over all its children, kept at the content's size.
// Owned by the content.
class LiquidGlassBoardModifier : public QObject {
    Q_OBJECT
public:
    LiquidGlassBoardModifier(QWidget *content, qreal cornerRadius = BoardGeometry::cornerRadius,
                             std::function<bool()> translucent = {});

    LiquidGlassSheen *sheen() const { return m_sheen; }
    LiquidGlassRim *rim() const { return m_rim; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_content;
    qreal m_cornerRadius;
    std::function<bool()> m_translucent;
    void keepOnTop();

    QPointer<LiquidGlassSheen> m_sheen;
    QPointer<LiquidGlassRim> m_rim;
};

// The faint capsule behind a small button: the target calls paint() first in its own
// paintEvent. It lights at 0.16 while active, else at 0.11 while the pointer is over the
// capsule, fading in and out with an ease-out of 0.15 s. While lit it follows the pointer
// itself: a menu or popover opened from the target takes the pointer's events, so no leave
// may come when it closes. Owned by the target.
class HoverPlate : public QObject {
    Q_OBJECT
public:
    explicit HoverPlate(QWidget *target, bool active = false, std::function<bool()> reduceMotion = {});

    bool active() const { return m_active; }
    void setActive(bool active);
    bool hovering() const { return m_hovering; }
    // The fill's opacity now (mid-fade while the hover changes).
    qreal opacity() const;
    void paint(QPainter &painter) const;
    // Whether a point of the target lies in the capsule (its hit area).
    bool hitTest(const QPointF &point) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovering(bool hovering);
    // Lit only while the pointer is over the capsule and no popup holds it.
    void recheckPointer();

    QWidget *m_target;
    bool m_active;
    bool m_hovering = false;
    qreal m_hoverLevel = 0; // 0..1, animated
    std::function<bool()> m_reduceMotion;
    QPointer<QVariantAnimation> m_fade;
    bool m_recheckPending = false;
};
