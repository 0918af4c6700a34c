/*
 * Aims one timer just past the next minute boundary of the injected clock. start() records the
 * current minute and arms the timer; tick() arms it again and emits when the clock's minute
 * differs from the recorded one.
 */
#include "board/MinuteTicker.h"

namespace {
constexpr qint64 minuteMs = 60 * 1000;

// The built-in remainder takes the sign of the dividend, so times before 1970 need the shift: -1
// ms gives 59999.
qint64 floorMod(qint64 value, qint64 divisor)
{
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}
} // namespace

MinuteTicker::MinuteTicker(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MinuteTicker::tick);
}

QDateTime MinuteTicker::startOfMinute(const QDateTime &now)
{
    if (!now.isValid())
        return now;
    return now.addMSecs(-floorMod(now.toMSecsSinceEpoch(), minuteMs));
}

int MinuteTicker::msecsToNextMinute(const QDateTime &now)
{
    if (!now.isValid())
        return int(minuteMs);
    return int(minuteMs - floorMod(now.toMSecsSinceEpoch(), minuteMs));
}

void MinuteTicker::start()
{
    m_lastMinute = currentMinute();
    arm();
}

void MinuteTicker::stop() { m_timer.stop(); }

void MinuteTicker::tick()
{
    const QDateTime minute = currentMinute();
    // Armed before the signal goes out, so a slot that calls stop() has the last word.
    arm();
    if (minute != m_lastMinute) {
        m_lastMinute = minute;
        emit minuteChanged(minute);
    }
}

void MinuteTicker::arm() { m_timer.start(msecsToNextMinute(m_clock()) + marginMs); }
