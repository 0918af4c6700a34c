/*
 * Keeps one observer for the process and watches one window at a time. Attaching swaps the watched
 * window and reports its frame, moves and resizes report again, and a focus change or destroyed
 * window queues a new attach. Both handlers check the observer first, so after stop() they do
 * nothing.
 */
#include "desktop/AppWindowTracker.h"

#include <QMetaObject>

std::unique_ptr<AppWindowTracker> AppWindowTracker::create(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                                           WindowFollowing::Services services)
{
    Accessibility *accessibility = services.accessibility;
    if (!accessibility || !accessibility->isProcessTrusted() || pid < 1)
        return nullptr;
    auto observer = accessibility->createObserver(pid);
    if (!observer)
        return nullptr;
    // The constructor is private, so make_unique() cannot reach it.
    std::unique_ptr<AppWindowTracker> tracker(new AppWindowTracker(pid, std::move(onFrame), std::move(services)));
    AppWindowTracker *self = tracker.get();
    tracker->m_observer = std::move(observer);
    AccessibilityObserver *o = tracker->m_observer.get();
    connect(o, &AccessibilityObserver::focusedWindowChanged, self, &AppWindowTracker::reattachLater);
    connect(o, &AccessibilityObserver::windowDestroyed, self, &AppWindowTracker::reattachLater);
    connect(o, &AccessibilityObserver::windowMoved, self, &AppWindowTracker::windowChanged);
    connect(o, &AccessibilityObserver::windowResized, self, &AppWindowTracker::windowChanged);
    // Runs before the tracker is returned, so the callback must not rely on the caller already
    // holding it.
    tracker->attachToFocusedWindow();
    return tracker;
}

AppWindowTracker::AppWindowTracker(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                   WindowFollowing::Services services)
    : m_pid(pid), m_onFrame(std::move(onFrame)), m_services(std::move(services))
{
}

AppWindowTracker::~AppWindowTracker() { stop(); }

void AppWindowTracker::stop()
{
    // Destroying the observer ends its signals. lastFrame() keeps its value.
    m_observer.reset();
    m_window = 0;
}

void AppWindowTracker::reattachLater()
{
    // Queued: the observer may be in the middle of telling us.
    QMetaObject::invokeMethod(this, &AppWindowTracker::attachToFocusedWindow, Qt::QueuedConnection);
}

void AppWindowTracker::attachToFocusedWindow()
{
    // A queued attach can still arrive after stop().
    if (!m_observer)
        return;
    if (m_window)
        m_observer->unwatchWindow(m_window);
    const WindowRef focused = m_services.accessibility->focusedWindow(m_pid);
    // No focused window: the callback hears of it with an empty frame, and the observer stays, so
    // a later focus change attaches again.
    if (!focused) {
        m_window = 0;
        m_lastFrame.reset();
        m_onFrame(std::nullopt);
        return;
    }
    m_window = focused;
    m_observer->watchWindow(focused);
    if (const auto f = frame(focused)) {
        m_lastFrame = f;
        m_onFrame(f);
    }
}

void AppWindowTracker::windowChanged(WindowRef window)
{
    // Drops a report about a window that is no longer the watched one.
    if (!m_observer || !m_window || window != m_window)
        return;
    // A frame that cannot be read is not reported, and the last one stands.
    if (const auto f = frame(m_window)) {
        m_lastFrame = f;
        m_onFrame(f);
    }
}

std::optional<QRectF> AppWindowTracker::frame(WindowRef window) const
{
    // The observer read it as it began watching or as it reported the change: one round trip.
    const auto qtFrame = m_observer->watchedFrame(window);
    if (!qtFrame)
        return std::nullopt;
    return WindowFollowing::toUpSpace(QRectF(*qtFrame), m_services);
}
