#pragma once

#include "model/PaperTheme.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

// A uniform random number in [0, 1]; the speck generators take one so tests can pin it.
using UnitRandom = std::function<double()>;
UnitRandom systemUnitRandom();

// The texture geometry of each paper theme, in the paper's own coordinates.
namespace PaperTexture {
// Grid every 16 points, never at 0, strictly inside the paper.
QList<QLineF> graphLines(QSizeF size);
// Rules at 26 + 20k while inside the paper.
QList<QLineF> linedRules(QSizeF size);
// The red margin at x = 20, always drawn.
QLineF linedMargin(QSizeF size);
// 60 specks: top-left corner uniform over the paper, diameter uniform in [0.5, 1.6].
QList<QRectF> parchmentSpecks(QSizeF size, const UnitRandom &random);

// Base colour, texture and sheen filling `rect`. The result is cached per size, theme,
// colour and pixel ratio, so the parchment's specks stay put across repaints.
void paint(QPainter &painter, const QRectF &rect, PaperTheme theme, const QColor &baseColor);
QPixmap pixmap(QSize size, PaperTheme theme, const QColor &baseColor, qreal devicePixelRatio);
// Where new speck layouts draw their numbers from (tests); null restores the system's.
// Clears the cache.
void setRandomSource(UnitRandom random);
void clearCache();
} // namespace PaperTexture

// The paper of a note: its colour, its theme's texture and a light sheen, filling the widget.
class PaperTextureView : public QWidget {
public:
    explicit PaperTextureView(PaperTheme theme = PaperTheme::plain, QColor baseColor = QColor(0xFF, 0xE1, 0x69),
                              QWidget *parent = nullptr);
    PaperTheme theme() const { return m_theme; }
    QColor baseColor() const { return m_baseColor; }
    void setTheme(PaperTheme theme);
    void setBaseColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaperTheme m_theme;
    QColor m_baseColor;
};
