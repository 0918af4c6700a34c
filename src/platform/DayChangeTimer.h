#pragma once

#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

// Tells when the local calendar day changes: a timer to the next local midnight
// (at most an hour long, so a clock that was set meanwhile is noticed), and recheck()
// for the moments the clock may have jumped (wake, time-zone change).
class DayChangeTimer : public QObject {
    Q_OBJECT
public:
    explicit DayChangeTimer(Clock clock = systemClock(), QObject *parent = nullptr);

    // Milliseconds from `now` to the start of the next local day (the first valid
    // moment of it where midnight falls into a daylight-saving gap). At least 1.
    static qint64 msecsUntilNextDay(const QDateTime &now);
    // The timer's next interval: until the next day, at most maxIntervalMs.
    static int nextIntervalMs(const QDateTime &now);
    static constexpr int maxIntervalMs = 60 * 60 * 1000;
    // Slack after midnight, so the timer never fires a hair before it.
    static constexpr int marginMs = 50;

    // Compares today's date with the one last seen: emits dayChanged() when it differs,
    // then arms the timer again.
    void recheck();
    QDate currentDay() const { return m_day; }
    int armedIntervalMs() const { return m_timer.interval(); }

signals:
    void dayChanged();

private:
    void arm();

    Clock m_clock;
    QDate m_day;
    QTimer m_timer;
};
