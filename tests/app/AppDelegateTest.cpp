#include "app/AppDelegate.h"

#include "model/Task.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {
// ctest runs with TZ=Europe/Berlin; times are given in that zone.
QDateTime berlin(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin"));
}
} // namespace

TEST(AppDelegateTest, PlanNudgeDayIsTheLocalCalendarDay)
{
    // 00:30 in Berlin is still the previous day in UTC: the stamp follows the local day.
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 12, 18, 0, 30)), "2026-12-18");
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 12, 17, 23, 59)), "2026-12-17");
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 3, 5, 9, 0).toUTC()), "2026-03-05");
}

TEST(AppDelegateTest, PlanNudgeRuleTestsInOrder)
{
    const QDateTime morning = berlin(2026, 12, 18, 7, 0);
    const QVariant absent;
    const struct {
        const char *name;
        QVariant planNudge;
        bool hasSeenWelcome;
        QDateTime now;
        bool boardVisible;
        QVariant lastDay;
        bool due;
    } cases[] = {
        {"all tests pass", absent, true, morning, false, absent, true},
        {"stored true", true, true, morning, false, absent, true},
        {"stored false turns it off", false, true, morning, false, absent, false},
        {"a non-Boolean stays on", QStringLiteral("no"), true, morning, false, absent, true},
        {"welcome not seen", absent, false, morning, false, absent, false},
        {"04:59 is too early", absent, true, berlin(2026, 12, 18, 4, 59), false, absent, false},
        {"05:00 is fine", absent, true, berlin(2026, 12, 18, 5, 0), false, absent, true},
        {"board visible", absent, true, morning, true, absent, false},
        {"already today", absent, true, morning, false, QStringLiteral("2026-12-18"), false},
        {"yesterday's stamp", absent, true, morning, false, QStringLiteral("2026-12-17"), true},
        // Evening west of midnight UTC would be a new UTC day; the local day is what counts.
        {"late evening same local day", absent, true, berlin(2026, 12, 18, 23, 30), false,
         QStringLiteral("2026-12-18"), false},
        {"after local midnight", absent, true, berlin(2026, 12, 19, 6, 0), false, QStringLiteral("2026-12-18"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppDelegate::planNudgeDue(c.planNudge, c.hasSeenWelcome, c.now, c.boardVisible, c.lastDay), c.due);
    }
}

TEST(AppDelegateTest, ReopenDropsTheBoardOnlyWhenOneExistsAndNothingIsVisible)
{
    EXPECT_TRUE(AppDelegate::reopenPresentsBoard(true, false));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(true, true));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(false, false));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(false, true));
}

TEST(AppDelegateTest, ReopenIsAlwaysAnsweredAsHandled)
{
    AppDelegate delegate; // no launch: no board window
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
}

TEST(AppDelegateTest, RestickSelectsOpenTornOffNotesThatAreNotSleeping)
{
    const QDateTime now = berlin(2026, 12, 18, 10, 0);
    auto note = [&](auto &&configure) {
        auto task = std::make_unique<Task>(QStringLiteral("n"), QStringLiteral("#FFE169"), std::nullopt,
                                           Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                           PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false,
                                           QStringList(), 0, berlin(2026, 12, 17, 9, 0));
        task->setIsTornOff(true);
        configure(*task);
        return task;
    };
    const struct {
        const char *name;
        std::function<void(Task &)> configure;
        bool restick;
    } cases[] = {
        {"torn off and open", [](Task &) {}, true},
        {"not torn off", [](Task &t) { t.setIsTornOff(false); }, false},
        {"torn-off mark absent", [](Task &t) { t.setIsTornOff(std::nullopt); }, false},
        {"finished", [](Task &t) { t.setIsCompleted(true); }, false},
        {"burned", [](Task &t) { t.setIsBurned(true); }, false},
        {"burned mark false", [](Task &t) { t.setIsBurned(false); }, true},
        {"repeating, due tomorrow",
         [&](Task &t) {
             t.setRecurrence(Recurrence::daily);
             t.setDueDate(berlin(2026, 12, 19, 9, 0));
         },
         false},
        {"repeating, due today",
         [&](Task &t) {
             t.setRecurrence(Recurrence::daily);
             t.setDueDate(berlin(2026, 12, 18, 23, 0));
         },
         true},
        {"not repeating, due next week", [&](Task &t) { t.setDueDate(berlin(2026, 12, 25, 9, 0)); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto task = note(c.configure);
        EXPECT_EQ(AppDelegate::shouldRestick(*task, now), c.restick);
    }
}
