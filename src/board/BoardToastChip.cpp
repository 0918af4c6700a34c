/*
 * Draws the toast and runs its fades by animating one opacity value that paintEvent() applies to
 * glass and text alike. The owner sets the font, then the text, places the chip and calls
 * appear(); disappear() fades from whatever opacity is current.
 */
#include "board/BoardToastChip.h"

#include "board/strips/BoardStripStyle.h"
#include "look/Animation.h"
#include "look/CardFaceFonts.h"
#include "look/LiquidGlass.h"

#include <QPainter>
#include <QtMath>

BoardToastChip::BoardToastChip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BoardToastChip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void BoardToastChip::setText(const QString &text)
{
    m_text = text;
    // Measured with the current font, so a later font change needs another setText(). The extra 24
    // and 12 leave 12 at each side and 6 above and below.
    const QFontMetricsF fm = CardFaceFonts::metrics(font());
    resize(qCeil(fm.horizontalAdvance(text)) + 24, qCeil(fm.height()) + 12);
    update();
}

void BoardToastChip::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void BoardToastChip::appear(bool animate)
{
    const bool wasShown = isVisible();
    show();
    // A chip already on screen goes straight to full opacity, so a replaced text does not blink.
    if (wasShown) {
        setOpacity(1);
        return;
    }
    m_fade = Animation::eased(
        this, 0.0, 1.0, fadeMs, Animation::easeInOut(), [this](const QVariant &v) { setOpacity(v.toReal()); }, {},
        !animate);
}

void BoardToastChip::disappear(bool animate, std::function<bool()> stays)
{
    if (!isVisible())
        return;
    // `stays` is asked when the fade ends, not when it starts, so a toast set in between keeps the
    // chip shown.
    m_fade = Animation::eased(
        this, m_opacity, 0.0, fadeMs, Animation::easeInOut(), [this](const QVariant &v) { setOpacity(v.toReal()); },
        [this, stays] {
            if (!stays || !stays())
                hide();
        },
        !animate);
}

void BoardToastChip::completeFade()
{
    if (fading())
        m_fade->setCurrentTime(m_fade->duration());
}

void BoardToastChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2; // a capsule whatever radius is asked for
    LiquidGlass::paintBackground(p, r, radius, false);
    LiquidGlass::paintSheen(p, r, radius);
    LiquidGlass::paintRim(p, r, radius);
    p.setFont(font());
    p.setPen(BoardStripStyle::primary());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
