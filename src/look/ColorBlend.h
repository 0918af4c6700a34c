#pragma once

#include <QColor>

// `color` moved `fraction` of the way toward `with`, channel by channel (alpha too);
// `color` itself when either cannot be read as RGB.
inline QColor blended(const QColor &color, const QColor &with, double fraction)
{
    const QColor a = color.toRgb();
    const QColor b = with.toRgb();
    if (!a.isValid() || !b.isValid())
        return color;
    const auto mix = [fraction](double x, double y) { return float(x + (y - x) * fraction); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}
