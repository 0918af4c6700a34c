/*
 * Pins down how repeating notes move on: the single date step, the crush that either advances or
 * finishes a note, the sleeping state and the default due time. Most tests are tables whose rows
 * give a rule, a start and an expected date; a loop runs each row and names it on failure. Times
 * are Berlin wall times counted from one fixed Wednesday, and the current time is always passed
 * in, so results don't depend on when the tests run.
 */
#include "model/Task.h"

#include <gtest/gtest.h>

namespace {

// Berlin changes its clocks on 29 March and 25 October 2026, and the spring and autumn rows rely
// on those two nights.
const QTimeZone zone("Europe/Berlin");
const Calendar calendar(zone, {Qt::Saturday, Qt::Sunday});

// Wednesday 10 June 2026 is "today" unless a case says otherwise.
QDateTime day(int offset, int h, int m = 0) { return QDateTime(QDate(2026, 6, 10).addDays(offset), QTime(h, m), zone); }

// Absolute dates are for the rows where month length, leap year or clock change matters; offsets
// from today would hide that.
QDateTime at(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), zone); }

// Only the rule and the due date vary. The creation time is fixed five days back, so it lies
// before every due date used with the present day except the weekly one missed for months.
std::unique_ptr<Task> note(Recurrence rule, std::optional<QDateTime> due)
{
    return std::make_unique<Task>(QStringLiteral("n"), QStringLiteral("#FFE169"), due, rule, TaskTag::none,
                                  std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                                  QStringLiteral("General"), false, false, QStringList(), 0, day(-5, 8));
}

QString text(const std::optional<QDateTime> &dt)
{
    return dt ? calendar.local(*dt).toString(Qt::ISODate) : QStringLiteral("<none>");
}

} // namespace

TEST(TaskRecurrence, NextDateByRule)
{
    struct Case {
        Recurrence rule;
        QDateTime from;
        std::optional<QDateTime> expected;
    };
    // Each row is exactly one step from the given date, with no notion of now. The wall-clock time
    // is kept across clock changes, and a month too short for the day ends on its last day: 31
    // January gives 28 February. In the gap row 02:30 doesn't exist on 29 March, so 03:30 is
    // expected.
    const Case cases[] = {
        {Recurrence::none, day(0, 9), std::nullopt},
        {Recurrence::daily, day(0, 9), day(1, 9)},
        {Recurrence::weekly, day(0, 9), day(7, 9)},
        {Recurrence::every3Days, day(0, 9), day(3, 9)},
        {Recurrence::monthly, day(0, 9), at(2026, 7, 10, 9)},
        {Recurrence::weekdays, day(0, 9), day(1, 9)}, // Wednesday -> Thursday
        {Recurrence::weekdays, day(2, 9), day(5, 9)}, // Friday -> Monday
        {Recurrence::weekdays, day(3, 9), day(5, 9)}, // Saturday -> Monday
        {Recurrence::monthly, at(2026, 1, 31, 9), at(2026, 2, 28, 9)},
        {Recurrence::monthly, at(2026, 12, 31, 9), at(2027, 1, 31, 9)},
        {Recurrence::daily, at(2026, 3, 28, 9), at(2026, 3, 29, 9)},          // spring forward: 23 hours
        {Recurrence::daily, at(2026, 10, 24, 9), at(2026, 10, 25, 9)},        // fall back: 25 hours
        {Recurrence::weekly, at(2026, 3, 22, 2, 30), at(2026, 3, 29, 3, 30)}, // into the gap
    };
    for (const Case &c : cases) {
        const auto next = Task::nextDate(c.from, c.rule, calendar);
        EXPECT_EQ(next, c.expected) << rawValue(c.rule).toStdString() << " from " << qPrintable(text(c.from))
                                    << " gave " << qPrintable(text(next));
    }
}

