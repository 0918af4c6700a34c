/*
 * Samples the pointer on a timer that runs while the set of ghost windows is non-empty, and turns
 * a changed sample into one ghostTick.
 */
#include "desktop/GhostController.h"

#include "model/Events.h"

GhostController::GhostController(Sampler sampler, Events &events, QObject *parent)
    : QObject(parent), m_sampler(std::move(sampler)), m_events(events)
{
    Q_ASSERT(m_sampler);
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &GhostController::tick);
}

void GhostController::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void GhostController::stop()
{
    m_timer.stop();
    // Once polling ends, nothing would refresh a held Alt, so it counts as up.
    m_optionDown = false;
}

void GhostController::setGhost(const QObject *window, bool ghost)
{
    if (ghost)
        m_ghosts.insert(window);
    else
        m_ghosts.remove(window);
    if (m_ghosts.isEmpty())
        stop();
    else
        start();
}

void GhostController::tick()
{
    const PointerSample s = m_sampler();
    if (s.altDown == m_optionDown && s.position == m_mouse)
        return;
    // Stored before the signal, so that a slot calling optionDown() or mouse() gets the new
    // sample.
    m_optionDown = s.altDown;
    m_mouse = s.position;
    emit m_events.ghostTick();
}
