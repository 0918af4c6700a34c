/*
 * Checks how long the undo toast shows and what the revive, sweep and undo actions do to the
 * store, the overlay and the sounds. A hand-driven clock, FakeTimers, stands behind BoardToasts: a
 * test moves time with advanceTo(), and any clear that falls due on the way runs inside that call.
 * The action tests build BoardActions on the same state and toasts, with services that append to a
 * shared call list, so both the effects and their order can be compared. Stored results are read
 * back after the store is reopened.
 */
#include "board/BoardActions.h"
#include "board/BoardState.h"
#include "board/BoardToasts.h"
#include "model/Task.h"
#include "support/FakeNoteWindows.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace {

// A clock of milliseconds and the delayed work it owes, run in order as time passes.
struct FakeTimers {
    qint64 now = 0;
    struct Item {
        qint64 due;
        std::function<void()> work;
    };
    std::vector<Item> pending;

    // The returned function keeps a pointer to this object, so a FakeTimers must stay in place and
    // outlive the BoardToasts it feeds.
    BoardToasts::Scheduler scheduler()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            pending.push_back({now + delay.count(), std::move(work)});
        };
    }
    void advanceTo(qint64 t)
    {
        // Searches afresh in each round because the work may schedule more. Work due exactly at t
        // still runs, so a clear due at 3500 is done before a check at 3500.
        for (;;) {
            auto next = std::min_element(pending.begin(), pending.end(),
                                         [](const Item &a, const Item &b) { return a.due < b.due; });
            if (next == pending.end() || next->due > t)
                break;
            // The clock stands at the item's own due time while it runs, so a delay it asks for
            // counts from there and not from t.
            now = next->due;
            // The work is moved out and its entry erased before the call; a push_back from inside
            // the work could otherwise invalidate next.
            auto work = std::move(next->work);
            pending.erase(next);
            work();
        }
        now = t;
    }
};

const QString crushed = QStringLiteral("Crushed — Ctrl+Z to undo");

} // namespace

