/*
 * Exercises the daily burn, which retires open, undated, non-repeating notes left from another
 * day. Tests insert notes into the fixture's main context, then makeScheduler() saves them and
 * builds a scheduler with its own context on the same container. Creating it already runs one
 * burn, so notes, settings, clock and registry must be set up first. Effects are read back from
 * the store, from the fake center's removals and from the fake registry's closed windows. The
 * clock is the fixture's now, which tests move by assignment.
 */
#include "model/TaskScheduler.h"
#include "model/AppNoteOffset.h"

#include "model/SettingsKeys.h"
#include "model/NotificationEngine.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/FakeNoteWindows.h"
#include "support/FakeUserNotificationCenter.h"
#include "support/StoreFixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QTimeZone berlin("Europe/Berlin");
const Calendar calendar(berlin, {Qt::Saturday, Qt::Sunday});

// The parsed digits are reused as Berlin wall time, so the machine's own time zone doesn't shift
// them.
QDateTime at(const char *text)
{
    const QDateTime dt = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QDateTime(dt.date(), dt.time(), berlin);
}

// Holds the store, settings and fakes the scheduler works with. Members are built in the order
// written and destroyed in reverse, so the engine, which keeps a pointer to center and reads now,
// has to come after both.
class Burn : public ::testing::Test {
protected:
    StoreFixture store;
    Defaults defaults;
    FakeUserNotificationCenter center;
    // Thirty seconds after midnight: a note from 23:59 the evening before already belongs to
    // another day.
    QDateTime now = at("2026-03-10 00:00:30");
    NotificationEngine engine{&center, [this] { return now; }, AppId::id(), [] { return calendar; }};
    FakeNoteWindows registry;
    // Handed over through a callback, so its value counts when the scheduler asks. It stays null
    // until a test assigns it.
    NoteWindowRegistry *registryOrNull = nullptr;

    // Makes a note that can burn: no due date, no repeat, not completed, not burned. Tests then
    // change one property to see whether it still burns. The pointer goes to the main context and
    // isn't deleted here.
    Task *add(const char *created, const QString &text = QStringLiteral("note"))
    {
        auto *task = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none,
                              std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                              Task::defaultBoard, false, false, QStringList{}, 0, at(created));
        // A burn resets this mark, so starting from true makes the difference between burned and
        // kept notes visible.
        task->setIsTornOff(true);
        store.context().insert(task);
        return task;
    }

    std::unique_ptr<TaskScheduler> makeScheduler()
    {
        // The scheduler reads through a context of its own, so unsaved inserts and edits would not
        // reach the burn that runs during creation.
        EXPECT_TRUE(store.context().save());
        TaskScheduler::Services with;
        with.defaults = &defaults;
        with.notifications = &engine;
        with.registry = [this] { return registryOrNull; };
        with.clock = [this] { return now; };
        with.calendar = [] { return calendar; };
        return std::make_unique<TaskScheduler>(store.container().makeContext(), std::move(with));
    }
};

} // namespace

