/*
 * Turns the global pointer positions of one press into window positions, in the order press, move,
 * release; a move without a press changes nothing.
 */
#include "desktop/DragTracker.h"

#include <cmath>

void DragTracker::press(QPoint pointer, QPoint windowOrigin)
{
    m_downPointer = pointer;
    m_downOrigin = windowOrigin;
    m_dragging = false;
}

DragTracker::Move DragTracker::move(QPoint pointer)
{
    Move out;
    if (!m_downPointer || !m_downOrigin)
        return out;
    // Counted from the press in global points, so the window's own movement never feeds back.
    const QPoint delta = pointer - *m_downPointer;
    if (!m_dragging) {
        // Travel of exactly 4 is still a click: (4, 0) stays one, while (3, 3), about 4.24, starts
        // a drag.
        if (std::hypot(double(delta.x()), double(delta.y())) <= dragThreshold)
            return out;
        m_dragging = true;
        out.dragStarted = true;
    }
    out.passOn = false;
    out.windowOrigin = *m_downOrigin + delta;
    return out;
}

bool DragTracker::release()
{
    // Read before the reset clears it.
    const bool wasDrag = m_dragging;
    m_downPointer.reset();
    m_downOrigin.reset();
    m_dragging = false;
    return wasDrag;
}
