/*
 * Checks the minutes left until the local day ends, the sentence and urgency made from them, and
 * the ticker that reports new minutes. The clocks are lambdas over a local variable, so a test
 * moves time by assigning to it. Zones are given explicitly because days of 23 and 25 hours, and a
 * midnight that does not exist, are among the cases.
 */
#include "board/BurnCountdown.h"
#include "board/MinuteTicker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

namespace {

const QTimeZone berlin("Europe/Berlin");
const Calendar calendar(berlin, {Qt::Saturday, Qt::Sunday});

// Not usable for the hour that occurs twice in autumn, where a wall time does not name one
// instant; the test below uses UTC for that.
QDateTime berlinAt(QDate day, int hour, int minute, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second), berlin);
}

struct Remaining {
    QDateTime now;
    int minutes;
    const char *text;
};

TEST(BurnCountdownTest, MinutesToMidnightOnNormalAndDaylightSavingDays)
{
    const QDate normal(2026, 12, 14);
    const QDate springForward(2026, 3, 29); // 02:00 -> 03:00, a 23-hour day
    const QDate fallBack(2026, 10, 25);     // 03:00 -> 02:00, a 25-hour day
    // Whole minutes, rounded down: one second before midnight leaves 0. On the spring day 01:59 is
    // followed by 03:00, so one minute plus 21 hours remain. On the autumn day 00:30 has the
    // repeated hour still ahead: 23 h 30 m plus one hour.
    const Remaining cases[] = {
        {berlinAt(normal, 23, 0), 60, "1h 0m"},
        {berlinAt(normal, 23, 59), 1, "1m"},
        {berlinAt(normal, 23, 59, 59), 0, "0m"},
        {berlinAt(normal, 0, 0), 24 * 60, "24h 0m"},
        {berlinAt(normal, 22, 0), 120, "2h 0m"},
        {berlinAt(normal, 22, 1), 119, "1h 59m"},
        {berlinAt(normal, 20, 55), 185, "3h 5m"},
        {berlinAt(normal, 23, 15), 45, "45m"},
        // Real minutes, not wall-clock differences.
        {berlinAt(springForward, 0, 30), 22 * 60 + 30, "22h 30m"},
        {berlinAt(springForward, 3, 0), 21 * 60, "21h 0m"},
        {berlinAt(springForward, 1, 59), 21 * 60 + 1, "21h 1m"},
        {berlinAt(fallBack, 0, 30), 24 * 60 + 30, "24h 30m"},
        {berlinAt(fallBack, 1, 0), 24 * 60, "24h 0m"},
        {berlinAt(fallBack, 12, 0), 12 * 60, "12h 0m"},
        // The evening before a change is an ordinary one.
        {berlinAt(QDate(2026, 3, 28), 23, 0), 60, "1h 0m"},
    };
    for (const Remaining &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        const int minutes = BurnCountdown::remainingMinutes(c.now, calendar);
        EXPECT_EQ(minutes, c.minutes);
        EXPECT_EQ(BurnCountdown::remainingText(minutes), QLatin1String(c.text));
    }
    // Both ambiguous 02:30s of the fall-back night: the first is an hour further from midnight.
    const QDateTime firstHalfPastTwo = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);  // 02:30 CEST
    const QDateTime secondHalfPastTwo = QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC); // 02:30 CET
    // The local day ends at 23:00 UTC, as Berlin is back on CET by then. From 00:30 UTC that is 22
    // h 30 m, from 01:30 UTC one hour less.
    EXPECT_EQ(BurnCountdown::remainingMinutes(firstHalfPastTwo, calendar), 22 * 60 + 30);
    EXPECT_EQ(BurnCountdown::remainingMinutes(secondHalfPastTwo, calendar), 21 * 60 + 30);
}

TEST(BurnCountdownTest, MidnightInsideADaylightSavingGap)
{
    // Santiago moves its clocks from 00:00 to 01:00 on 6 September 2026: that day starts at 01:00.
    const QTimeZone santiago("America/Santiago");
    // The zone comes from the system's time zone data, which may lack it.
    if (!santiago.isValid())
        GTEST_SKIP() << "no America/Santiago zone";
    const Calendar chile(santiago, {Qt::Saturday, Qt::Sunday});
    const QDateTime lateEvening(QDate(2026, 9, 5), QTime(23, 0), santiago);
    // There is no 00:00 on the 6th. The day ends when the clocks jump, 60 real minutes after
    // 23:00, and not at 01:00 plus an hour.
    EXPECT_EQ(BurnCountdown::remainingMinutes(lateEvening, chile), 60);
}

