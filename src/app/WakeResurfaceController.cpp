/*
 * Waits a short delay after each wake signal, then calls the resurface callback if the setting is
 * on at that moment. The connection to the session lives from start to stop, and the destructor
 * stops too. The window rule sits apart in static functions that use no controller state and reach
 * windows and application only through Services.
 */
#include "app/WakeResurfaceController.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/SessionEvents.h"

#include <QTimer>

WakeResurfaceController::Scheduler WakeResurfaceController::timerScheduler()
{
    return [](int delayMs, QObject *context, std::function<void()> callback) {
        QTimer::singleShot(delayMs, context, std::move(callback));
    };
}

WakeResurfaceController::WakeResurfaceController(std::function<void()> resurface, SessionEvents *session,
                                                 Defaults *defaults, Scheduler scheduler, QObject *parent)
    : QObject(parent), m_resurface(std::move(resurface)), m_session(session), m_defaults(defaults),
      m_scheduler(std::move(scheduler))
{
}

WakeResurfaceController::~WakeResurfaceController() { stop(); }

void WakeResurfaceController::start()
{
    // Dropping the old connection first keeps a second start from making one wake schedule two
    // calls.
    stop();
    if (m_session)
        m_observer = connect(m_session.data(), &SessionEvents::didWake, this, &WakeResurfaceController::wokeUp);
}

void WakeResurfaceController::stop()
{
    if (m_observer)
        disconnect(m_observer);
    m_observer = {};
}

void WakeResurfaceController::wokeUp()
{
    // Each wake schedules its own call; the setting is read when the delay ends.
    m_scheduler(resurfaceDelayMs, this, [this] {
        Defaults &defaults = m_defaults ? *m_defaults : Defaults::standard();
        if (defaults.boolOr(SettingsKeys::wakeResurface, false) && m_resurface)
            m_resurface();
    });
}

bool WakeResurfaceController::comesToFront(const DesktopWindow &window, const QString &frontmostBundleID)
{
    if (!window.pinnedBundleID || window.gitRepoPath)
        return true;
    // An unknown front application has an empty id, so without the first test a window pinned to
    // an empty id would match it.
    return !frontmostBundleID.isEmpty() && frontmostBundleID == *window.pinnedBundleID;
}

void WakeResurfaceController::resurfaceDesktopWindows(const Services &services)
{
    const QList<DesktopWindow> windows = services.windows ? services.windows() : QList<DesktopWindow>();
    if (windows.isEmpty())
        return; // nothing to bring back: the application stays where it is
    // Read once, before any window is raised or the application activated, so every window is
    // judged against the application the user had in front.
    const QString front = services.frontmostBundleID ? services.frontmostBundleID() : QString();
    for (const DesktopWindow &window : windows) {
        if (window.window && comesToFront(window, front) && services.orderFront)
            services.orderFront(window.window);
    }
    // This runs even when the rule held back every window in the list.
    if (services.activateApplication)
        services.activateApplication();
}

void WakeResurfaceController::orderFrontRegardless(QWidget *window)
{
    if (!window)
        return;
    window->show();
    window->raise();
}
