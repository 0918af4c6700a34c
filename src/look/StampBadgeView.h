#pragma once

#include "model/TaskStamp.h"

#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

// The rubber stamp of a note: symbol and label in the stamp's ink inside a double-ruled
// frame, tilted 3 degrees counter-clockwise.
namespace StampBadge {
struct Style {
    QString symbol; // a symbol name for SymbolIcon
    QString label;  // upper case
};
// Empty texts for `none`.
Style style(TaskStamp stamp);
// The badge's own (untilted) size; empty for `none`.
QSizeF size(TaskStamp stamp);
inline constexpr qreal tiltDegrees = -3.0;
// Paints the tilted badge whose untilted frame has its top-right corner at `topRight`.
// Nothing for `none`. The untilted badge is cached per stamp and pixel ratio.
void paint(QPainter &painter, QPointF topRight, TaskStamp stamp);
QPixmap pixmap(TaskStamp stamp, qreal devicePixelRatio);
} // namespace StampBadge

class StampBadgeView : public QWidget {
public:
    explicit StampBadgeView(TaskStamp stamp = TaskStamp::none, QWidget *parent = nullptr);
    TaskStamp stamp() const { return m_stamp; }
    void setStamp(TaskStamp stamp);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TaskStamp m_stamp;
};