TEST(TaskRecurrence, CrushMovesARepeatingNoteToItsFirstOccurrenceFromTomorrow)
{
    // With an expected date the note must have moved on and stay open; with none it must be
    // completed and keep its old due date.
    struct Case {
        const char *what;
        Recurrence rule;
        std::optional<QDateTime> due;
        QDateTime now;
        std::optional<QDateTime> expected; // none: the note is finished
    };
    // The result is the first later occurrence that isn't before tomorrow's midnight. Daily due on
    // day -3 at 09:00 passes days -2, -1 and 0 and lands on day 1. At least one step is taken even
    // if the note was due tomorrow already: day 1 becomes day 2. Without a due date, counting
    // starts from now, so 15:00 today gives 15:00 tomorrow. Ten missed weeks reach day 0, which is
    // still today, so day 7 is expected.
    const Case cases[] = {
        {"no repeat, no due date", Recurrence::none, std::nullopt, day(0, 15), std::nullopt},
        {"no repeat, due", Recurrence::none, day(1, 9), day(0, 15), std::nullopt},
        {"daily due three days ago", Recurrence::daily, day(-3, 9), day(0, 15), day(1, 9)},
        {"daily due tonight", Recurrence::daily, day(0, 20), day(0, 10), day(1, 20)},
        {"daily crushed early", Recurrence::daily, day(1, 9), day(0, 15), day(2, 9)},
        {"weekly due in three days", Recurrence::weekly, day(3, 9), day(0, 15), day(10, 9)},
        {"weekdays due Friday", Recurrence::weekdays, day(2, 9), day(2, 15), day(5, 9)},
        {"weekdays due Thursday", Recurrence::weekdays, day(1, 9), day(1, 15), day(2, 9)},
        {"weekdays due Saturday", Recurrence::weekdays, day(3, 9), day(3, 15), day(5, 9)},
        {"daily without due date", Recurrence::daily, std::nullopt, day(0, 15), day(1, 15)},
        {"weekly without due date", Recurrence::weekly, std::nullopt, day(0, 15), day(7, 15)},
        {"every third day", Recurrence::every3Days, day(0, 9), day(0, 15), day(3, 9)},
        {"candidate at midnight is accepted", Recurrence::daily, day(0, 0), day(0, 15), day(1, 0)},
        {"monthly from 31 January", Recurrence::monthly, at(2026, 1, 31, 9), at(2026, 1, 31, 12), at(2026, 2, 28, 9)},
        {"monthly again from 28 February", Recurrence::monthly, at(2026, 2, 28, 9), at(2026, 2, 28, 12),
         at(2026, 3, 28, 9)},
        {"monthly in a leap year", Recurrence::monthly, at(2028, 1, 31, 9), at(2028, 1, 31, 12), at(2028, 2, 29, 9)},
        {"daily over spring forward", Recurrence::daily, at(2026, 3, 28, 9), at(2026, 3, 28, 12), at(2026, 3, 29, 9)},
        {"daily over fall back", Recurrence::daily, at(2026, 10, 24, 21), at(2026, 10, 24, 22), at(2026, 10, 25, 21)},
        {"weekly missed for months", Recurrence::weekly, day(-70, 9), day(0, 15), day(7, 9)},
    };
    for (const Case &c : cases) {
        auto task = note(c.rule, c.due);
        // Starting with no completion time lets the check below show that advancing doesn't write
        // one.
        task->setCompletedAt(std::nullopt);
        const bool advanced = task->applyCrush(c.now, calendar);
        if (c.expected) {
            EXPECT_TRUE(advanced) << c.what;
            EXPECT_EQ(task->dueDate(), c.expected) << c.what << ": " << qPrintable(text(task->dueDate()));
            EXPECT_FALSE(task->isCompleted()) << c.what;
            EXPECT_EQ(task->completedAt(), std::nullopt) << c.what;
            // Follows from the tomorrow rule: a note just advanced is due no earlier than the next
            // midnight, so it sleeps for the rest of the day.
            EXPECT_TRUE(task->isSleeping(c.now, calendar)) << c.what;
        } else {
            EXPECT_FALSE(advanced) << c.what;
            EXPECT_TRUE(task->isCompleted()) << c.what;
            // The completion time is the moment passed in, not the system clock.
            EXPECT_EQ(task->completedAt(), c.now) << c.what;
            EXPECT_EQ(task->dueDate(), c.due) << c.what;
        }
    }
}

