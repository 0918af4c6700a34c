#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>

// The tray's image: a monochrome note glyph drawn here (a sheet with a folded
// corner and three lines), light on dark panels and dark on light ones.
class TrayIconArt {
public:
    // Whether the desktop's colour scheme is dark, read from the window lightness of its palette.
    static bool isDark(const QPalette &palette);
    // The glyph's colour for a panel of that darkness.
    static QColor glyphColor(bool darkScheme);
    // The glyph in a square image of `side` pixels (transparent background).
    static QImage image(int side, bool darkScheme);
    // The icon at the tray sizes (16 to 64 pixels).
    static QIcon icon(bool darkScheme);
    static QIcon icon(const QPalette &palette) { return icon(isDark(palette)); }
};
