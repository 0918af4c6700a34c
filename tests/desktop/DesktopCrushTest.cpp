/*
 * Presses, finishes and cancels crushes of desktop notes, and edits their text in place, against a
 * store that can be reopened to see what was really saved. The recorder stands in for sound,
 * animation, reminders and window handling, and writes each effect to one shared log, so the order
 * of effects can be compared as a list. A crush starts with a press, claims the note in the shared
 * set of pending crushes, and commits when its flight lands or its delayed finish runs. The
 * fixture saves each note before use, so unsaved changes seen later come from the code being
 * exercised. The editing tests reuse the same store and events.
 */
#include "board/card/CardCrush.h"
#include "model/AppNoteOffset.h"
#include "desktop/DesktopCrush.h"
#include "desktop/InPlaceEdit.h"
#include "model/Events.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/DesktopNoteEngines.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The zone is fixed so that due dates and the printed reminder times come out the same on a
// machine set to another zone.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
}

// Records every effect in order; the flight keeps its completion until the test lands it.
struct Recorder {
    QStringList log;
    std::vector<CrushUndoStore::Snapshot> snapshots;
    // Completions wait here in the order the flights began. Calling one is the landing, so a test
    // can look at the state in mid-air first.
    std::vector<std::function<void()>> flights;
    QDateTime now = at(2026, 12, 18, 10, 0);
    // Set by the fixture before a crush runs. While it is null, a snapshot is logged as taken
    // after the save.
    ModelContext *context = nullptr;
    DesktopNoteEngines engines;
    // These references bind to members of engines, which must therefore be declared before them.
    // The lambdas below capture this as well, so the recorder has to stay in place for as long as
    // services made from it are in use.
    Defaults &defaults = engines.defaults;
    Events &events = engines.events;
    PendingCrushes &pending = engines.pending;
    bool reduceMotion = false;

    DesktopNoteServices services()
    {
        DesktopNoteServices s = engines.services();
        s.clock = [this] { return now; };
        s.playCrush = [this] { log << "sound"; };
        s.hapticTap = [this] { log << "haptic"; };
        // Builds one line from the call, such as "play #FF7597 250x230 picture 250x230".
        // QColor::name() gives lower-case hex, hence toUpper(). The picture part is left out for a
        // null image, and " reduced" is added only when reduce is set.
        s.play = [this](const QRectF &from, const QColor &paper, const QImage &picture, bool reduce,
                        std::function<void()> done) {
            log << QStringLiteral("play %1 %2x%3%4%5")
                       .arg(paper.name().toUpper())
                       .arg(from.width())
                       .arg(from.height())
                       .arg(picture.isNull()
                                ? ""
                                : QStringLiteral(" picture %1x%2").arg(picture.width()).arg(picture.height()))
                       .arg(reduce ? " reduced" : "");
            flights.push_back(std::move(done));
        };
        s.cancelReminders = [this](const QString &) { log << "cancel"; };
        // The wall-clock time of the local zone, without its offset.
        s.scheduleReminders = [this](const Task &task) {
            // The due date is dereferenced, so the task must have one. In these tests that is the
            // repeating note, whose date has already moved on when this runs.
            log << "schedule " + task.dueDate()->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        };
        // Asks the context at the moment of the call whether changes are still unsaved. That makes
        // the order of commit and snapshot visible in the log: an undo entry must describe a crush
        // that has reached the store.
        s.storeSnapshot = [this](const CrushUndoStore::Snapshot &snap) {
            log << (context && context->hasChanges() ? "snapshot before save" : "snapshot after save");
            snapshots.push_back(snap);
        };
        s.closePanel = [this](const QString &) { log << "closePanel"; };
        s.reduceMotion = [this] { return reduceMotion; };
        return s;
    }
    DesktopCrush::Hooks hooks()
    {
        // The hooks are filled by position: window rectangle, hide, ended, redock, picture.
        // Rectangle and picture are both 250 by 230, which is why the flight line shows that size
        // twice.
        return {[] { return QRectF(900, 600, 250, 230); }, [this] { log << "hide window"; }, [this] { log << "ended"; },
                [this] { log << "redock"; },
                [this] {
                    log << "picture";
                    return QImage(250, 230, QImage::Format_ARGB32_Premultiplied);
                }};
    }
};

class DesktopCrushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rec.context = &store.context();
        // The signal goes into the same log as the service calls, so its place among them is
        // checked too.
        QObject::connect(&rec.events, &Events::crushDidComplete, [this] { rec.log << "crushDidComplete"; });
    }
    // Leaves a saved, torn-off note. The save matters, because an insert still pending would make
    // hasChanges() true from the start; the torn-off flag lets a test tell a note sent back to the
    // board from one that keeps its window.
    Task *addNote(Recurrence recurrence, std::optional<QDateTime> due)
    {
        auto *task = new Task(QStringLiteral("note"), QStringLiteral("#FF7597"), due, recurrence);
        task->setIsTornOff(true);
        store.context().insert(task);
        store.context().save();
        return task;
    }
    StoreFixture store;
    Recorder rec;
};

