#pragma once

#include "platform/PointerState.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QTimer>

#include <functional>

class Events;

// The see-through poller: while ghost notes exist it reads the pointer 15 times a second
// and posts ghostTick only when the Alt state or the pointer position changed.
class GhostController : public QObject {
public:
    using Sampler = std::function<PointerSample()>;
    static constexpr int intervalMs = 1000 / 15;

    // Both required: the pointer as the display has it, and where ghostTick goes.
    GhostController(Sampler sampler, Events &events, QObject *parent = nullptr);

    bool optionDown() const { return m_optionDown; }
    QPoint mouse() const { return m_mouse; }
    bool isRunning() const { return m_timer.isActive(); }

    void start();
    void stop();
    // The windows in ghost mode: the poll runs while there is at least one.
    void setGhost(const QObject *window, bool ghost);
    // The timer's action, one poll.
    void tick();

private:
    Sampler m_sampler;
    Events &m_events;
    bool m_optionDown = false;
    QPoint m_mouse;
    QTimer m_timer;
    QSet<const QObject *> m_ghosts;
};
