#pragma once

#include "look/Animation.h"
#include "platform/SymbolIcon.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// What the board's strips share: their dark-appearance colours, fonts in points, the
// symbol-and-text rows most of their buttons show, and springs given by response and
// damping fraction. The board always uses the dark appearance.
namespace BoardStripStyle {

// The hierarchical foreground styles on the dark board.
QColor primary(qreal opacity = 1.0);      // white at 0.85
QColor secondary(qreal opacity = 1.0);    // white at 0.55
QColor accent(qreal opacity = 1.0);       // "#FFE169"
QColor ashes(qreal opacity = 1.0);        // "#FF6B4A"
QColor crushCounter(qreal opacity = 1.0); // "#FFA647"
// The system colours of the dark appearance.
QColor systemGreen();
QColor systemOrange();
QColor systemYellow();

// The system font at `points` (one point is one logical pixel on the board).
QFont font(qreal points, QFont::Weight weight = QFont::Normal, bool rounded = false);
SymbolIcon::Weight symbolWeight(QFont::Weight weight);

// One horizontal row of an optional symbol and an optional text, centred on its height.
struct SymbolText {
    QString symbol;          // empty: none
    qreal symbolPoints = 10; // the symbol's text size
    QFont::Weight symbolWeight = QFont::Normal;
    QColor symbolColor;
    qreal spacing = 4;
    QString text; // shown as plain text; empty: none
    QFont font;
    QColor textColor;

    qreal width() const;
    // Paints the row centred in `rect`; a text wider than the room left is elided.
    void paint(QPainter &painter, const QRectF &rect) const;
};

// The spring of a response (seconds) and damping fraction, at mass 1.
Animation::Spring spring(double response, double dampingFraction);

// `reduceMotion` itself, or the desktop's preference when it is empty.
std::function<bool()> orDesktopReduceMotion(std::function<bool()> reduceMotion);

} // namespace BoardStripStyle
