#pragma once

#include "desktop/WindowFollowing.h"
#include "desktop/WindowTracking.h"
#include "platform/Timers.h"
#include "platform/WindowList.h"

#include <memory>

// Follows an application's front-most qualifying window by reading the window list four
// times a second; reports only changes.
class PolledWindowTracker : public WindowTracking {
public:
    static constexpr int pollMs = 250;
    // Windows this small or smaller are never followed.
    static constexpr int minimumWidth = 160;
    static constexpr int minimumHeight = 120;

    // None for a pid below 1 or without a window list and timers; otherwise the first
    // report has already been made.
    static std::unique_ptr<PolledWindowTracker> create(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                                       WindowFollowing::Services services);
    ~PolledWindowTracker() override;

    std::optional<QRectF> lastFrame() const override { return m_lastFrame; }
    void stop() override;

    // A window that can be followed: the process's, larger than the minimum, a normal window,
    // not hidden, on the desktop shown (or on all; any when the shown one is unknown).
    static bool qualifies(const ListedWindow &window, qint64 pid, std::optional<quint32> currentDesktop);
    // The up-space frame of the first qualifying window of a front-to-back list, or none.
    static std::optional<QRectF> frontWindowFrame(qint64 pid, const WindowFollowing::Services &services);

private:
    PolledWindowTracker(qint64 pid, WindowFollowing::FrameCallback onFrame, WindowFollowing::Services services);
    void poll();

    const qint64 m_pid;
    const WindowFollowing::FrameCallback m_onFrame;
    std::shared_ptr<Timers::Work> m_timer;
    bool m_hasReported = false;
    std::optional<QRectF> m_lastFrame;
    WindowFollowing::Services m_services;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
