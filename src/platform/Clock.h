#pragma once

#include <QDateTime>

#include <functional>

// Logic that reads the time takes a Clock, so tests pass fixed times and never sleep.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

inline Clock fixedClock(const QDateTime &at)
{
    return [at] { return at; };
}