// Reduced motion outranks the chosen effect, so "shred" with it becomes still. An effect name
// without a way of its own, like "confetti", flies. The flight's delay is 0 because its finish
// waits for the animation's callback and not for a timer.
TEST_F(DesktopCrushTest, WayAndDelay)
{
    using Way = DesktopCrush::Way;
    EXPECT_EQ(DesktopCrush::way("crush", false), Way::flight);
    EXPECT_EQ(DesktopCrush::way("confetti", false), Way::flight);
    EXPECT_EQ(DesktopCrush::way("shred", false), Way::shred);
    EXPECT_EQ(DesktopCrush::way("shred", true), Way::still);
    EXPECT_EQ(DesktopCrush::way("crush", true), Way::still);
    EXPECT_EQ(DesktopCrush::delayMs(Way::shred), 1000);
    EXPECT_EQ(DesktopCrush::delayMs(Way::still), 150);
    EXPECT_EQ(DesktopCrush::delayMs(Way::flight), 0);
}

TEST_F(DesktopCrushTest, PlainNoteFliesThenFinishesAndReturnsToTheBoard)
{
    Task *task = addNote(Recurrence::none, at(2026, 12, 18, 9, 0));
    // Copied now so that the note can be fetched after the reopen without touching the old
    // pointer.
    const QUuid id = task->id();
    AppNoteOffset::write(rec.defaults, task->idText(), QPointF(-30, -70));
    DesktopCrush crush(rec.services(), rec.hooks());
    crush.crush(*task);
    EXPECT_TRUE(crush.crushing());
    // The picture is taken while the window still shows the note.
    EXPECT_EQ(rec.log,
              (QStringList{"sound", "haptic", "picture", "hide window", "play #FF7597 250x230 picture 250x230"}));
    // The claim is held from the press until the landing, and keeps the board from starting a
    // second crush of the note meanwhile.
    EXPECT_TRUE(rec.pending.contains(task->idText()));

    ASSERT_EQ(rec.flights.size(), 1u);
    rec.flights[0]();
    // mid(5) skips the five entries of the press. A note that does not repeat has its reminders
    // cancelled and is docked again; the window is told last that the crush has ended.
    EXPECT_EQ(rec.log.mid(5), (QStringList{"cancel", "snapshot after save", "crushDidComplete", "redock", "ended"}));
    ASSERT_EQ(rec.snapshots.size(), 1u);
    const CrushUndoStore::Snapshot &snap = rec.snapshots[0];
    EXPECT_EQ(snap.id, task->idText());
    EXPECT_TRUE(snap.wasTornOff);
    EXPECT_EQ(snap.completedAt, rec.now);
    // The old due date travels in the snapshot, so that undo has something to restore.
    EXPECT_EQ(snap.previousDueDate, at(2026, 12, 18, 9, 0));
    EXPECT_FALSE(snap.recurrenceAdvanced);
    EXPECT_FALSE(rec.pending.contains(task->idText()));
    EXPECT_FALSE(rec.defaults.value(AppNoteOffset::key(task->idText())).isValid()); // crushed for good

    // Reading from a reopened store proves that completion and the cleared torn-off flag were
    // saved, not just set in memory.
    store.reopen();
    Task *stored = Task::fetch(store.context(), id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isCompleted());
    EXPECT_EQ(stored->isTornOff(), false);
}

TEST_F(DesktopCrushTest, RepeatingNoteShredsAdvancesAndClosesItsWindow)
{
    // The effect is read from the defaults, so it has to be set before the press.
    rec.defaults.setValue(QStringLiteral("completionEffect"), QStringLiteral("shred"));
    Task *task = addNote(Recurrence::daily, at(2026, 12, 18, 9, 0));
    AppNoteOffset::write(rec.defaults, task->idText(), QPointF(-30, -70));
    DesktopCrush crush(rec.services(), rec.hooks());
    crush.crush(*task);
    EXPECT_EQ(rec.log, (QStringList{"sound", "haptic"})); // no flight, the window stays
    EXPECT_TRUE(crush.finishPending());
    // Runs the waiting finish at once, which spares the test the 1000 ms of a shred.
    crush.finishNow();
    // A daily note due on the 18th at 09:00 moves to the 19th at 09:00. Its reminders are
    // therefore scheduled instead of cancelled, and its panel is closed instead of docked again.
    EXPECT_EQ(rec.log.mid(2),
              (QStringList{"schedule 2026-12-19T09:00:00", "snapshot after save", "crushDidComplete", "closePanel",
                           "ended"}));
    const CrushUndoStore::Snapshot &snap = rec.snapshots.at(0);
    EXPECT_TRUE(snap.recurrenceAdvanced);
    EXPECT_EQ(snap.previousDueDate, at(2026, 12, 18, 9, 0));
    // Both dates are kept, the one before the crush and the one it led to, next to the flag that
    // says the recurrence moved.
    EXPECT_EQ(snap.dueDateAfterCrush, at(2026, 12, 19, 9, 0));
    EXPECT_FALSE(task->isCompleted());
    EXPECT_EQ(task->isTornOff(), true);                                            // re-opened once it is due again
    EXPECT_TRUE(rec.defaults.value(AppNoteOffset::key(task->idText())).isValid()); // it comes back
    EXPECT_FALSE(store.context().hasChanges());
}

