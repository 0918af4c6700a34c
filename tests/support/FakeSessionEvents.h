#pragma once

#include "platform/SessionEvents.h"

// Session moments on demand: a plain SessionEvents (no bus, no timer) with names for
// what a test makes happen.
class FakeSessionEvents : public SessionEvents {
    Q_OBJECT
public:
    using SessionEvents::SessionEvents;

    void wake() { emit didWake(); }
    void screensWake() { emit screensDidWake(); }
    void sessionBecomesActive() { emit sessionDidBecomeActive(); }
    void dayChanges() { emit calendarDayChanged(); }
};