TEST(BurnCountdownTest, SentenceColourAndVisibility)
{
    // The verb is singular for exactly one note; zero takes the plural like two.
    EXPECT_EQ(BurnCountdown::sentence(1, 45), QStringLiteral("1 burns in 45m"));
    EXPECT_EQ(BurnCountdown::sentence(2, 45), QStringLiteral("2 burn in 45m"));
    EXPECT_EQ(BurnCountdown::sentence(3, 120), QStringLiteral("3 burn in 2h 0m"));
    EXPECT_EQ(BurnCountdown::sentence(0, 5), QStringLiteral("0 burn in 5m"));

    // The limit is exclusive: two full hours are still calm, 119 minutes are urgent.
    EXPECT_FALSE(BurnCountdown::isUrgent(120));
    EXPECT_TRUE(BurnCountdown::isUrgent(119));
    EXPECT_TRUE(BurnCountdown::isUrgent(0));

    struct Shown {
        bool dailyBurn;
        int burnable;
        int active;
        bool shown;
    };
    // Three conditions must hold together: the setting is on, something would burn, and the board
    // shows at least one active note.
    const Shown cases[] = {
        {true, 1, 1, true}, {false, 1, 1, false}, {true, 0, 3, false}, {true, 4, 0, false}, {true, 4, 2, true},
    };
    for (const Shown &c : cases)
        EXPECT_EQ(BurnCountdown::isShown(c.dailyBurn, c.burnable, c.active), c.shown)
            << c.dailyBurn << " " << c.burnable << " " << c.active;
}

TEST(BurnCountdownTest, WidgetReadsTheStartOfTheCurrentMinute)
{
    QDateTime now = berlinAt(QDate(2026, 12, 14), 21, 59, 59);
    // The clock is read when the text is asked for, so moving now changes the answer without a
    // tick.
    BurnCountdown countdown([&now] { return now; }, nullptr, [] { return calendar; });
    countdown.setBurnableTonight(2);
    // 21:59:59 reads as 21:59: 121 minutes, not yet orange.
    EXPECT_EQ(countdown.text(), QStringLiteral("2 burn in 2h 1m"));
    // Counted from 21:59:59 itself, two hours and one second would round down to 120. Dropping the
    // seconds first gives 121.
    EXPECT_FALSE(countdown.urgent());
    now = berlinAt(QDate(2026, 12, 14), 22, 1, 0);
    EXPECT_EQ(countdown.text(), QStringLiteral("2 burn in 1h 59m"));
    EXPECT_TRUE(countdown.urgent());
    EXPECT_EQ(countdown.toolTip(), QStringLiteral("Uncrushed notes without a due date turn to ash at midnight."));
}

TEST(MinuteTickerTest, ArmsToTheNextBoundaryAndReportsEachMinuteOnce)
{
    // On the boundary itself the wait is a full minute and not 0, so the ticker cannot fire twice
    // for one instant.
    EXPECT_EQ(MinuteTicker::msecsToNextMinute(berlinAt(QDate(2026, 12, 14), 10, 0, 0)), 60000);
    EXPECT_EQ(MinuteTicker::msecsToNextMinute(berlinAt(QDate(2026, 12, 14), 10, 0, 30)), 30000);
    EXPECT_EQ(MinuteTicker::msecsToNextMinute(berlinAt(QDate(2026, 12, 14), 10, 0, 59).addMSecs(999)), 1);
    EXPECT_EQ(MinuteTicker::startOfMinute(berlinAt(QDate(2026, 12, 14), 10, 7, 42).addMSecs(5)),
              berlinAt(QDate(2026, 12, 14), 10, 7, 0));
    // Minute boundaries of zones with half-hour offsets fall on the same instants.
    const QTimeZone kolkata("Asia/Kolkata");
    EXPECT_EQ(MinuteTicker::startOfMinute(QDateTime(QDate(2026, 12, 14), QTime(10, 7, 42), kolkata)).time(),
              QTime(10, 7, 0));

    QDateTime now = berlinAt(QDate(2026, 12, 14), 11, 59, 30);
    MinuteTicker ticker([&now] { return now; });
    QSignalSpy spy(&ticker, &MinuteTicker::minuteChanged);
    ticker.start();
    EXPECT_TRUE(ticker.isActive());
    // Half a minute is left at 11:59:30. The margin is added on top so that the timer fires just
    // past the boundary, not before it.
    EXPECT_EQ(ticker.armedIntervalMs(), 30000 + MinuteTicker::marginMs);

    // A timer that fires a little early reports nothing and arms for the rest.
    now = berlinAt(QDate(2026, 12, 14), 11, 59, 59).addMSecs(900);
    // Called directly in place of the timer, so the test waits for nothing.
    ticker.tick();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(ticker.armedIntervalMs(), 100 + MinuteTicker::marginMs);

    now = berlinAt(QDate(2026, 12, 14), 12, 0, 0).addMSecs(20);
    ticker.tick();
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the start of the minute, 12:00:00, although the tick came 20 ms later.
    EXPECT_EQ(spy.at(0).at(0).toDateTime(), berlinAt(QDate(2026, 12, 14), 12, 0, 0));
    // Armed from the actual time: 60000 less the 20 ms already gone, so lateness does not add up.
    EXPECT_EQ(ticker.armedIntervalMs(), 59980 + MinuteTicker::marginMs);

    // Late after a sleep: one report for the minute it wakes in.
    now = berlinAt(QDate(2026, 12, 14), 14, 33, 10);
    ticker.tick();
    // More than two and a half hours passed, yet the count rises by one: skipped minutes are not
    // reported afterwards.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toDateTime(), berlinAt(QDate(2026, 12, 14), 14, 33, 0));
    ticker.stop();
    EXPECT_FALSE(ticker.isActive());
}

} // namespace
