#include "board/card/CardCrush.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/FakeNoteWindows.h"
#include "support/StoreFixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
}

// Services that record every effect in order; the flight keeps its completion until
// the test lands it (or lands it at once).
struct Recorder {
    QStringList log;
    FakeNoteWindows windows{&log};
    std::vector<CrushUndoStore::Snapshot> snapshots;
    std::vector<std::function<void()>> flights;
    bool landAtOnce = false;
    QDateTime now = at(2026, 12, 18, 10, 0);
    ModelContext *context = nullptr;
    Defaults defaults;
    Events events;
    PendingCrushes pending;

    CardCrush::Services services()
    {
        CardCrush::Services s;
        s.defaults = &defaults;
        s.events = &events;
        s.pending = &pending;
        s.clock = [this] { return now; };
        s.playCrush = [this] { log << "sound"; };
        s.playStick = [this] { log << "stick"; };
        s.hapticTap = [this] { log << "haptic"; };
        s.noteWindows = windows.provider();
        s.play = [this](const QRectF &, const QColor &paper, bool, std::function<void()> done) {
            log << "play " + paper.name(QColor::HexRgb).toUpper();
            if (landAtOnce)
                done();
            else
                flights.push_back(std::move(done));
        };
        s.cancelReminders = [this](const QString &) { log << "cancel"; };
        // The wall-clock time of the local zone, without its offset.
        s.scheduleReminders = [this](const Task &task) {
            log << "schedule " + task.dueDate()->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        };
        s.storeSnapshot = [this](const CrushUndoStore::Snapshot &snap) {
            // The save came first: nothing is pending any more.
            log << (context && !context->hasChanges() ? "snapshot after save" : "snapshot before save");
            snapshots.push_back(snap);
        };
        s.postCrushDidComplete = [this] { log << "crushDidComplete"; };
        s.reduceMotion = [] { return false; };
        return s;
    }
};

class CardCrushTest : public ::testing::Test {
protected:
    // Saves straight away, so the context starts with no pending changes and a later hasChanges()
    // reflects the crush alone.
    Task *addNote(Recurrence recurrence, std::optional<QDateTime> due, bool tornOff)
    {
        auto *task = new Task(QStringLiteral("note"), QStringLiteral("#FF7597"), due, recurrence);
        task->setIsTornOff(tornOff);
        store.context().insert(task);
        store.context().save();
        return task;
    }
    StoreFixture store;
    Recorder rec;
};

TEST_F(CardCrushTest, PlainTornOffNoteCommitsWhenTheFlightLands)
{
    rec.context = &store.context();
    Task *task = addNote(Recurrence::none, at(2026, 12, 18, 9, 0), true);
    const QString id = task->idText();
    CardCrush crush(rec.services());
    crush.crush(*task, &store.context(), QRectF(10, 10, 160, 148));

    EXPECT_TRUE(crush.crushing());
    EXPECT_EQ(rec.log, (QStringList{"sound", "haptic", "closePanel", "play #FF7597"}));
    EXPECT_TRUE(rec.snapshots.empty());
    EXPECT_TRUE(rec.pending.contains(id));

    rec.now = at(2026, 12, 18, 10, 1);
    ASSERT_EQ(rec.flights.size(), 1u);
    rec.flights[0]();
    EXPECT_EQ(rec.log.mid(4), (QStringList{"cancel", "snapshot after save", "crushDidComplete"}));
    ASSERT_EQ(rec.snapshots.size(), 1u);
    const auto &snap = rec.snapshots[0];
    EXPECT_EQ(snap.id, id);
    EXPECT_TRUE(snap.wasTornOff);
    EXPECT_EQ(snap.completedAt, rec.now);
    EXPECT_EQ(snap.previousDueDate, at(2026, 12, 18, 9, 0));
    EXPECT_EQ(snap.dueDateAfterCrush, at(2026, 12, 18, 9, 0));
    EXPECT_FALSE(snap.recurrenceAdvanced);
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(task->isTornOff(), false);
    EXPECT_FALSE(rec.pending.contains(id));

    store.reopen();
    Task *stored = store.context().fetchByKey<Task>(id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isCompleted());
    EXPECT_EQ(stored->isTornOff(), false);
}

TEST_F(CardCrushTest, AFlightThatLandsAtOnceWaitsForTheCardsCrumple)
{
    // Without a compositor the flight lands inside play(); the card is still seen crumpling.
    const struct {
        const char *name;
        bool reduceMotion;
        qint64 flightMs;
        // The wait is what remains of the crumple when the flight lands: after 120 ms, crumpleMs -
        // 120 is left. At 900 ms nothing is left, and reduced motion skips the wait even at 0 ms.
        int waits; // -1: commits at once
    } cases[] = {
        {"lands at once", false, 0, CardCrush::crumpleMs},
        {"lands mid-crumple", false, 120, CardCrush::crumpleMs - 120},
        {"lands after it", false, 900, -1},
        {"reduced motion", true, 0, -1},
    };
    for (const auto &c : cases) {
        Recorder r;
        r.context = &store.context();
        Task *task = addNote(Recurrence::none, std::nullopt, false);
        CardCrush::Services s = r.services();
        const QDateTime pressed = r.now;
        // Moves the clock before calling done, so the card sees the flight as having taken
        // flightMs although no real time passes.
        s.play = [&r, &c, pressed](const QRectF &, const QColor &, bool, std::function<void()> done) {
            r.now = pressed.addMSecs(c.flightMs);
            done();
        };
        s.reduceMotion = [&c] { return c.reduceMotion; };
        std::vector<std::pair<int, std::function<void()>>> later;
        // Keeps the delay and its callback instead of starting a timer; the test checks the delay
        // and then runs the callback by hand.
        s.after = [&later](int ms, std::function<void()> then) { later.emplace_back(ms, std::move(then)); };
        CardCrush crush(s);
        crush.crush(*task, &store.context(), QRectF(10, 10, 160, 148));
        if (c.waits < 0) {
            EXPECT_TRUE(later.empty()) << c.name;
            EXPECT_TRUE(task->isCompleted()) << c.name;
            continue;
        }
        ASSERT_EQ(later.size(), 1u) << c.name;
        EXPECT_EQ(later[0].first, c.waits) << c.name;
        // Landing alone must not complete the note while the crumple is still running.
        EXPECT_FALSE(task->isCompleted()) << c.name;
        later[0].second();
        EXPECT_TRUE(task->isCompleted()) << c.name;
    }
}