TEST_F(Burn, BurnsOnlyStaleOpenUndatedNotes)
{
    // Only 90 seconds old at 00:00:30, yet it burns: the calendar day decides, not the age.
    Task *stale = add("2026-03-09 23:59:00", QStringLiteral("stale"));
    add("2026-03-10 00:00:10", QStringLiteral("today"));
    Task *dated = add("2026-03-01 10:00:00", QStringLiteral("dated"));
    dated->setDueDate(at("2026-03-02 10:00:00")); // long past
    Task *repeating = add("2026-03-01 10:00:00", QStringLiteral("repeating"));
    repeating->setRecurrence(Recurrence::daily);
    Task *done = add("2026-03-01 10:00:00", QStringLiteral("done"));
    done->setIsCompleted(true);
    // Already burned earlier. Its old burn time has to survive, which shows the run doesn't touch
    // it again.
    Task *ashes = add("2026-03-01 10:00:00", QStringLiteral("ashes"));
    ashes->setIsBurned(true);
    ashes->setBurnedAt(at("2026-03-02 00:00:00"));
    // Being revived today protects an old note just as being created today does; a revival at
    // 22:00 yesterday doesn't.
    Task *revivedToday = add("2026-03-01 10:00:00", QStringLiteral("revived today"));
    revivedToday->setRevivedAt(at("2026-03-10 00:00:05"));
    Task *revivedBefore = add("2026-03-01 10:00:00", QStringLiteral("revived yesterday"));
    revivedBefore->setRevivedAt(at("2026-03-09 22:00:00"));
    Task *unmarked = add("2026-03-01 10:00:00", QStringLiteral("no burned mark"));
    // No value counts as not burned, so such a note is still a candidate.
    unmarked->setIsBurned(std::nullopt);
    const QStringList expected{stale->idText(), revivedBefore->idText(), unmarked->idText()};
    // Docked offsets: a burned note's goes, a kept note's stays.
    const QString staleId = stale->idText();
    const QString datedId = dated->idText();
    // Both notes get the same offset, so whatever differs afterwards comes from the burn alone.
    AppNoteOffset::write(defaults, staleId, QPointF(-30, -70));
    AppNoteOffset::write(defaults, datedId, QPointF(-30, -70));

    // Must be set before the scheduler exists, because the burn at creation is the one that closes
    // the windows.
    registryOrNull = &registry;
    auto scheduler = makeScheduler();

    // What the burn saved is what the store now holds.
    store.reopen();
    int burned = 0;
    for (Task *task : Task::fetchAll(store.context())) {
        SCOPED_TRACE(task->text().toStdString());
        const bool shouldBurn = expected.contains(task->idText());
        if (task->text() == QStringLiteral("ashes")) {
            EXPECT_EQ(task->burnedAt(), at("2026-03-02 00:00:00"));
            // This note is burned but not by this run, so the comparison with the expected list
            // would wrongly fail for it.
            continue;
        }
        EXPECT_EQ(task->isBurned().value_or(false), shouldBurn);
        if (shouldBurn) {
            ++burned;
            EXPECT_EQ(task->burnedAt(), now); // one burn time for the whole run
            EXPECT_EQ(task->isTornOff(), false);
        } else {
            EXPECT_EQ(task->burnedAt(), std::nullopt);
            EXPECT_EQ(task->isTornOff(), true);
        }
    }
    EXPECT_EQ(burned, 3);
    EXPECT_FALSE(defaults.value(AppNoteOffset::key(staleId)).isValid());
    EXPECT_TRUE(defaults.value(AppNoteOffset::key(datedId)).isValid());

    // Reminders cancelled and windows closed for exactly the burned notes.
    QList<QStringList> cancelled;
    for (const QString &key : expected)
        cancelled.append(NotificationEngine::identifiers(key));
    // The count together with the contains checks proves an exact match: no expected note is left
    // out and no other is added.
    EXPECT_EQ(center.removals.size(), 3);
    for (const QStringList &ids : cancelled)
        EXPECT_TRUE(center.removals.contains(ids));
    EXPECT_EQ(registry.closed.size(), 3);
    for (const QString &key : expected)
        EXPECT_TRUE(registry.closed.contains(key));
}

TEST_F(Burn, ANoteOfYesterdayBurnsAtTheFirstTickAfterMidnight)
{
    add("2026-03-09 23:59:00");
    // Moved back before creation so that the first burn still sees the note as written today. It
    // burns at 00:00:40, once the date has changed.
    now = at("2026-03-09 23:59:40");
    auto scheduler = makeScheduler();
    EXPECT_TRUE(scheduler->isRunning());
    EXPECT_TRUE(scheduler->performDailyBurn(now).isEmpty());
    EXPECT_TRUE(scheduler->performDailyBurn(at("2026-03-10 00:00:40")).size() == 1);
    // Burned once: the next tick leaves it alone.
    EXPECT_TRUE(scheduler->performDailyBurn(at("2026-03-10 00:01:40")).isEmpty());
    scheduler->stop();
    EXPECT_FALSE(scheduler->isRunning());
}

TEST_F(Burn, OnlyAStoredFalseTurnsTheBurnOff)
{
    add("2026-03-01 10:00:00");
    struct Setting {
        const char *what;
        QVariant value;
        bool burns;
    };
    // Only a real boolean false stops the burn. Converting the value to bool first would also turn
    // it off for the text false and for zero.
    const Setting settings[] = {
        {"false", false, false},
        {"the text false", QStringLiteral("false"), true},
        {"zero", 0, true},
        {"true", true, true},
    };
    for (const Setting &s : settings) {
        SCOPED_TRACE(s.what);
        defaults.setValue(SettingsKeys::dailyBurn, s.value);
        // Each burned note adds one removal, so after clearing, the count tells whether this round
        // burned the single note.
        center.removals.clear();
        auto scheduler = makeScheduler(); // burns once at creation
        EXPECT_EQ(center.removals.size(), s.burns ? 1 : 0);
        // Puts the note back to unburned, otherwise the next round would find nothing to burn
        // whatever the setting says.
        for (Task *t : Task::fetchAll(store.context()))
            t->setIsBurned(false); // saved by the next makeScheduler()
    }

    // Nothing stored, nothing registered: the burn runs.
    defaults.remove(SettingsKeys::dailyBurn);
    ASSERT_FALSE(defaults.value(SettingsKeys::dailyBurn).isValid());
    center.removals.clear();
    auto scheduler = makeScheduler();
    EXPECT_EQ(center.removals.size(), 1);

    // Registered true, stored false: off, and on again once the setting comes back.
    for (Task *t : Task::fetchAll(store.context()))
        t->setIsBurned(false);
    // A registered default sits below a stored value: the stored false wins, and once it is
    // removed the registered true applies again.
    defaults.registerDefaults({{SettingsKeys::dailyBurn, true}});
    defaults.setValue(SettingsKeys::dailyBurn, false);
    // Created while the setting is off, so the note is still unburned when the two calls below
    // run.
    auto later = makeScheduler();
    EXPECT_TRUE(later->performDailyBurn(now).isEmpty());
    defaults.remove(SettingsKeys::dailyBurn);
    EXPECT_EQ(later->performDailyBurn(now).size(), 1);
}

