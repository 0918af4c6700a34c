#pragma once

#include "look/PaperTextureView.h"
#include "model/BoardMood.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QWidget>

class QPainter;

// The surface the board's cards lie on. The glass moods (obsidian, acrylic) are the rounded
// dark glass material (corner radius 26), since this desktop gives the board window no glass
// of its own; it is translucent only with a compositor. Cork and drafting are painted and
// cached per size and pixel ratio, so the cork's specks stay put.
namespace BoardSurface {
struct Speck {
    QRectF rect; // the ellipse's bounding rectangle: d wide, 0.7 d high
    bool dark;   // "#1A140E" at 0.4, else "#423224" at 0.35
};
// 180 specks: top-left uniform over the canvas, d uniform in [1, 3], then a coin toss.
QList<Speck> corkSpecks(QSizeF size, const UnitRandom &random);
// Lines every 20 points from 0 while at most the canvas's width (height).
QList<QLineF> draftingLines(QSizeF size);
// True for the moods with a painted canvas (cork, drafting); the others are glass.
bool isPainted(BoardMood mood);
inline constexpr qreal glassCornerRadius = 26;
void paint(QPainter &painter, const QRectF &rect, BoardMood mood);
void paint(QPainter &painter, const QRectF &rect, BoardMood mood, bool translucent);
// Where new cork layouts draw their numbers from (tests); null restores the system's.
void setRandomSource(UnitRandom random);
void clearCache();
} // namespace BoardSurface

class BoardSurfaceView : public QWidget {
public:
    explicit BoardSurfaceView(BoardMood mood = BoardMood::obsidian, QWidget *parent = nullptr);
    BoardMood mood() const { return m_mood; }
    void setMood(BoardMood mood);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoardMood m_mood;
};
