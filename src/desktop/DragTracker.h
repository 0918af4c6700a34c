#pragma once

#include <QPoint>

#include <optional>

// One press on a desktop note: a click until the pointer has travelled more than the
// threshold from the press, a window drag from then on. Points are global.
class DragTracker {
public:
    static constexpr double dragThreshold = 4;

    void press(QPoint pointer, QPoint windowOrigin);

    struct Move {
        bool passOn = true;                 // the hosted view sees the event
        bool dragStarted = false;           // this move turned the press into a drag
        std::optional<QPoint> windowOrigin; // where the window goes, while dragging
    };
    Move move(QPoint pointer);

    // True when the press was a drag: the release is swallowed.
    bool release();

    bool isDragging() const { return m_dragging; }
    bool isPressed() const { return m_downPointer.has_value(); }
    std::optional<QPoint> pressPoint() const { return m_downPointer; }

private:
    std::optional<QPoint> m_downPointer;
    std::optional<QPoint> m_downOrigin;
    bool m_dragging = false;
};
