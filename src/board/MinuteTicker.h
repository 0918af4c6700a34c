#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

// Ticks at every minute boundary of the clock while started: a precise single-shot timer
// armed to the next boundary (plus a small margin), re-armed at each tick. A timer that
// fires early, or late after a sleep, still reports each new minute once.
class MinuteTicker : public QObject {
    Q_OBJECT
public:
    static constexpr int marginMs = 20;

    explicit MinuteTicker(Clock clock = systemClock(), QObject *parent = nullptr);

    // The start of the minute that holds `now`.
    static QDateTime startOfMinute(const QDateTime &now);
    // Milliseconds from `now` to the next minute boundary (1 to 60000).
    static int msecsToNextMinute(const QDateTime &now);

    // The start of the current minute of the clock.
    QDateTime currentMinute() const { return startOfMinute(m_clock()); }
    const Clock &clock() const { return m_clock; }

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int armedIntervalMs() const { return m_timer.interval(); }
    // What the timer does when it fires: report a new minute, then arm again.
    void tick();

signals:
    void minuteChanged(const QDateTime &startOfMinute);

private:
    void arm();

    Clock m_clock;
    QTimer m_timer;
    QDateTime m_lastMinute;
};
