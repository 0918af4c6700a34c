/*
 * Checks calendar arithmetic where days are not 24 hours long, months differ in length or zones
 * disagree about the date. Most cases build both input and expected moment with one helper that
 * defaults to Berlin time, and compare them with what a shared constant calendar returns. The last
 * test works differently: it changes the process's TZ variable and expects the system zone, a
 * default calendar and the system clock to follow.
 */
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/SystemTimeZone.h"

#include <QLocale>

#include <ctime>

#include <gtest/gtest.h>

namespace {

// Must stay above the calendar, which is built from it: globals of one file are initialised in the
// order they are written.
const QTimeZone berlinZone("Europe/Berlin");
const Calendar berlin(berlinZone, {Qt::Saturday, Qt::Sunday});

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, const QTimeZone &zone = berlinZone)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone);
}

} // namespace

TEST(Calendar, StartOfTomorrowIsTheNextMidnightAcrossDaylightSavingDays)
{
    struct Case {
        QDateTime now;
        QDateTime expected;
        // Midnight on 29 March is +01:00 and the next one is +02:00, so 23 * 3600 = 82800 real
        // seconds lie between them.
        qint64 realHours; // from the start of today, where it is not 24
    };
    const Case cases[] = {
        {at(2026, 6, 10, 23, 59, 59), at(2026, 6, 11), 24}, {at(2026, 6, 10), at(2026, 6, 11), 24},
        {at(2026, 3, 29, 0, 0), at(2026, 3, 30), 23},    // spring forward
        {at(2026, 10, 25, 12, 0), at(2026, 10, 26), 25}, // fall back
        {at(2026, 12, 31, 18, 0), at(2027, 1, 1), 24},
    };
    for (const Case &c : cases) {
        const QDateTime tomorrow = berlin.startOfTomorrow(c.now);
        EXPECT_EQ(tomorrow, c.expected) << qPrintable(c.now.toString(Qt::ISODate));
        EXPECT_EQ(berlin.startOfDay(c.now).secsTo(tomorrow), c.realHours * 3600);
    }
    EXPECT_EQ(berlin.startOfTomorrow(at(2026, 6, 10, 23, 59, 59)), at(2026, 6, 10, 23, 59, 59).addSecs(1));
}

TEST(Calendar, StartOfTomorrowFallsBackToNowWhenTheCalendarCannotProduceIt)
{
    const QDateTime invalid;
    EXPECT_EQ(berlin.startOfTomorrow(invalid), invalid);
}

TEST(Calendar, AddingKeepsTheWallClockTimeAndClampsMonthEnds)
{
    struct Case {
        const char *what;
        QDateTime result;
        QDateTime expected;
    };
    // Adding a plain 24 hours to 28 March 09:00 would give 10:00, because only 23 hours lie
    // between the two wall-clock times. A clamped month end is not remembered: 31 January gives 28
    // February, and 28 February gives 28 March, not the 31st.
    const Case cases[] = {
        {"day over spring forward", berlin.addDays(at(2026, 3, 28, 9, 0), 1), at(2026, 3, 29, 9, 0)},
        {"day over fall back", berlin.addDays(at(2026, 10, 24, 20, 0), 1), at(2026, 10, 25, 20, 0)},
        {"week over spring forward", berlin.addWeeks(at(2026, 3, 25, 9, 0), 1), at(2026, 4, 1, 9, 0)},
        {"three days", berlin.addDays(at(2026, 2, 27, 9, 0), 3), at(2026, 3, 2, 9, 0)},
        {"31 January + 1 month", berlin.addMonths(at(2026, 1, 31, 9, 0), 1), at(2026, 2, 28, 9, 0)},
        {"leap year", berlin.addMonths(at(2028, 1, 31, 9, 0), 1), at(2028, 2, 29, 9, 0)},
        {"28 February + 1 month", berlin.addMonths(at(2026, 2, 28, 9, 0), 1), at(2026, 3, 28, 9, 0)},
        {"31 March + 1 month", berlin.addMonths(at(2026, 3, 31, 23, 30), 1), at(2026, 4, 30, 23, 30)},
        {"December into January", berlin.addMonths(at(2026, 12, 15, 9, 0), 1), at(2027, 1, 15, 9, 0)},
        // 02:30 does not exist on 29 March: it moves forward by the hour of the gap.
        {"into the gap", berlin.addDays(at(2026, 3, 28, 2, 30), 1), at(2026, 3, 29, 3, 30)},
        {"week into the gap", berlin.addWeeks(at(2026, 3, 22, 2, 30), 1), at(2026, 3, 29, 3, 30)},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.result.isValid()) << c.what;
        EXPECT_EQ(c.result, c.expected) << c.what << ": " << qPrintable(c.result.toString(Qt::ISODateWithMs));
    }
    // The result is read in the calendar's zone whatever zone the input was given in.
    const QDateTime utcInput = at(2026, 3, 28, 9, 0).toUTC();
    // The input is 08:00 UTC. A day added in UTC would stay at 08:00 UTC, which is 10:00 in Berlin
    // on the 29th. local() converts the result before its time is read.
    EXPECT_EQ(berlin.local(berlin.addDays(utcInput, 1)).time(), QTime(9, 0));
}

