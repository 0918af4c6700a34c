#pragma once

#include "desktop/CrushTimeline.h"

#include <QImage>
#include <QRegion>

class QPainter;

// Paints one crush's frames onto a surface the size of the chosen screen, with the art drawn
// once: the paper ball and the card's and ball's pre-blurred shadows. The painter comes in
// widget coordinates (top-left, y downwards); the stage turns it into the timeline's up space
// once.
class CrushStage {
public:
    // `picture`: what the card shows instead of the plain paper colour (it already carries
    // its own shadows, so the card's is left out).
    CrushStage(CrushTimeline timeline, double deviceScale, QImage picture = {});

    const CrushTimeline &timeline() const { return m_timeline; }
    CrushFrame frameAt(double mediaTime) const { return m_timeline.frameAt(mediaTime); }

    void paint(QPainter &painter, const CrushFrame &frame) const;
    // What the frame covers, in widget coordinates; repaint the union of two frames' regions.
    QRegion region(const CrushFrame &frame) const;

private:
    double surfaceHeight() const { return m_timeline.geometry().screenFrame.height(); }
    QRect toWidget(const QRectF &upRect) const;

    CrushTimeline m_timeline;
    QImage m_ball;
    QImage m_ballShadow;
    QImage m_cardShadow;
    QImage m_picture;
};
