#pragma once

#include "look/DragThreshold.h"
#include "platform/SystemMove.h"

class QMouseEvent;
class QWindow;

// A window moved by dragging its background: a left press arms the drag, and the window
// manager takes the move only once the pointer, button held, has passed the drag distance,
// so a tap or a click never hands it a pointer whose button is already up.
class BackgroundDrag {
public:
    explicit BackgroundDrag(SystemMove::Hooks hooks = {});

    // A left press arms the drag; true when it did.
    bool press(const QMouseEvent &event);
    // Starts the window manager's move of `window` on the move that passes the distance.
    // A move without the left button held disarms the drag and returns false.
    bool move(const QMouseEvent &event, QWindow *window);
    // The left release, at `global`.
    void release(QPoint global);
    bool isMoving() const { return m_move.isMoving(); }

private:
    DragThreshold m_threshold;
    QPoint m_press;
    SystemMove m_move;
};
