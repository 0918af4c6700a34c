#pragma once

#include "platform/SystemTimeZone.h"

#include <QDateTime>

#include <functional>

// Logic that reads the time takes a Clock, so tests pass fixed times and never sleep.
using Clock = std::function<QDateTime()>;

// The time now in the one loaded system zone (a local-time date would read the zone
// file at each conversion).
inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc().toTimeZone(SystemTimeZone::current()); };
}

inline Clock fixedClock(const QDateTime &at)
{
    return [at] { return at; };
}
