#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// A widget and its children rendered into `frame`, cleared first: the frame a first show paints.
inline void renderFrame(QWidget &widget, QImage &frame)
{
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    widget.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
}
