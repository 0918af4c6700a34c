/*
 * Crushes notes in a real store, undoes the crush and checks the note, the window requests and the
 * rescheduled reminders. The fixture's crush helper performs the step, saves, and leaves a
 * snapshot in the undo store's single slot; undo then reads that slot and empties it. Several
 * tests reopen the store before checking, which shows that the undo was saved and not just made in
 * memory.
 */
#include "model/CrushUndoStore.h"
#include "model/Task.h"
#include "support/FakeNoteWindows.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone berlin("Europe/Berlin");
const Calendar calendar(berlin, {Qt::Saturday, Qt::Sunday});

// Days count from 10 June 2026 in Berlin time, so day(-1, 9) is 9 June at 09:00 whatever the zone
// of the machine.
QDateTime day(int offset, int h) { return QDateTime(QDate(2026, 6, 10).addDays(offset), QTime(h, 0), berlin); }

class CrushUndoStoreTest : public ::testing::Test {
protected:
    StoreFixture store;
    // The fake marks the note as torn off when asked for a window, so the mark after an undo can
    // come from this callback as well as from the undo itself.
    FakeNoteWindows registry = [] {
        FakeNoteWindows windows;
        windows.onTearOff = [](Task &task) { task.setIsTornOff(true); };
        return windows;
    }();
    bool boardWindowExists = true;
    QList<QUuid> rescheduled;
    // The registry is looked up through boardWindowExists when the callback runs, so a test can
    // take the board window away after the store is built.
    CrushUndoStore undoStore{[this]() -> NoteWindowRegistry * { return boardWindowExists ? &registry : nullptr; },
                             [this](Task &task) { rescheduled << task.id(); }};

    ModelContext &context() { return store.context(); }

    Task *note(Recurrence rule, std::optional<QDateTime> due, bool tornOff)
    {
        auto *task = new Task(QStringLiteral("n"), QStringLiteral("#FFE169"), due, rule);
        task->setIsTornOff(tornOff);
        context().insert(task);
        EXPECT_TRUE(context().save());
        return task;
    }

    // The crush flow of a board card: step, reminders, save, then the snapshot.
    void crush(Task *task, const QDateTime &now)
    {
        // Both values must be read before applyCrush, which moves the due date of a repeating
        // note. The completion time and the new due date go into the snapshot after it.
        const bool wasTornOff = task->isTornOff().value_or(false);
        const std::optional<QDateTime> previousDueDate = task->dueDate();
        const bool advanced = task->applyCrush(now, calendar);
        if (!advanced)
            task->setIsTornOff(false);
        EXPECT_TRUE(context().save());
        undoStore.last = CrushUndoStore::Snapshot{task->idText(),  wasTornOff, task->completedAt(), previousDueDate,
                                                  task->dueDate(), advanced,   std::nullopt};
    }

    Task *reread(const QUuid &id)
    {
        store.reopen();
        return Task::fetch(context(), id);
    }
};

} // namespace

TEST_F(CrushUndoStoreTest, NothingToUndo)
{
    Task *task = note(Recurrence::none, std::nullopt, false);
    EXPECT_FALSE(undoStore.undo(context()));
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(task->isCompleted());
    EXPECT_TRUE(rescheduled.isEmpty());
}

TEST_F(CrushUndoStoreTest, RestoresAFinishedNoteOneLevelDeep)
{
    Task *a = note(Recurrence::none, day(1, 9), false);
    Task *b = note(Recurrence::none, std::nullopt, false);
    crush(a, day(0, 15));
    crush(b, day(0, 15));
    ASSERT_TRUE(b->isCompleted());

    EXPECT_TRUE(undoStore.undo(context()));
    EXPECT_FALSE(undoStore.last.has_value());
    EXPECT_FALSE(undoStore.undo(context()));
    EXPECT_EQ(rescheduled, QList<QUuid>{b->id()});

    // The id is copied first, because reread reopens the store and the notes of the old context
    // are not to be used after that.
    const QUuid aId = a->id();
    Task *restored = reread(b->id());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isCompleted());
    EXPECT_EQ(restored->completedAt(), std::nullopt);
    EXPECT_EQ(restored->isTornOff(), std::optional<bool>(false)); // a stored false, not no value
    EXPECT_TRUE(Task::fetch(context(), aId)->isCompleted());
    EXPECT_TRUE(registry.tornOff.isEmpty());
}