TEST(BoardToastsTest, EachClearEndsWhateverShows)
{
    EXPECT_EQ(BoardToasts::crushedText(), crushed);

    struct Step {
        qint64 at;
        char what; // 'c' crush, 'r' restored, '?' check
        std::optional<QString> expected;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    // A crush schedules its clear 3500 ms later and a restore 1500 ms later, and a later toast
    // cancels neither. In the third case the restore at 1000 ends at 2500, and the crush's clear
    // at 3500 finds nothing to end. In the fourth the crush at 1000 shows only until 1500. Times
    // within a case must not fall, as advanceTo() would set the clock back.
    const std::vector<Case> cases{
        {"one crush lasts 3.5 s", {{0, 'c', {}}, {3499, '?', crushed}, {3500, '?', std::nullopt}}},
        {"two crushes 2 s apart end with the first",
         {{0, 'c', {}}, {2000, 'c', {}}, {3499, '?', crushed}, {3500, '?', std::nullopt}, {5500, '?', std::nullopt}}},
        {"undo after a crush",
         {{0, 'c', {}},
          {1000, 'r', {}},
          {1001, '?', BoardToasts::restoredText()},
          {2499, '?', BoardToasts::restoredText()},
          {2500, '?', std::nullopt},
          {3500, '?', std::nullopt}}},
        {"crush 1 s after a restore is cut by the restore's clear",
         {{0, 'r', {}}, {1000, 'c', {}}, {1499, '?', crushed}, {1500, '?', std::nullopt}}},
    };
    for (const Case &c : cases) {
        BoardState state;
        FakeTimers timers;
        BoardToasts toasts(state, timers.scheduler());
        for (const Step &s : c.steps) {
            timers.advanceTo(s.at);
            if (s.what == 'c')
                toasts.showCrushed();
            else if (s.what == 'r')
                toasts.showRestored();
            else
                EXPECT_EQ(state.undoToast(), s.expected) << c.name << " at " << s.at;
        }
    }
}

class BoardActionsTest : public ::testing::Test {
protected:
    // Order matters: toasts is built from state and timers, and windows from calls, so those must
    // be declared first.
    StoreFixture store;
    BoardState state{nullptr, fixedClock(QDateTime(QDate(2026, 12, 18), QTime(9, 30)))};
    FakeTimers timers;
    BoardToasts toasts{state, timers.scheduler()};
    QStringList calls;
    FakeNoteWindows windows{&calls};
    bool undoAnswer = false;

    BoardActions::Services services()
    {
        BoardActions::Services s;
        s.clock = state.clock();
        s.playStick = [this] { calls << "stick"; };
        s.playCrush = [this] { calls << "crush"; };
        s.noteWindows = windows.provider();
        // undoAnswer is read at the time of the call, so a test can change it after BoardActions
        // is built.
        s.undo = [this](ModelContext &) {
            calls << "undo";
            return undoAnswer;
        };
        return s;
    }
    Task *addBurned(const QString &text)
    {
        auto *t = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
        t->setIsBurned(true);
        t->setBurnedAt(QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
        store.context().insert(t);
        return t;
    }
    void refresh() { state.setContext(&store.context()); }
};

TEST_F(BoardActionsTest, ReviveClearsTheBurnAndStampsRevivedAt)
{
    Task *only = addBurned(QStringLiteral("ash"));
    ASSERT_TRUE(store.context().save());
    refresh();
    state.setShowBurned(true);
    BoardActions actions(state, store.context(), toasts, services());

    actions.revive(*only);
    EXPECT_EQ(only->isBurned(), std::optional<bool>(false));
    EXPECT_FALSE(only->burnedAt().has_value());
    EXPECT_EQ(only->revivedAt(), state.now());
    EXPECT_TRUE(state.showBurned()); // the overlay stays open, now empty
    EXPECT_TRUE(state.burnedTasks().isEmpty());
    EXPECT_EQ(state.activeTasks().size(), 1);
    EXPECT_EQ(calls, QStringList{"stick"});
    EXPECT_FALSE(store.context().hasChanges()); // saved

    state.setContext(nullptr); // the board never outlives its store
    store.reopen();
    Task *back = Task::fetchAll(store.context()).value(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->revivedAt(), state.now());
}

TEST_F(BoardActionsTest, SweepDeletesEveryAshAndClosesAtOnce)
{
    Task *a = addBurned(QStringLiteral("a"));
    Task *b = addBurned(QStringLiteral("b"));
    auto *open = new Task(QStringLiteral("open"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
    store.context().insert(open);
    ASSERT_TRUE(store.context().save());
    refresh();
    const QString aId = a->idText();
    const QString bId = b->idText();
    state.setShowBurned(true);
    std::optional<bool> animated;
    // Connected after the overlay was opened, so only the closing is recorded; an empty optional
    // would mean that no signal came.
    QObject::connect(&state, &BoardState::showBurnedChanged, [&](bool, bool anim) { animated = anim; });
    BoardActions actions(state, store.context(), toasts, services());
    // Noted before the sweep, which deletes these notes, so their ids could not be read from the
    // state afterwards.
    const QStringList order{state.burnedTasks().at(0)->idText(), state.burnedTasks().at(1)->idText()};

    actions.sweep();
    EXPECT_EQ(calls, (QStringList{"closePanel", "closePanel", "crush"}));
    EXPECT_EQ(windows.closed, order);
    EXPECT_TRUE(order.contains(aId) && order.contains(bId));
    EXPECT_FALSE(state.showBurned());
    EXPECT_EQ(animated, std::optional<bool>(false));
    state.setContext(nullptr);
    store.reopen();
    const QList<Task *> left = Task::fetchAll(store.context());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0)->text(), "open");

    // With nothing burned it still saves, closes and plays the sound.
    calls.clear();
    refresh();
    state.setShowBurned(true);
    BoardActions again(state, store.context(), toasts, services());
    again.sweep();
    EXPECT_EQ(calls, QStringList{"crush"});
    EXPECT_FALSE(state.showBurned());
}

TEST_F(BoardActionsTest, UndoShowsRestoredOnlyWhenANoteCameBack)
{
    BoardActions actions(state, store.context(), toasts, services());
    actions.undo();
    EXPECT_FALSE(state.undoToast().has_value());
    // Only the second undo reports a note back, so its toast starts at 0 and is gone at 1500.
    undoAnswer = true;
    actions.undo();
    EXPECT_EQ(state.undoToast(), BoardToasts::restoredText());
    timers.advanceTo(1500);
    EXPECT_FALSE(state.undoToast().has_value());
    EXPECT_EQ(calls, (QStringList{"undo", "undo"}));
}
