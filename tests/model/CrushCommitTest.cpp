/*
 * Runs a crush from the pending mark through the commit to the undo, for a note docked to an
 * application at a dragged offset. The commit hands its snapshot to a callback, and a separate
 * undo store gets that snapshot by hand. Both work on the same Defaults, which is how the offset
 * can leave the settings and return.
 */
#include "model/CrushCommit.h"
#include "model/AppNoteOffset.h"
#include "model/PendingCrushes.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/FakeNoteWindows.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// A note pinned to an application and dragged off its standard place, crushed and undone.
TEST(CrushCommitTest, ADockedOffsetComesBackWithTheUndo)
{
    struct Case {
        Recurrence rule;
        bool offsetStaysThroughTheCrush;
    };
    // A note without a rule ends as finished and its offset key goes; a daily one advances and
    // keeps it.
    for (const Case c : {Case{Recurrence::none, false}, Case{Recurrence::daily, true}}) {
        SCOPED_TRACE(int(c.rule));
        StoreFixture store;
        Defaults defaults;
        PendingCrushes pending;
        FakeNoteWindows windows;
        QPointF offsetWhenReopened;
        // Reads the offset at the moment the window is asked for, so an undo that restored it
        // after the tear-off would fail the last check for the finished note.
        windows.onTearOff = [&](Task &task) {
            task.setIsTornOff(true);
            offsetWhenReopened = AppNoteOffset::read(defaults, task.idText());
        };
        std::optional<CrushUndoStore::Snapshot> snapshot;
        CrushCommit::Services services;
        services.clock = [] { return QDateTime(QDate(2026, 12, 18), QTime(10, 0)); };
        services.defaults = &defaults;
        services.pending = &pending;
        services.storeSnapshot = [&](const CrushUndoStore::Snapshot &s) { snapshot = s; };

        auto *task = new Task(QStringLiteral("ship it"), QStringLiteral("#FFE169"),
                              QDateTime(QDate(2026, 12, 18), QTime(9, 0)), c.rule);
        task->setIsTornOff(true);
        task->setPinnedBundleID(QStringLiteral("org.example.Editor"));
        store.context().insert(task);
        ASSERT_TRUE(store.context().save());
        const QString key = task->idText();
        const QPointF dragged(-140, -30);
        AppNoteOffset::write(defaults, key, dragged);

        // The key is begun once but committed twice below, and the second commit must give none.
        ASSERT_TRUE(pending.begin(key));
        const CrushCommit::Outcome outcome = CrushCommit::commit(key, &store.context(), std::nullopt, services);
        EXPECT_EQ(outcome,
                  c.rule == Recurrence::none ? CrushCommit::Outcome::finished : CrushCommit::Outcome::advanced);
        // A finished note takes its offset out of the settings; a repeating one stays docked.
        EXPECT_EQ(defaults.value(AppNoteOffset::key(key)).isValid(), c.offsetStaysThroughTheCrush);
        // A second commit of the same crush changes nothing.
        EXPECT_EQ(CrushCommit::commit(key, &store.context(), std::nullopt, services), CrushCommit::Outcome::none);

        CrushUndoStore undo([&windows]() -> NoteWindowRegistry * { return &windows; }, {}, &defaults);
        undo.last = snapshot;
        ASSERT_TRUE(undo.undo(store.context()));
        EXPECT_EQ(AppNoteOffset::read(defaults, key), dragged);
        EXPECT_EQ(offsetWhenReopened, dragged); // the window docks back where it was dragged to
    }
}

} // namespace
