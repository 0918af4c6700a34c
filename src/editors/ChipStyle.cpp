/*
 * Stateless helpers for the chips' colours, capsule, tooltips and icon saturation. background()
 * answers with a transparent colour for a chip that is off, and paintCapsule() draws nothing for
 * such a fill.
 */
#include "editors/ChipStyle.h"

#include "look/LiquidGlass.h"
#include "look/CardFaceFonts.h"
#include "model/ColorHex.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace ChipStyle {

QFont font() { return CardFaceFonts::font(fontSize, QFont::DemiBold); }

QColor foreground(const QString &hex, bool on)
{
    return on ? colorFromHex(hex) : QColor(255, 255, 255, qRound(0.7 * 255));
}

QColor background(const QString &hex, bool on)
{
    if (!on)
        return Qt::transparent;
    QColor c = colorFromHex(hex);
    c.setAlphaF(0.2f);
    return c;
}

void paintCapsule(QPainter &painter, const QRectF &rect, const QColor &fill)
{
    if (fill.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(LiquidGlass::continuousCapsule(rect));
    painter.restore();
}

QString plainToolTip(const QString &text)
{
    // The qt tag makes Qt treat the string as rich text, and the escaping makes angle brackets or
    // ampersands in a name appear as typed.
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

QPixmap saturated(const QPixmap &pixmap, qreal saturation)
{
    if (pixmap.isNull() || saturation >= 1.0)
        return pixmap;
    // This format stores 32-bit pixels without premultiplied alpha, so the QRgb access below fits
    // and colours can be mixed without regard to alpha.
    QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const qreal gray = 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
            // Moves each channel towards the pixel's luminance. Pure red at saturation 0.2 has a
            // gray of about 54, so red becomes 94 and green and blue become 43.
            const auto mix = [&](int v) { return qBound(0, qRound(gray + (v - gray) * saturation), 255); };
            line[x] = qRgba(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)), qAlpha(c));
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    // Keeps the copy at the same size in points as the source on scaled screens.
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    return out;
}

} // namespace ChipStyle
