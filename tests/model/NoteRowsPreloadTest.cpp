#include "model/BoardListing.h"
#include "model/NoteRowsPreload.h"
#include "model/Task.h"
#include "platform/Calendar.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Twelve saved notes, a minute apart, every third finished; read back in a fresh context.
struct SavedNotes {
    StoreFixture store;
    QStringList keys;

    SavedNotes()
    {
        const QDateTime created(QDate(2026, 12, 18), QTime(12, 0));
        for (int i = 0; i < 12; ++i) {
            auto *t =
                new Task(QStringLiteral("note %1").arg(i), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                         TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                         Task::defaultBoard, false, false, QStringList{}, 0, created.addSecs(60 * i));
            t->setIsCompleted(i % 3 == 0);
            store.context().insert(t);
            keys << t->idText();
        }
        EXPECT_TRUE(store.context().save());
        store.reopen();
    }
    // The texts of the notes at these places of the rows.
    QStringList texts(const NoteRows &rows, const QList<qsizetype> &places)
    {
        QStringList out;
        for (qsizetype i : places)
            out << store.context().fetchByKey<Task>(rows.keyAt(i).toString())->text();
        return out;
    }
};

} // namespace

// Another context's save while the threads read (the nightly burn runs then): whichever
// snapshot a thread read, the rows taken are the saved ones, as a reload reads them.
TEST(NoteRowsPreloadTest, NotesSavedWhileTheThreadsReadAreReadAgain)
{
    SavedNotes n;
    NoteRowsPreload preload(n.store.container(), 3, 2);
    // Rows read for certain before the save, as a thread may have read them.
    NoteRows early;
    ASSERT_TRUE(early.reload(n.store.context()));
    const std::unique_ptr<ModelContext> burn = n.store.container().makeContext();
    for (const QString &key : {n.keys[1], n.keys[10]}) {
        Task *note = burn->fetchByKey<Task>(key);
        ASSERT_NE(note, nullptr);
        note->setIsBurned(true);
    }
    Task *finished = burn->fetchByKey<Task>(n.keys[5]);
    finished->setIsCompleted(true);
    ASSERT_TRUE(burn->save());

    std::optional<NoteRows> rows = preload.take(n.store.context());
    ASSERT_TRUE(rows.has_value());
    NoteRows reloaded;
    ASSERT_TRUE(reloaded.reload(n.store.context()));
    // A note finished since keeps its row until the next reload; the lists are the same.
    const QDateTime now(QDate(2026, 12, 18), QTime(15, 0));
    const Calendar calendar = Calendar::current();
    const BoardListing taken = BoardListing::of(*rows, {}, QString(), now, calendar);
    const BoardListing again = BoardListing::of(reloaded, {}, QString(), now, calendar);
    EXPECT_EQ(n.texts(*rows, taken.active), n.texts(reloaded, again.active));
    EXPECT_EQ(n.texts(*rows, taken.burned), (QStringList{"note 10", "note 1"}));
    EXPECT_EQ(taken.completedTasksCount, 5);
    EXPECT_EQ(taken.burnableTonight, again.burnableTonight);

    ASSERT_TRUE(early.reread(n.store.context(), {n.keys[1], n.keys[10], n.keys[5]}));
    const BoardListing patched = BoardListing::of(early, {}, QString(), now, calendar);
    EXPECT_EQ(n.texts(early, patched.active), n.texts(reloaded, again.active));
    EXPECT_EQ(n.texts(early, patched.burned), (QStringList{"note 10", "note 1"}));
    EXPECT_EQ(patched.completedTasksCount, 5);
    EXPECT_FALSE(preload.take(n.store.context()).has_value()) << "the rows are taken once";
}

// What a patch of the rows cannot follow leaves the reading to the board's own reload.
TEST(NoteRowsPreloadTest, NotesComingOrGoingUnsavedChangesOrAnUnreadableFileGiveNoRows)
{
    struct Case {
        const char *name;
        std::function<void(SavedNotes &, ModelContext &other)> meanwhile;
    };
    const std::vector<Case> cases{
        {"a note inserted",
         [](SavedNotes &, ModelContext &other) {
             other.insert(new Task(QStringLiteral("new"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none));
             ASSERT_TRUE(other.save());
         }},
        {"a note deleted",
         [](SavedNotes &n, ModelContext &other) {
             other.remove(other.fetchByKey<Task>(n.keys[4]));
             ASSERT_TRUE(other.save());
         }},
        {"unsaved changes in the board's context",
         [](SavedNotes &n, ModelContext &) { n.store.context().fetchByKey<Task>(n.keys[2])->setText("edited"); }},
    };
    for (const Case &c : cases) {
        SavedNotes n;
        NoteRowsPreload preload(n.store.container(), 3, 2);
        const std::unique_ptr<ModelContext> other = n.store.container().makeContext();
        c.meanwhile(n, *other);
        EXPECT_FALSE(preload.take(n.store.context()).has_value()) << c.name;
    }

    // A finished note taken back has no row in rows read before: only a reload lists it.
    // (Read after the save, the threads gave it a row, and the rows stand.)
    SavedNotes back;
    NoteRows early;
    ASSERT_TRUE(early.reload(back.store.context()));
    const std::unique_ptr<ModelContext> other = back.store.container().makeContext();
    other->fetchByKey<Task>(back.keys[3])->setIsCompleted(false);
    ASSERT_TRUE(other->save());
    EXPECT_FALSE(early.reread(back.store.context(), {back.keys[3]}));

    SavedNotes gone;
    ASSERT_TRUE(QFile::remove(gone.store.path()));
    NoteRowsPreload preload(gone.store.container(), 2, 2);
    EXPECT_FALSE(preload.take(gone.store.context()).has_value()) << "the file is no longer there";
}
