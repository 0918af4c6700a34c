/*
 * Feeds a press, its moves and its release to the distance threshold, and hands the window over
 * with the original press point, not the current one.
 */
#include "look/BackgroundDrag.h"

#include <QMouseEvent>

BackgroundDrag::BackgroundDrag(SystemMove::Hooks hooks) : m_move(std::move(hooks)) {}

bool BackgroundDrag::press(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return false;
    m_threshold.press(event.globalPosition());
    m_press = event.globalPosition().toPoint();
    return true;
}

bool BackgroundDrag::move(const QMouseEvent &event, QWindow *window)
{
    if (!(event.buttons() & Qt::LeftButton)) {
        m_threshold.release();
        return false;
    }
    if (m_threshold.passed(event.globalPosition()))
        m_move.start(window, m_press);
    // Still true after the hand-over, although the threshold is disarmed by then.
    return true;
}

void BackgroundDrag::release(QPoint global)
{
    m_threshold.release();
    m_move.released(global);
}
