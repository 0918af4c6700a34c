#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Defaults;
class SessionEvents;

// Brings the desktop notes back to the front shortly after the computer wakes,
// while the setting wakeResurface is on.
class WakeResurfaceController : public QObject {
    Q_OBJECT
public:
    // Runs `callback` after `delayMs` on the main thread, unless `context` died first.
    using Scheduler = std::function<void(int delayMs, QObject *context, std::function<void()> callback)>;
    static Scheduler timerScheduler();

    static constexpr int resurfaceDelayMs = 600;

    // `defaults` null: the standard ones. The session's wake signal is watched while started.
    WakeResurfaceController(std::function<void()> resurface, SessionEvents *session, Defaults *defaults = nullptr,
                            Scheduler scheduler = timerScheduler(), QObject *parent = nullptr);
    ~WakeResurfaceController() override;

    // Begins watching; a second start replaces the first.
    void start();
    // Ends watching; harmless when not started.
    void stop();
    bool isWatching() const { return bool(m_observer); }

    // The desktop note registry's resurface rule, over its windows.
    struct DesktopWindow {
        QPointer<QWidget> window;
        std::optional<QString> pinnedBundleID; // none: pinned to no application
        std::optional<QString> gitRepoPath;    // none: bound to no repository
    };
    struct Services {
        std::function<QList<DesktopWindow>()> windows; // the registered desktop windows
        std::function<QString()> frontmostBundleID;    // null when unknown
        std::function<void()> activateApplication;
        std::function<void(QWidget *)> orderFront = orderFrontRegardless;
    };
    // With no window, nothing at all. Otherwise every window comes to the front except
    // one pinned to an application (and bound to no repository) whose application is
    // not in front; then the application is activated.
    static void resurfaceDesktopWindows(const Services &services);
    // Whether one window comes to the front: a window pinned to an application comes only
    // when that application is in front (never when none is known), unless it has a repository.
    static bool comesToFront(const DesktopWindow &window, const QString &frontmostBundleID);
    static void orderFrontRegardless(QWidget *window);

private:
    void wokeUp();

    std::function<void()> m_resurface;
    QPointer<SessionEvents> m_session;
    Defaults *m_defaults;
    Scheduler m_scheduler;
    QMetaObject::Connection m_observer;
};