TEST_F(Burn, BurnsAndSavesBeforeTheBoardWindowExists)
{
    add("2026-03-01 10:00:00");
    // With no registry to ask, the burn must still complete and save; there is just no window to
    // close.
    registryOrNull = nullptr;
    auto scheduler = makeScheduler();
    // An empty list yields a null pointer here, which the assertion below catches before it is
    // used.
    Task *seen = Task::fetchAll(store.context()).value(0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->isBurned(), true); // the main context sees the burn after its save
    EXPECT_TRUE(registry.closed.isEmpty());
}

TEST_F(Burn, TicksPassOnlyWhenSomethingCanHaveChanged)
{
    Task *fresh = add("2026-03-10 00:00:10"); // written today: not before midnight
    auto scheduler = makeScheduler();
    ModelContext &own = scheduler->context();
    // The pass keeps no copy of what it visited.
    EXPECT_EQ(own.objectCount(), 0);

    // One tick of a running sequence: the change to make first, whether the tick should do a full
    // pass, and whether that pass burns the fresh note.
    struct Step {
        const char *what;
        std::function<void()> change;
        bool passes;
        bool burnsFresh;
    };
    // Order matters, since each step starts from the state the previous one left. A pass is due
    // after a save elsewhere, on a new day, while the burn is off, and on the first tick after it
    // is switched on again. The fresh note of 10 March survives all passes that day and burns on
    // the 11th.
    const Step steps[] = {
        {"nothing changed", [] {}, false, false},
        {"later the same day", [this] { now = at("2026-03-10 23:59:00"); }, false, false},
        {"another context saved",
         [this] {
             add("2026-03-10 09:00:00");
             // A fatal assertion returns from the enclosing function, which only works where that
             // returns void, as this lambda does.
             ASSERT_TRUE(store.context().save());
         },
         true, false},
        {"and then nothing again", [] {}, false, false},
        {"the burn turned off", [this] { defaults.setValue(SettingsKeys::dailyBurn, false); }, true, false},
        {"while off, every tick asks", [] {}, true, false},
        {"and on again", [this] { defaults.setValue(SettingsKeys::dailyBurn, true); }, true, false},
        {"the next day", [this] { now = at("2026-03-11 00:00:30"); }, true, true},
        {"idle after the burn", [this] { now = at("2026-03-11 00:01:30"); }, false, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Cleared after the change and right before the tick, so only removals made by this tick
        // are counted.
        center.removals.clear();
        scheduler->tick();
        EXPECT_EQ(scheduler->lastTickPassed(), step.passes);
        EXPECT_EQ(center.removals.contains(NotificationEngine::identifiers(fresh->idText())), step.burnsFresh);
        EXPECT_EQ(own.objectCount(), 0);
    }
    EXPECT_EQ(fresh->isBurned(), true); // merged into the main context
}

// Fetching may narrow the candidates but must not drop one that the finer checks would burn. The
// edges are a creation date in the future, a repeat text nobody knows, and the last second before
// midnight.
TEST_F(Burn, TheFetchSkipsNoNoteThatBurns)
{
    // Rows the fetch narrows by, each at its edge: only the tests in code decide.
    Task *createdTomorrow = add("2026-03-11 08:00:00"); // not created today: burns
    Task *oddRecurrence = add("2026-03-01 10:00:00");
    // Writes the raw text past the typed setter, which could only store a known rule.
    oddRecurrence->setValue(int(Task::Field::recurrence), QStringLiteral("fortnightly")); // reads as none
    Task *lastMomentYesterday = add("2026-03-09 23:59:59");
    add("2026-03-10 00:00:00"); // the first moment of today stays
    // Ids are kept instead of pointers, because the notes are fetched afresh after the store is
    // reopened.
    const QList<QUuid> burning{createdTomorrow->id(), oddRecurrence->id(), lastMomentYesterday->id()};
    auto scheduler = makeScheduler();
    store.reopen();
    for (const QUuid &id : burning) {
        Task *task = Task::fetch(store.context(), id);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->isBurned(), true) << task->text().toStdString();
    }
    // Three removals for four notes: the one created at exactly 00:00:00 today was left alone.
    EXPECT_EQ(center.removals.size(), 3);
}
