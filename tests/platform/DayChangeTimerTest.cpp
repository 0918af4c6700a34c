#include "platform/DayChangeTimer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The cases are Berlin's days (its daylight-saving changes); pinned here so the test
// does not depend on the zone it is run in.
class DayChangeTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override
    {
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    }
    QByteArray saved;
};

QDateTime local(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

TEST_F(DayChangeTimerTest, MillisecondsToTheNextLocalDay)
{
    struct Case {
        QDateTime now;
        qint64 expected;
    };
    const qint64 hour = 3600 * 1000;
    const Case cases[] = {
        {local(2026, 12, 17, 23, 59, 30), 30 * 1000},
        {local(2026, 12, 17, 0, 0, 0), 24 * hour},
        {local(2026, 12, 17, 23, 59, 59, 999), 1},
        // Spring forward (29 March 2026, 02:00 -> 03:00): that day has 23 hours.
        {local(2026, 3, 29, 0, 0, 0), 23 * hour},
        // Fall back (25 October 2026, 03:00 -> 02:00): that day has 25 hours.
        {local(2026, 10, 25, 0, 0, 0), 25 * hour},
        // A UTC time is measured against the local midnight, not the UTC one.
        {QDateTime(QDate(2026, 12, 17), QTime(22, 30), Qt::UTC), 30 * 60 * 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(DayChangeTimer::msecsUntilNextDay(c.now), c.expected);
    }
    // The timer itself waits a little past midnight, and never longer than an hour at a time.
    EXPECT_EQ(DayChangeTimer::nextIntervalMs(local(2026, 12, 17, 23, 59, 30)), 30 * 1000 + DayChangeTimer::marginMs);
    EXPECT_EQ(DayChangeTimer::nextIntervalMs(local(2026, 12, 17, 9, 0)), DayChangeTimer::maxIntervalMs);
}

TEST_F(DayChangeTimerTest, SignalsOnlyWhenTheDateMoved)
{
    QDateTime now = local(2026, 12, 17, 23, 59, 30);
    DayChangeTimer timer([&now] { return now; });
    QSignalSpy changed(&timer, &DayChangeTimer::dayChanged);
    EXPECT_EQ(timer.armedIntervalMs(), 30 * 1000 + DayChangeTimer::marginMs);

    timer.recheck(); // same day: nothing
    EXPECT_EQ(changed.count(), 0);

    now = local(2026, 12, 18, 0, 0, 0, 40);
    timer.recheck();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(timer.currentDay(), QDate(2026, 12, 18));
    EXPECT_EQ(timer.armedIntervalMs(), DayChangeTimer::maxIntervalMs);

    // A wake three days later is one change; the clock set back a day is another.
    now = local(2026, 12, 21, 8, 0);
    timer.recheck();
    now = local(2026, 12, 20, 8, 0);
    timer.recheck();
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
