/*
 * Turns repeated reads of the window list into change reports: poll() asks frontWindowFrame() for
 * the first window that qualifies() accepts, and passes its frame, or none, to the callback when
 * it differs from the last one. create() polls once before it starts the timer.
 */
#include "desktop/PolledWindowTracker.h"

std::unique_ptr<PolledWindowTracker> PolledWindowTracker::create(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                                                 WindowFollowing::Services services)
{
    if (pid < 1 || !services.windowList || !services.timers)
        return nullptr;
    std::unique_ptr<PolledWindowTracker> tracker(new PolledWindowTracker(pid, std::move(onFrame), std::move(services)));
    // The callback therefore runs before create() returns, so the caller must be ready for it and
    // can read lastFrame() at once.
    tracker->poll();
    std::weak_ptr<bool> alive = tracker->m_alive;
    PolledWindowTracker *self = tracker.get();
    tracker->m_timer = tracker->m_services.timers->every(pollMs, [alive, self] {
        // The weak pointer expires with the tracker, so a tick that arrives after destruction does
        // not touch self.
        if (!alive.expired())
            self->poll();
    });
    return tracker;
}

PolledWindowTracker::PolledWindowTracker(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                         WindowFollowing::Services services)
    : m_pid(pid), m_onFrame(std::move(onFrame)), m_services(std::move(services))
{
}

PolledWindowTracker::~PolledWindowTracker()
{
    stop();
    m_alive.reset();
}

void PolledWindowTracker::stop()
{
    if (!m_timer)
        return;
    m_timer->cancel();
    m_timer.reset();
}

bool PolledWindowTracker::qualifies(const ListedWindow &window, qint64 pid, std::optional<quint32> currentDesktop)
{
    if (pid < 1 || window.pid != pid || window.kind != ListedWindow::Kind::Normal || window.hidden)
        return false;
    if (window.desktop && currentDesktop && *window.desktop != *currentDesktop)
        return false;
    // Both sides must be strictly larger: 160 x 300 is refused, 161 x 121 passes.
    return window.frame.width() > minimumWidth && window.frame.height() > minimumHeight;
}

std::optional<QRectF> PolledWindowTracker::frontWindowFrame(qint64 pid, const WindowFollowing::Services &services)
{
    if (!services.windowList)
        return std::nullopt;
    const std::optional<quint32> desktop = services.windowList->currentDesktop();
    const QList<ListedWindow> windows = services.windowList->windows(pid);
    for (const ListedWindow &window : windows)
        if (qualifies(window, pid, desktop))
            return WindowFollowing::toUpSpace(QRectF(window.frame), services);
    return std::nullopt;
}

void PolledWindowTracker::poll()
{
    const auto f = frontWindowFrame(m_pid, m_services);
    // m_lastFrame starts as none, so without m_hasReported a first poll that finds no window would
    // go unreported.
    if (m_hasReported && f == m_lastFrame)
        return;
    m_hasReported = true;
    m_lastFrame = f;
    m_onFrame(f);
}
