/*
 * Draws a capsule button itself and animates its scale on press and release. The pressed and
 * released signals start a spring that updates m_scale, and each step requests a repaint that
 * applies it. The scale affects painting only: the widget's geometry, and with it the layout and
 * the clickable area, stays the same.
 */
#include "settings/WelcomePrimaryButton.h"

#include "look/Animation.h"
#include "look/CardFaceFonts.h"
#include "look/LiquidGlass.h"
#include "platform/Accessibility.h"
#include "platform/SymbolIcon.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr qreal fontPoints = 13;
constexpr qreal padX = 18;
constexpr int capsuleHeight = 32;
constexpr qreal symbolGap = 6;
const QColor yellow(0xFF, 0xE1, 0x69);

QFont buttonFont() { return CardFaceFonts::font(fontPoints, QFont::DemiBold); }
} // namespace

WelcomePrimaryButton::WelcomePrimaryButton(const QString &text, QWidget *parent, std::function<bool()> reduceMotion)
    : QPushButton(text, parent),
      m_reduceMotion(reduceMotion ? std::move(reduceMotion) : std::function<bool()>(&Accessibility::sharedReduceMotion))
{
    setFont(buttonFont());
    setCursor(Qt::PointingHandCursor);
    // Return presses the welcome's primary button whatever has the focus; these take none.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &QPushButton::pressed, this, [this] { springTo(pressedScale); });
    connect(this, &QPushButton::released, this, [this] { springTo(1.0); });
}

void WelcomePrimaryButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    // The symbol widens sizeHint by its box and the 6 gap, so the layout must ask again. A repaint
    // alone would leave the old width.
    updateGeometry();
    update();
}

QSize WelcomePrimaryButton::sizeHint() const
{
    const QFontMetricsF fm = CardFaceFonts::metrics(buttonFont());
    qreal width = fm.horizontalAdvance(text()) + 2 * padX;
    if (!m_symbol.isEmpty())
        width += SymbolIcon::boxSide(fontPoints) + symbolGap;
    return QSize(int(std::ceil(width)), capsuleHeight);
}

// Starts from the scale drawn now, not from an end value, so a quick release does not jump: let go
// at 0.97, it runs from 0.97 to 1. The old spring is stopped first, or two would write m_scale in
// turn. m_press is a QPointer, so it reads null once its animation is deleted.
void WelcomePrimaryButton::springTo(qreal scale)
{
    if (m_press)
        m_press->stop();
    const qreal from = m_scale;
    m_press = Animation::spring(
        this, from, scale, Animation::Spring::fromResponse(0.25, 0.55),
        [this](const QVariant &value) {
            m_scale = value.toReal();
            update();
        },
        {}, m_reduceMotion());
}

void WelcomePrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF centre = QRectF(rect()).center();
    // Scaling about the centre: at 0.94 a button 120 wide has its left edge drawn at 60 - 0.94 *
    // 60 = 3.6.
    p.translate(centre);
    p.scale(m_scale, m_scale);
    p.translate(-centre);

    const QRectF box(0, (height() - capsuleHeight) / 2.0, width(), capsuleHeight);
    p.fillPath(LiquidGlass::continuousCapsule(box), yellow);

    const QColor ink = QColor::fromRgbF(0, 0, 0, 0.88f);
    const QFontMetricsF fm = CardFaceFonts::metrics(buttonFont());
    const qreal textWidth = fm.horizontalAdvance(text());
    // Includes the gap, so without a symbol the text is centred alone.
    const qreal glyph = m_symbol.isEmpty() ? 0 : SymbolIcon::boxSide(fontPoints) + symbolGap;
    qreal x = box.center().x() - (glyph + textWidth) / 2;
    if (!m_symbol.isEmpty()) {
        SymbolIcon::paintAt(p, m_symbol, QPointF(x + SymbolIcon::boxSide(fontPoints) / 2, box.center().y()), fontPoints,
                            ink, SymbolIcon::Weight::semibold);
        x += glyph;
    }
    p.setFont(buttonFont());
    p.setPen(ink);
    p.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
