/*
 * Turns the checked state and a fixed capability flag into a lock button's symbol, tooltip and
 * enabled state. look() computes these without touching a widget; refresh() applies them, once at
 * construction and again on each toggled signal. Colours are not part of the look: paintEvent()
 * takes them from the checked state.
 */
#include "editors/PrivateChip.h"

#include "look/CardFaceFonts.h"
#include "editors/ChipStyle.h"
#include "platform/SymbolIcon.h"

#include <QPainter>

PrivateChip::Look PrivateChip::look(bool isOn, bool canHideFromScreenCapture)
{
    Look l;
    // Chosen before the capability test, so a note already private shows the closed lock even
    // while the chip is disabled.
    l.symbol = isOn ? QStringLiteral("lock.fill") : QStringLiteral("lock.open");
    if (!canHideFromScreenCapture) {
        l.enabled = false;
        l.toolTip = QStringLiteral("Private notes are not available on this desktop: it cannot keep windows out of "
                                   "screen capture");
    } else {
        l.toolTip = isOn ? QStringLiteral("Private: hidden from screen sharing, screenshots and recordings")
                         : QStringLiteral("Make private: hide from screen sharing, screenshots and recordings");
    }
    return l;
}

PrivateChip::PrivateChip(bool canHideFromScreenCapture, QWidget *parent)
    : QAbstractButton(parent), m_canHide(canHideFromScreenCapture)
{
    setCheckable(true);
    // A click leaves the keyboard focus where it was, such as in a text field.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("privateChip"));
    setAccessibleName(QStringLiteral("Private"));
    connect(this, &QAbstractButton::toggled, this, &PrivateChip::refresh);
    refresh();
}

void PrivateChip::refresh()
{
    m_look = look(isChecked(), m_canHide);
    setEnabled(m_look.enabled);
    setToolTip(m_look.toolTip);
    update();
}

QSize PrivateChip::sizeHint() const
{
    const qreal side = SymbolIcon::boxSide(ChipStyle::fontSize);
    const qreal h = std::max(side, QFontMetricsF(ChipStyle::font(), this).height());
    return QSize(int(std::ceil(ChipStyle::padH * 2 + side)), int(std::ceil(ChipStyle::padV * 2 + h)));
}

void PrivateChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so capsule and lock fade together.
    if (!isEnabled())
        p.setOpacity(0.45);
    const bool on = isChecked();
    const QRectF r(rect());
    ChipStyle::paintCapsule(p, r, ChipStyle::background(colorHex, on));
    SymbolIcon::paintAt(p, m_look.symbol, r.center(), ChipStyle::fontSize, ChipStyle::foreground(colorHex, on),
                        SymbolIcon::Weight::semibold);
}
