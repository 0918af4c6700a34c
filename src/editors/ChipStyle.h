#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPixmap;
class QRectF;

// The look the pin and private chips share: 10.5-point semibold on a capsule of the
// chip's colour at 0.2 while on, clear while off; the label in the chip's colour while
// on, white at 0.7 while off.
namespace ChipStyle {
inline constexpr qreal fontSize = 10.5;
inline constexpr qreal padH = 8;
inline constexpr qreal padV = 4.5;

QFont font();
QColor foreground(const QString &hex, bool on);
QColor background(const QString &hex, bool on);
void paintCapsule(QPainter &painter, const QRectF &rect, const QColor &fill);
// A tooltip that always shows as the plain text given (names come from outside).
QString plainToolTip(const QString &text);
// The pixmap with its colour saturation scaled to `saturation` (1 keeps it).
QPixmap saturated(const QPixmap &pixmap, qreal saturation);
} // namespace ChipStyle