TEST_F(CrushUndoStoreTest, PutsBackTheDueDateOfAnAdvancedRepeat)
{
    struct Case {
        const char *what;
        std::optional<QDateTime> due;
        std::optional<QDateTime> afterCrush;
    };
    // The crush happens on 10 June at 15:00. A note due on 9 June at 09:00 skips the 09:00 already
    // past that day and lands on 11 June at 09:00; one without a due date gets the crush time plus
    // a day, and the undo must take that date away again.
    const Case cases[] = {
        {"daily due yesterday", day(-1, 9), day(1, 9)},
        {"daily without due date", std::nullopt, day(1, 15)},
    };
    for (const Case &c : cases) {
        Task *task = note(Recurrence::daily, c.due, false);
        crush(task, day(0, 15));
        ASSERT_EQ(task->dueDate(), c.afterCrush) << c.what;
        ASSERT_TRUE(undoStore.undo(context())) << c.what;
        Task *restored = reread(task->id());
        ASSERT_TRUE(restored) << c.what;
        EXPECT_EQ(restored->dueDate(), c.due) << c.what;
        EXPECT_FALSE(restored->isCompleted()) << c.what;
    }
}

TEST_F(CrushUndoStoreTest, ReopensTheDesktopWindowOfATornOffNote)
{
    Task *task = note(Recurrence::none, std::nullopt, true);
    crush(task, day(0, 15));
    ASSERT_EQ(task->isTornOff(), std::optional<bool>(false));
    ASSERT_TRUE(undoStore.undo(context()));
    EXPECT_EQ(registry.tornOff, QStringList{task->idText()});
    EXPECT_EQ(registry.nears, QList<std::optional<QRectF>>{std::nullopt}); // cascaded, not placed where it was
    EXPECT_EQ(task->isTornOff(), std::optional<bool>(true));

    // Before the board window exists the mark is restored and no window is asked for.
    boardWindowExists = false;
    // The first undo left the note torn off, so this snapshot asks for a window too; the count
    // staying at 1 shows that none was opened.
    crush(task, day(0, 16));
    ASSERT_TRUE(undoStore.undo(context()));
    EXPECT_EQ(registry.tornOff.size(), 1);
    EXPECT_EQ(reread(task->id())->isTornOff(), std::optional<bool>(true));
}

TEST_F(CrushUndoStoreTest, ANoteDeletedSinceTheCrushIsForgotten)
{
    Task *task = note(Recurrence::none, std::nullopt, true);
    crush(task, day(0, 15));
    context().remove(task);
    ASSERT_TRUE(context().save());
    EXPECT_FALSE(undoStore.undo(context()));
    // The undo fails, yet the slot is emptied, so a later undo does not try the missing note
    // again.
    EXPECT_FALSE(undoStore.last.has_value());
    EXPECT_TRUE(registry.tornOff.isEmpty());
    EXPECT_TRUE(rescheduled.isEmpty());
}

TEST_F(CrushUndoStoreTest, UndoWritesOverLaterEdits)
{
    Task *task = note(Recurrence::daily, day(-1, 9), false);
    crush(task, day(0, 15));
    // These edits are not saved. The undo replaces them with the values from before the crush and
    // saves, hence no changes are left in the context.
    task->setDueDate(day(5, 9));
    task->setIsTornOff(true);
    ASSERT_TRUE(undoStore.undo(context()));
    EXPECT_EQ(task->dueDate(), day(-1, 9));
    EXPECT_EQ(task->isTornOff(), std::optional<bool>(false));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(CrushUndoStoreTest, SharedStoreIsMadeOnFirstUseAndCanBeInstalled)
{
    // The shared store belongs to the whole process, so the slot is emptied first in case earlier
    // code has filled it.
    CrushUndoStore::installShared(nullptr);
    CrushUndoStore &made = CrushUndoStore::shared();
    EXPECT_FALSE(made.last.has_value());
    EXPECT_EQ(&CrushUndoStore::shared(), &made);
    auto installed = std::make_unique<CrushUndoStore>();
    // The address is kept before the move, which leaves the unique_ptr null.
    CrushUndoStore *raw = installed.get();
    CrushUndoStore::installShared(std::move(installed));
    EXPECT_EQ(&CrushUndoStore::shared(), raw);
}
