#include "platform/DayChangeTimer.h"

#include <algorithm>

DayChangeTimer::DayChangeTimer(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    // A coarse timer may fire up to 5 % late: minutes at these lengths.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DayChangeTimer::recheck);
    m_day = m_clock().toLocalTime().date();
    arm();
}

qint64 DayChangeTimer::msecsUntilNextDay(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // startOfDay() gives the first valid moment where midnight falls into a gap.
    const QDateTime next = local.date().addDays(1).startOfDay();
    return std::max<qint64>(1, local.msecsTo(next));
}

int DayChangeTimer::nextIntervalMs(const QDateTime &now)
{
    return int(std::min<qint64>(msecsUntilNextDay(now) + marginMs, maxIntervalMs));
}

void DayChangeTimer::recheck()
{
    const QDate today = m_clock().toLocalTime().date();
    const bool changed = today != m_day;
    m_day = today;
    arm();
    if (changed)
        emit dayChanged();
}

void DayChangeTimer::arm() { m_timer.start(nextIntervalMs(m_clock())); }
