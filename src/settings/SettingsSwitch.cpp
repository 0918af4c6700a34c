/*
 * Draws the switch purely from the widget's rectangle, its palette and its checked, enabled and
 * focus states, while QAbstractButton does the toggling. Nothing is animated, so the knob changes
 * ends in one repaint.
 */
#include "settings/SettingsSwitch.h"

#include <QPainter>

SettingsSwitch::SettingsSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by keyboard only, so a mouse click does not bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QColor off = palette().color(QPalette::WindowText);
    QColor trackColor = isChecked() ? palette().color(QPalette::Highlight) : off;
    if (!isChecked())
        trackColor.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knob = track.height() - 4;
    // At 38 by 22 the track is 36 by 20 from (1, 1) and the knob is 16 across: x is 3 when off and
    // 37 - 2 - 16 = 19 when on.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    // The shadow is the same circle 0.6 lower, drawn first so that the knob covers all but its
    // lower edge.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, track.top() + 2.6, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
}