TEST_F(DesktopCrushTest, SecondPressCancelsADelayedFinishButNotAFlight)
{
    // Reduced motion selects the still way, whose finish waits 150 ms. That wait is the span in
    // which a second press can take the crush back.
    rec.reduceMotion = true;
    Task *task = addNote(Recurrence::none, std::nullopt);
    {
        DesktopCrush crush(rec.services(), rec.hooks());
        crush.crush(*task);
        EXPECT_EQ(crush.currentWay(), DesktopCrush::Way::still);
        crush.crush(*task);
        EXPECT_FALSE(crush.crushing());
        EXPECT_FALSE(crush.finishPending());
        EXPECT_FALSE(rec.pending.contains(task->idText())); // the board may crush it again
        crush.crush(*task);                                 // a third press starts anew, sound and all
        // The first and third presses make the sound; the second, which cancels, does not.
        EXPECT_EQ(rec.log.count("sound"), 2);
    } // the view goes away with its finish pending: the note is given back
    // Destroying the crush object drops its waiting finish and its claim. A claim left behind
    // would keep the note blocked with nobody to finish it.
    EXPECT_FALSE(rec.pending.contains(task->idText()));
    EXPECT_FALSE(task->isCompleted());

    rec.reduceMotion = false;
    DesktopCrush crush(rec.services(), rec.hooks());
    crush.crush(*task);
    crush.crush(*task); // during the flight: only the look springs back
    EXPECT_FALSE(crush.crushing());
    // The still crushes above added no flight, so index 0 belongs to this one. Landing it commits
    // although crushing() is already false: once in the air, a crush can't be called back.
    rec.flights.at(0)();
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(rec.snapshots.size(), 1u);
}

TEST_F(DesktopCrushTest, OneCommitAcrossTheBoardAndTheDesktop)
{
    // A shred leaves the desktop's finish waiting, so its claim is in place when the card is
    // pressed.
    rec.defaults.setValue(QStringLiteral("completionEffect"), QStringLiteral("shred"));
    Task *task = addNote(Recurrence::none, std::nullopt);
    DesktopCrush desk(rec.services(), rec.hooks());
    desk.crush(*task); // mid-shred on the desktop

    // The board's card crushes the same note: it shows its look and starts nothing.
    QStringList cardLog;
    CardCrush::Services card;
    card.defaults = &rec.defaults;
    card.events = &rec.events;
    card.pending = &rec.pending;
    // This flight would land at once. If the card did start a crush of its own, both the play and
    // its snapshot would show up in cardLog.
    card.play = [&](const QRectF &, const QColor &, bool, std::function<void()> done) {
        cardLog << "play";
        done();
    };
    card.storeSnapshot = [&](const CrushUndoStore::Snapshot &) { cardLog << "snapshot"; };
    CardCrush cardCrush(card);
    cardCrush.crush(*task, &store.context(), QRectF(0, 0, 160, 148));
    EXPECT_TRUE(cardCrush.crushing());
    EXPECT_TRUE(cardLog.isEmpty());

    desk.finishNow();
    EXPECT_EQ(rec.snapshots.size(), 1u);
    EXPECT_EQ(rec.log.count("crushDidComplete"), 1);
    // A late second finish for the same crush does nothing.
    DesktopCrush::finish(task->idText(), &store.context(), rec.services(), {});
    EXPECT_EQ(rec.snapshots.size(), 1u);
}

// The note vanishes between press and landing. The landing must then cancel no reminder, store no
// snapshot and post no signal, yet still release the claim and report the end; otherwise the
// window would stay hidden.
TEST_F(DesktopCrushTest, FinishOfADeletedNoteDoesNothing)
{
    Task *task = addNote(Recurrence::none, std::nullopt);
    // Taken before the removal, since the task must not be read afterwards.
    const QString key = task->idText();
    DesktopCrush crush(rec.services(), rec.hooks());
    crush.crush(*task);
    store.context().remove(task);
    store.context().save();
    rec.log.clear();
    rec.flights.at(0)();
    EXPECT_EQ(rec.log, QStringList{"ended"}); // the window may show again
    EXPECT_FALSE(rec.pending.contains(key));
}