TEST_F(CardCrushTest, RepeatingTornOffNoteAdvancesOnceEvenWhenPressedAgain)
{
    rec.context = &store.context();
    rec.landAtOnce = true; // reduced motion or a card never laid out: the commit runs inside crush()
    Task *task = addNote(Recurrence::daily, at(2026, 12, 18, 9, 0), true);
    CardCrush crush(rec.services());
    crush.crush(*task, &store.context(), QRectF());

    EXPECT_EQ(rec.log,
              (QStringList{"sound", "haptic", "closePanel", "play #FF7597", "schedule 2026-12-19T09:00:00",
                           "snapshot after save", "crushDidComplete"}));
    ASSERT_EQ(rec.snapshots.size(), 1u);
    const auto &snap = rec.snapshots[0];
    EXPECT_TRUE(snap.wasTornOff);
    EXPECT_TRUE(snap.recurrenceAdvanced);
    EXPECT_EQ(snap.completedAt, std::nullopt);
    EXPECT_EQ(snap.previousDueDate, at(2026, 12, 18, 9, 0));
    EXPECT_EQ(snap.dueDateAfterCrush, at(2026, 12, 19, 9, 0));
    EXPECT_EQ(task->isTornOff(), true); // the mark stays on a repeating note
    EXPECT_FALSE(task->isCompleted());
}

TEST_F(CardCrushTest, SecondPressDuringTheFlightSpringsBackAndCommitsOnce)
{
    Task *task = addNote(Recurrence::daily, at(2026, 12, 18, 9, 0), false);
    const QString id = task->idText();
    QList<std::pair<bool, bool>> changes;
    CardCrush crush(rec.services());
    crush.crushingChanged = [&changes](bool crushing, bool springBack) { changes.append({crushing, springBack}); };

    crush.crush(*task, &store.context(), QRectF(0, 0, 100, 100));
    crush.crush(*task, &store.context(), QRectF(0, 0, 100, 100)); // second press: spring back only
    EXPECT_FALSE(crush.crushing());
    crush.crush(*task, &store.context(), QRectF(0, 0, 100, 100)); // third press: look only, no flight
    EXPECT_TRUE(crush.crushing());
    EXPECT_EQ(changes, (QList<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}}));

    // Another card of the same note cannot start a flight either.
    CardCrush other(rec.services());
    other.crush(*task, &store.context(), QRectF(0, 0, 100, 100));
    ASSERT_EQ(rec.flights.size(), 1u);
    EXPECT_EQ(rec.log.count("sound"), 1);

    rec.flights[0]();
    rec.flights[0](); // a stray second landing commits nothing
    EXPECT_EQ(rec.snapshots.size(), 1u);
    EXPECT_EQ(rec.log.count("crushDidComplete"), 1);
    EXPECT_EQ(task->dueDate(), at(2026, 12, 19, 9, 0)); // advanced exactly one day
    EXPECT_FALSE(rec.pending.contains(id));
}

TEST_F(CardCrushTest, CommitDoesNothingForANoteDeletedDuringTheFlightOrAGoneCard)
{
    Task *deleted = addNote(Recurrence::none, std::nullopt, false);
    Task *kept = addNote(Recurrence::none, std::nullopt, false);
    const QString keptId = kept->idText();
    {
        auto card = std::make_unique<CardCrush>(rec.services());
        card->crush(*deleted, &store.context(), QRectF(0, 0, 100, 100));
        // This card is already crushing, so the call only springs it back and starts no flight for
        // the kept note. That is why a fresh card is needed below.
        card->crush(*kept, &store.context(), QRectF(0, 0, 100, 100)); // second press on the same card
        CardCrush fresh(rec.services());
        fresh.crush(*kept, &store.context(), QRectF(0, 0, 100, 100));
    } // the cards are gone before the flights land
    store.context().remove(deleted);
    store.context().save();
    // One flight is for the deleted note, from the first card, and one for the kept note, from the
    // fresh card.
    ASSERT_EQ(rec.flights.size(), 2u);
    for (auto &land : rec.flights)
        land();
    // The kept note still commits although its card is destroyed, so the completion must not
    // depend on the card being alive. The deleted note's flight lands too, but leaves neither a
    // snapshot nor a notification.
    ASSERT_EQ(rec.snapshots.size(), 1u);
    EXPECT_EQ(rec.snapshots[0].id, keptId);
    EXPECT_EQ(rec.log.count("crushDidComplete"), 1);
}

} // namespace
