/*
 * Renders a widget into an image and averages its pixels, for example to tell light from dark.
 */
#pragma once

#include <QImage>
#include <QWidget>

// The average lightness (0..255) of what a widget paints, transparent pixels left out.
inline int averageLightness(QWidget *widget)
{
    widget->ensurePolished();
    // An empty widget would give no pixels to average.
    if (widget->size().isEmpty())
        widget->resize(widget->sizeHint());
    const QImage image = widget->grab().toImage();
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels below half opacity are skipped; the others count fully.
            if (c.alpha() < 128)
                continue;
            sum += c.lightness();
            ++count;
        }
    }
    return count == 0 ? 0 : int(sum / count);
}
