/*
 * Checks that the tray glyph is light on a dark palette and dark on a light one, by drawing it at
 * several sizes and counting the pixels close to each scheme's colour.
 */
#include "app/TrayIconArt.h"

#include <gtest/gtest.h>

namespace {

// Counts pixels drawn in the glyph's colour (ignoring transparency).
int inked(const QImage &image, const QColor &ink)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint edge pixels are left out by the alpha limit. The two glyph colours have
            // lightness above 200 and below 60, so with a tolerance of 40 a pixel lies above 160
            // for one or below 100 for the other, and can't count for both.
            if (c.alpha() > 200 && qAbs(c.lightness() - ink.lightness()) < 40)
                ++count;
        }
    }
    return count;
}

TEST(TrayIconArt, GlyphContrastsWithTheSchemeOfThePalette)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_TRUE(TrayIconArt::isDark(dark));
    EXPECT_FALSE(TrayIconArt::isDark(light));
    EXPECT_GT(TrayIconArt::glyphColor(true).lightness(), 200);
    EXPECT_LT(TrayIconArt::glyphColor(false).lightness(), 60);

    for (bool scheme : {true, false}) {
        for (int side : {16, 22, 32}) {
            const QImage image = TrayIconArt::image(side, scheme);
            ASSERT_EQ(image.size(), QSize(side, side));
            // Drawn, on a transparent ground (the corners stay clear), in the one colour.
            EXPECT_GT(inked(image, TrayIconArt::glyphColor(scheme)), side);
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
            EXPECT_EQ(inked(image, TrayIconArt::glyphColor(!scheme)), 0);
        }
    }
    EXPECT_FALSE(TrayIconArt::icon(dark).availableSizes().isEmpty());
}

} // namespace
