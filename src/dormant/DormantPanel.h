#pragma once

#include "look/BackgroundDrag.h"

#include <QSize>
#include <QWidget>

// Dormant: nothing creates this. Kept only as the common window of the dormant panels here.
// The window of a borderless floating panel that nothing creates yet: translucent, above
// normal windows on every desktop, out of the taskbar, and dragged by its background
// when `movableByWindowBackground`, once the press travels.
class DormantPanel : public QWidget {
    Q_OBJECT
protected:
    // `moveHooks`: the window manager's move; empty members are the system's own.
    DormantPanel(QWidget *parent, QSize contentSize, bool hasShadow, bool movableByWindowBackground,
                 SystemMove::Hooks moveHooks = {});

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_movableByWindowBackground;
    BackgroundDrag m_drag;
};
