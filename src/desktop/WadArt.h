#pragma once

#include <QColor>
#include <QImage>

// The crumpled paper ball of the crush flight, drawn at run time.
class WadArt {
public:
    WadArt() = delete;

    // A square bitmap of side `size` points at `scale` pixels per point (the image's device
    // pixel ratio is `scale`). A null image when the size or scale is not finite and positive
    // or the pixel side truncates to 0.
    static QImage image(const QColor &color, double size, double scale);
};