TEST(TaskRecurrence, AdvancingLeavesTheRestAlone)
{
    auto task = note(Recurrence::daily, day(-1, 9));
    task->setIsCompleted(true); // the step does not look at it before running
    task->setCompletedAt(day(-1, 10));
    task->setIsTornOff(true);
    EXPECT_TRUE(task->applyCrush(day(0, 15), calendar));
    EXPECT_FALSE(task->isCompleted());
    // Advancing clears the completed flag but keeps an older completion time, so the two can
    // differ on an open note.
    EXPECT_EQ(task->completedAt(), day(-1, 10));
    EXPECT_EQ(task->isTornOff(), std::optional<bool>(true));
    EXPECT_EQ(task->isBurned(), std::optional<bool>(false));
}

TEST(TaskRecurrence, RepeatArithmeticAlwaysTerminates)
{
    // A calendar whose every day is weekend: the weekday skip gives up after seven days.
    const Calendar allWeekend(
        zone, {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday, Qt::Sunday});
    // One normal step leads to day 1, then seven skipped weekend days end on day 8. Without that
    // limit the search for a working day would never finish.
    EXPECT_EQ(Task::nextDate(day(0, 9), Recurrence::weekdays, allWeekend), day(8, 9));
    auto weekdays = note(Recurrence::weekdays, day(-1, 9));
    EXPECT_TRUE(weekdays->applyCrush(day(0, 15), allWeekend));
    // Only the lower bound matters here: the new date must not fall before the start of tomorrow,
    // whatever the skip settles on.
    EXPECT_GE(*weekdays->dueDate(), day(1, 0));

    // At the end of what the calendar can produce no further date exists: the
    // repeat ends and the note is finished (weekdays falls back to the same date,
    // which does not move forward either).
    const Calendar utc(QTimeZone::utc(), {Qt::Saturday, Qt::Sunday});
    // One hour below the largest millisecond count, so even the shortest repeat, a day, would run
    // past the end.
    const QDateTime last =
        QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() - 3600000, QTimeZone::utc());
    ASSERT_TRUE(last.isValid());
    for (Recurrence rule :
         {Recurrence::daily, Recurrence::weekly, Recurrence::monthly, Recurrence::every3Days, Recurrence::weekdays}) {
        auto task = note(rule, last);
        // The due date doubles as the current time, so a note that can't step forward has no valid
        // candidate left.
        EXPECT_FALSE(task->applyCrush(last, utc)) << rawValue(rule).toStdString();
        EXPECT_TRUE(task->isCompleted()) << rawValue(rule).toStdString();
        EXPECT_EQ(task->dueDate(), last);
    }
}

TEST(TaskRecurrence, SleepingNotes)
{
    struct Case {
        const char *what;
        Recurrence rule;
        std::optional<QDateTime> due;
        bool sleeping;
    };
    // Seen from noon today, a note sleeps only if it repeats and is due at or after tomorrow's
    // midnight. 23:59 today is one minute too early, and a date tomorrow without a repeat isn't
    // enough.
    const Case cases[] = {
        {"repeating, due at midnight tomorrow", Recurrence::daily, day(1, 0), true},
        {"repeating, due 23:59 today", Recurrence::daily, day(0, 23, 59), false},
        {"repeating, due next week", Recurrence::weekly, day(7, 9), true},
        {"repeating, overdue", Recurrence::daily, day(-2, 9), false},
        {"not repeating, due tomorrow", Recurrence::none, day(1, 9), false},
        {"repeating without due date", Recurrence::daily, std::nullopt, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(note(c.rule, c.due)->isSleeping(day(0, 12), calendar), c.sleeping) << c.what;
}

TEST(TaskRecurrence, DefaultRepeatDueDateIsNineOClockToday)
{
    // Only the day of the given moment counts: 15:42 gives 09:00 although that has passed, and
    // 06:00 gives the 09:00 still to come.
    EXPECT_EQ(Task::defaultRepeatDueDate(day(0, 15, 42), calendar), day(0, 9));
    EXPECT_EQ(Task::defaultRepeatDueDate(day(0, 6), calendar), day(0, 9));
    EXPECT_EQ(Task::startOfTomorrow(day(0, 23, 59), calendar), day(1, 0));
}
