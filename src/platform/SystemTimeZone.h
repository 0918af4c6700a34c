#pragma once

#include <QTimeZone>

// The system's time zone, loaded once and reused by every conversion, so converting a
// date reads no zone file. It follows a change of zone: TZ is compared at each use (a
// test or the user may set it at any time), the zone file of the system at most once a
// second.
class SystemTimeZone {
public:
    // The zone in force now; UTC when the system names none that can be loaded.
    static QTimeZone current();
};
