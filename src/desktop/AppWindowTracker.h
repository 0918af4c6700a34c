#pragma once

#include "desktop/WindowFollowing.h"
#include "desktop/WindowTracking.h"
#include "platform/Accessibility.h"

#include <QObject>

#include <memory>

// Follows an application's focused window through Accessibility's observer: a move or resize
// of that window is reported at once, a focus change or the window's end re-attaches (queued
// on the main thread) to whatever window is focused then.
class AppWindowTracker : public QObject, public WindowTracking {
    Q_OBJECT
public:
    // None without trust, for a pid below 1 or when no observer can be made. Otherwise the
    // first report (or none, see attachToFocusedWindow) has already been made.
    static std::unique_ptr<AppWindowTracker> create(qint64 pid, WindowFollowing::FrameCallback onFrame,
                                                    WindowFollowing::Services services);
    ~AppWindowTracker() override;

    std::optional<QRectF> lastFrame() const override { return m_lastFrame; }
    void stop() override;

private:
    AppWindowTracker(qint64 pid, WindowFollowing::FrameCallback onFrame, WindowFollowing::Services services);
    void attachToFocusedWindow();
    void reattachLater();
    std::optional<QRectF> frame(WindowRef window) const;
    void windowChanged(WindowRef window);

    const qint64 m_pid;
    std::unique_ptr<AccessibilityObserver> m_observer;
    WindowRef m_window = 0;
    const WindowFollowing::FrameCallback m_onFrame;
    std::optional<QRectF> m_lastFrame;
    WindowFollowing::Services m_services;
};