// In-place editing.

class InPlaceEditTest : public DesktopCrushTest {};

// A draft is judged after trimming: " \n  " becomes empty, so the save is refused as blank with
// note and editor left as they were. The second draft loses its outer blanks, and both "\r\n" and
// a lone "\r" turn into "\n".
TEST_F(InPlaceEditTest, SaveNormalisesTrimsReschedulesAndPostsOnce)
{
    Task *task = addNote(Recurrence::none, at(2026, 12, 18, 9, 0));
    InPlaceEdit edit;
    edit.begin(task->text());
    EXPECT_TRUE(edit.isEditing());
    EXPECT_EQ(edit.draft(), "note");
    QSignalSpy updates(&rec.events, &Events::taskDidUpdate);
    QStringList rescheduled;

    edit.setDraft(" \n  ");
    EXPECT_FALSE(edit.canSave());
    EXPECT_EQ(edit.save(*task, rec.events, {}), InPlaceEdit::Result::blank);
    EXPECT_TRUE(edit.isEditing());
    EXPECT_EQ(task->text(), "note");

    edit.setDraft("  first\r\nsecond\rthird\n");
    // The callback already sees the new text, so reminders are rebuilt from what was saved.
    ASSERT_EQ(edit.save(*task, rec.events, [&](const Task &t) { rescheduled << t.text(); }),
              InPlaceEdit::Result::saved);
    EXPECT_FALSE(edit.isEditing());
    EXPECT_EQ(task->text(), "first\nsecond\nthird");
    EXPECT_EQ(rescheduled, QStringList{"first\nsecond\nthird"});
    // The spy was attached before the blank attempt, so a count of 1 also shows that the refusal
    // posted nothing.
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toString(), task->idText());

    const QUuid id = task->id();
    store.reopen();
    EXPECT_EQ(Task::fetch(store.context(), id)->text(), "first\nsecond\nthird");
}

TEST_F(InPlaceEditTest, FailedSaveKeepsTheOldTextAndTheEditorOpen)
{
    Task *task = addNote(Recurrence::none, std::nullopt);
    // The trigger aborts each update of the table while reads go on working, which makes the
    // commit fail inside the store itself.
    ASSERT_TRUE(
        store.execRaw("CREATE TRIGGER refuse BEFORE UPDATE ON Task BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
    InPlaceEdit edit;
    edit.begin(task->text());
    edit.setDraft("changed");
    QSignalSpy updates(&rec.events, &Events::taskDidUpdate);
    int rescheduled = 0;
    EXPECT_EQ(edit.save(*task, rec.events, [&](const Task &) { ++rescheduled; }), InPlaceEdit::Result::failed);
    EXPECT_TRUE(edit.isEditing());
    EXPECT_TRUE(edit.saveError());
    EXPECT_EQ(edit.draft(), "changed");
    // The task goes back to its former text while the draft keeps the typed one, so the user can
    // try again and other views don't show words that were not stored.
    EXPECT_EQ(task->text(), "note");
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(rescheduled, 0);
    EXPECT_EQ(InPlaceEdit::failureText, QString::fromUtf8("Couldn’t save. Try again."));

    // Cancel leaves everything; the next opening reloads the note and clears the error.
    edit.cancel();
    EXPECT_FALSE(edit.isEditing());
    edit.begin(task->text());
    EXPECT_FALSE(edit.saveError());
    EXPECT_EQ(edit.draft(), "note");

    // With the trigger gone the same task object saves normally, so the failed attempt left
    // nothing behind in the context that blocks a later one.
    ASSERT_TRUE(store.execRaw("DROP TRIGGER refuse;"));
    edit.setDraft("changed");
    EXPECT_EQ(edit.save(*task, rec.events, {}), InPlaceEdit::Result::saved);
    EXPECT_EQ(updates.count(), 1);
}

// An empty draft becomes one empty item ready for typing, and otherwise each line gets the "- [ ]
// " prefix. The note keeps its text, because turning the draft into a list is not a save.
TEST_F(InPlaceEditTest, ChecklistTurnsTheDraftOnly)
{
    Task *task = addNote(Recurrence::none, std::nullopt);
    InPlaceEdit edit;
    edit.begin(QString());
    edit.makeChecklist();
    EXPECT_EQ(edit.draft(), "- [ ] ");
    edit.setDraft("milk\nbread");
    edit.makeChecklist();
    EXPECT_EQ(edit.draft(), "- [ ] milk\n- [ ] bread");
    EXPECT_EQ(task->text(), "note");
}

} // namespace
