#pragma once

#include <QSize>
#include <QWidget>

// Dormant: nothing creates this. Kept only as the common window of the dormant panels here.
// The window of a borderless floating panel that nothing creates yet: translucent, above
// normal windows on every desktop, out of the taskbar, and dragged by its background
// when `movableByWindowBackground`.
class DormantPanel : public QWidget {
    Q_OBJECT
protected:
    DormantPanel(QWidget *parent, QSize contentSize, bool hasShadow, bool movableByWindowBackground);

    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_movableByWindowBackground;
};
