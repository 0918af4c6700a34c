#include "platform/SystemMove.h"

#include "platform/PointerState.h"

#include <QWindow>

#include <utility>

SystemMove::SystemMove(Hooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks))
{
    m_watch.setInterval(30);
    connect(&m_watch, &QTimer::timeout, this, &SystemMove::check);
}

namespace {
bool primaryButtonDown(const SystemMove::Hooks &hooks)
{
    return hooks.buttonDown ? hooks.buttonDown() : PointerState::shared().sample().primaryButtonDown;
}
QPoint pointerAt(const SystemMove::Hooks &hooks)
{
    return hooks.pointer ? hooks.pointer() : PointerState::shared().sample().position;
}
} // namespace

bool SystemMove::start(QWindow *window, QPoint press, Qt::Edges edges)
{
    if (!window || !primaryButtonDown(m_hooks))
        return false;
    if (!(m_hooks.start ? m_hooks.start(window, press, edges) : startWindowManagerMove(window, press, edges)))
        return false;
    m_edges = edges;
    m_fedRelease = false;
    m_window = window;
    m_press = press;
    m_origin = window->position();
    m_moving = true;
    m_watch.start();
    return true;
}

void SystemMove::released(QPoint at)
{
    if (m_moving)
        finish(at);
}

void SystemMove::check()
{
    // The window manager saw the release before this request: it ended its move already
    // and ignores the cancel.
    if (m_moving && !primaryButtonDown(m_hooks))
        finish(std::nullopt);
}

void SystemMove::abort()
{
    if (m_moving)
        finish(std::nullopt, false);
}

void SystemMove::finish(std::optional<QPoint> releasedAt, bool feed)
{
    m_moving = false;
    m_watch.stop();
    if (m_window) {
        if (m_hooks.cancel)
            m_hooks.cancel(m_window);
        else
            cancelWindowManagerMove(m_window);
        if (releasedAt) {
            // After the cancel, so that a move the window manager takes late does not undo
            // it. A resize it never took has nothing to finish.
            if (!m_edges)
                m_window->setPosition(m_origin + (*releasedAt - m_press));
        } else if (feed) {
            if (!m_edges && m_window->position() == m_origin)
                m_window->setPosition(m_origin + (pointerAt(m_hooks) - m_press));
            m_fedRelease = m_hooks.feedRelease ? m_hooks.feedRelease(m_window) : feedRelease(m_window);
        }
    }
    if (onEnd)
        onEnd();
}

bool SystemMove::takeFedRelease() { return std::exchange(m_fedRelease, false); }
