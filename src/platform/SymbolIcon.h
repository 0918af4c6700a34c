#pragma once

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The one icon provider: maps the system symbol names the views use ("pin.fill",
// "gearshape", "flame.fill", ...) to glyphs of our own, drawn as filled paths in a
// 24 x 24 design box. Paths are built once per name and weight and cached; so are
// pixmaps per name, weight, size, colour and device pixel ratio.
class SymbolIcon {
public:
    // Thicker strokes for heavier text weights, like the symbol set the names come from.
    enum class Weight { regular, semibold, bold, heavy, black };

    static constexpr qreal designSize = 24.0;

    static bool has(const QString &name);
    static QStringList names();

    // The glyph as a filled path in the 24 x 24 design box; empty for an unknown name.
    // Built at its first use and kept; safe to call from any thread.
    static QPainterPath path(const QString &name, Weight weight = Weight::regular);

    // The square box a glyph takes beside text in the system font at `pointSize`.
    static qreal boxSide(qreal pointSize) { return pointSize * 1.15; }

    // Fills the glyph into `box` (aspect kept, centred). Returns false for an unknown name
    // (nothing is drawn).
    static bool paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color,
                      Weight weight = Weight::regular);
    // As paint(), with the glyph sized for text at `pointSize` and centred on `centre`.
    static bool paintAt(QPainter &painter, const QString &name, QPointF centre, qreal pointSize, const QColor &color,
                        Weight weight = Weight::regular);

    // A cached pixmap of `side` logical pixels; a null pixmap for an unknown name.
    static QPixmap pixmap(const QString &name, int side, const QColor &color, Weight weight = Weight::regular,
                          qreal devicePixelRatio = 1.0);

    // An icon for buttons and menus. With `preferTheme` the desktop icon theme's icon is used
    // for the few generic names that have a freedesktop equivalent ("trash", "gearshape",
    // "magnifyingglass", "info.circle", "xmark", "plus", "minus"), when the theme has it.
    static QIcon icon(const QString &name, const QColor &color = QColor(0, 0, 0, 217), Weight weight = Weight::regular,
                      bool preferTheme = false);

    // The freedesktop icon name standing in for `name`, or an empty text.
    static QString themeName(const QString &name);
};
