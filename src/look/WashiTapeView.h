#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QPainter;

// A strip of translucent tape, 34 by 8.5 points, with a soft shadow below it.
namespace WashiTape {
inline constexpr qreal width = 34.0;
inline constexpr qreal height = 8.5;
// Paints the strip centred on `centre`; the strip and its shadow are one cached pixmap.
void paint(QPainter &painter, QPointF centre);
QPixmap pixmap(qreal devicePixelRatio);
} // namespace WashiTape

class WashiTapeView : public QWidget {
public:
    explicit WashiTapeView(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
