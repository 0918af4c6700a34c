#pragma once

#include "platform/Clock.h"

#include <QObject>

#include <memory>

// The desktop session's moments that the application reacts to. A plain SessionEvents
// emits nothing by itself (tests emit its signals); create() gives the desktop's sources.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    explicit SessionEvents(QObject *parent = nullptr) : QObject(parent) {}
    ~SessionEvents() override = default;

    // Wake from logind's PrepareForSleep(false) on the system bus, screen wake from the
    // screensaver's ActiveChanged(false) on the session bus, session activation from the
    // logind session's Active property, and the change of the local calendar day. Each
    // source that is missing (no system bus, no logind, no screensaver) stays silent.
    static std::unique_ptr<SessionEvents> create(Clock clock = systemClock(), QObject *parent = nullptr);

signals:
    void didWake();
    void screensDidWake();
    void sessionDidBecomeActive();
    // The local calendar day changed (midnight passed, or the clock or time zone moved).
    void calendarDayChanged();
};