TEST(Calendar, WallTimeInsideAGapMovesForward)
{
    // The clock jumps from 02:00 to 03:00, so 02:30 becomes 03:30. todayAt() treats the same time
    // differently and stops at 03:00, the end of the gap.
    const QDateTime moved = berlin.dateTime(QDate(2026, 3, 29), QTime(2, 30));
    ASSERT_TRUE(moved.isValid());
    EXPECT_EQ(berlin.local(moved).time(), QTime(3, 30));
    EXPECT_EQ(berlin.dateTime(QDate(2026, 3, 29), QTime(3, 0)), at(2026, 3, 29, 3, 0));
}

TEST(Calendar, TodayAtIsThatTimeOfTheCurrentDayEvenWhenPassed)
{
    EXPECT_EQ(berlin.todayAt(at(2026, 6, 10, 15, 0), QTime(9, 0)), at(2026, 6, 10, 9, 0));
    EXPECT_EQ(berlin.todayAt(at(2026, 6, 10, 0, 0), QTime(9, 0)), at(2026, 6, 10, 9, 0));
    EXPECT_EQ(berlin.todayAt(at(2026, 6, 10, 23, 59), QTime(9, 0)), at(2026, 6, 10, 9, 0));
    // A time that does not exist today: the first moment after it.
    EXPECT_EQ(berlin.todayAt(at(2026, 3, 29, 12, 0), QTime(2, 30)), at(2026, 3, 29, 3, 0));
}

TEST(Calendar, DaysAreReadInTheCalendarsZone)
{
    const Calendar newYork(QTimeZone("America/New_York"), {Qt::Saturday, Qt::Sunday});
    // 01:00 in Berlin on the 11th is still the 10th in New York.
    const QDateTime instant = at(2026, 6, 11, 1, 0);
    // 01:00 at +02:00 is 23:00 UTC on the 10th, which is 19:00 in New York.
    EXPECT_EQ(newYork.startOfDay(instant), at(2026, 6, 10, 0, 0, 0, QTimeZone("America/New_York")));
    EXPECT_TRUE(newYork.isInToday(instant, at(2026, 6, 10, 12, 0, 0, QTimeZone("America/New_York"))));
    EXPECT_FALSE(berlin.isInToday(instant, at(2026, 6, 10, 12, 0)));
    // The moment comes first and the current time second. The day includes its first and last
    // second but not the next midnight.
    EXPECT_TRUE(berlin.isInToday(at(2026, 6, 10, 23, 59, 59), at(2026, 6, 10, 0, 0)));
    EXPECT_FALSE(berlin.isInToday(at(2026, 6, 11), at(2026, 6, 10, 23, 59, 59)));
}

TEST(Calendar, WeekendFollowsTheGivenDaysAndTheLocale)
{
    EXPECT_FALSE(berlin.isWeekend(at(2026, 6, 12, 12, 0))); // Friday
    EXPECT_TRUE(berlin.isWeekend(at(2026, 6, 13, 12, 0)));  // Saturday
    EXPECT_TRUE(berlin.isWeekend(at(2026, 6, 14, 23, 30))); // Sunday
    // This midnight is still Sunday 22:00 in UTC, so a weekday read in UTC would wrongly count as
    // weekend.
    EXPECT_FALSE(berlin.isWeekend(at(2026, 6, 15, 0, 0)));  // Monday

    const Calendar fridaySaturday(berlinZone, {Qt::Friday, Qt::Saturday});
    EXPECT_TRUE(fridaySaturday.isWeekend(at(2026, 6, 12, 12, 0)));
    EXPECT_FALSE(fridaySaturday.isWeekend(at(2026, 6, 14, 12, 0)));

    EXPECT_EQ(Calendar::weekendOf(QLocale(QLocale::German, QLocale::Germany)),
              (QList<Qt::DayOfWeek>{Qt::Saturday, Qt::Sunday}));
    EXPECT_EQ(Calendar::weekendOf(QLocale(QLocale::Hebrew, QLocale::Israel)),
              (QList<Qt::DayOfWeek>{Qt::Friday, Qt::Saturday}));
}

TEST(Calendar, DefaultCalendarIsTheSystemZone) { EXPECT_EQ(Calendar().timeZone(), QTimeZone::systemTimeZone()); }

TEST(Calendar, TheLoadedSystemZoneFollowsAChangeOfZoneAtOnce)
{
    const QByteArray saved = qgetenv("TZ");
    // With three different zones, at least two rounds really change the zone wherever the test
    // runs, so a value cached from an earlier round would show.
    for (const char *zone : {"America/New_York", "Asia/Kolkata", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // Makes the C library read TZ again; setting the variable alone does not promise that.
        tzset();
        EXPECT_EQ(SystemTimeZone::current().id(), QByteArray(zone));
        EXPECT_EQ(Calendar().timeZone().id(), QByteArray(zone));
        EXPECT_EQ(systemClock()().timeZone().id(), QByteArray(zone));
    }
    qputenv("TZ", saved);
    tzset();
}
