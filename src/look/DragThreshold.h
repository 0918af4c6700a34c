#pragma once

#include <QLineF>
#include <QPointF>

#include <optional>

// A press becomes a drag only once the pointer, button held, has travelled past a few
// points. Starting a window move on the press itself races a quick release (a touchpad
// tap reaches the X server before the window manager grabs the pointer) and leaves the
// window stuck to the pointer.
class DragThreshold {
public:
    static constexpr qreal distance = 4.0;

    void press(const QPointF &globalPosition) { m_origin = globalPosition; }
    void release() { m_origin.reset(); }
    bool isArmed() const { return m_origin.has_value(); }

    // True once per press: on the first move that passes the distance.
    bool passed(const QPointF &globalPosition)
    {
        if (!m_origin || QLineF(*m_origin, globalPosition).length() < distance)
            return false;
        m_origin.reset();
        return true;
    }

private:
    std::optional<QPointF> m_origin;
};
