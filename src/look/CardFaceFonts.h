#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

// The faces are laid out in points and always painted into images of 96 dots per inch,
// so one point is one logical pixel whatever the screen's font DPI is, and the metrics
// used for layout match what is drawn.
namespace CardFaceFonts {

enum class Design { standard, rounded, monospaced };

// The faces' text families, first choice first: Inter, whose metrics are close to the
// rounded system font the faces were laid out for, else the desktop's sans; colour emoji
// after them. Found through fontconfig once.
QStringList faceFamilies();

inline constexpr int faceDotsPerMeter = 3780; // 96 dpi

// A font of `px` logical pixels (the face's "points").
inline QFont font(qreal px, QFont::Weight weight, Design design = Design::standard, qreal tracking = 0)
{
    QFont f;
    if (design == Design::monospaced) {
        f.setFamily(QStringLiteral("DejaVu Sans Mono"));
        f.setStyleHint(QFont::Monospace);
    } else {
        f.setStyleHint(QFont::SansSerif);
        f.setFamilies(faceFamilies());
    }
    f.setPointSizeF(px * 72.0 / 96.0);
    f.setWeight(weight);
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A transparent image of `logical` size at `dpr`, measured at 96 dpi.
inline QImage image(QSize logical, qreal dpr)
{
    QImage img(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(faceDotsPerMeter);
    img.setDotsPerMeterY(faceDotsPerMeter);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    return img;
}

// Metrics on the faces' 96 dpi device.
inline QFontMetricsF metrics(const QFont &f)
{
    static const QImage reference = image(QSize(1, 1), 1.0);
    return QFontMetricsF(f, &reference);
}

} // namespace CardFaceFonts
