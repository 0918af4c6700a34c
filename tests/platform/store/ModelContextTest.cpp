/*
 * Exercises ModelContext and Task against real SQLite files: object identity, fetches over unsaved
 * changes, merging between contexts, signals, failed saves and their retries. A typical test
 * changes notes through one context, then checks the objects it holds, a second context of the
 * same container, or what a reopened store reads back, since only saved data survives
 * store.reopen(). Pointers taken before a reopen are not used after it, so ids are copied first.
 * Removed objects live until deferred deletions run, and save retries need a running event loop,
 * so the tests drive both by hand.
 */
#include "model/Task.h"
#include "platform/store/ModelContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "support/SmallDisk.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fixed zone keeps the stored instants the same on a machine set to any other zone.
const QTimeZone berlin("Europe/Berlin");

// A whole hour on a day of June 2026. Berlin changes its clocks in March and October, so none of
// these times is skipped or doubled.
QDateTime at(int d, int h) { return QDateTime(QDate(2026, 6, d), QTime(h, 0), berlin); }

// The new task belongs to no context yet. Passing it to insert() hands it over; a test that never
// inserts its task has to delete it itself. The text and the creation time vary, while the board
// is "General" for all notes, which the row visits below rely on.
Task *newNote(const QString &text, const QDateTime &created)
{
    return new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none, std::nullopt,
                    std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, QStringLiteral("General"), false,
                    false, {}, 0, created);
}

// Comparing texts instead of pointers lets a test state both content and order, and works across a
// reopen, where the objects are new ones.
QStringList texts(const QList<Task *> &tasks)
{
    QStringList out;
    for (const Task *t : tasks)
        out << t->text();
    return out;
}

// deleteLater() acts only when its event is delivered, and a test body runs no event loop of its
// own. The null receiver delivers the pending deletions of all objects in this thread.
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Collects the store's save-failure warnings.
struct WarningLog {
    // Static because a Qt message handler is a plain function pointer and carries no state of its
    // own.
    static inline QStringList lines;
    // Messages that do not match are dropped while a log is installed; nothing is passed on to the
    // previous handler.
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        if (type == QtWarningMsg && msg.contains(QLatin1String("Saving the note store failed")))
            lines << msg;
    }
    QtMessageHandler previous;
    // The list is shared by all instances, so it is emptied here to keep lines of an earlier log
    // out of this one's count.
    WarningLog() : previous(qInstallMessageHandler(handler)) { lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(previous); }
};

class ModelContextTest : public ::testing::Test {
protected:
    StoreFixture store;
    ModelContext &context() { return store.context(); }

    // Saves the whole context, so changes left pending by earlier lines of a test are written
    // along with the new note. It checks with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    Task *saved(const QString &text, const QDateTime &created)
    {
        Task *task = newNote(text, created);
        context().insert(task);
        EXPECT_TRUE(context().save());
        return task;
    }
};

} // namespace

TEST_F(ModelContextTest, OneObjectPerStoredNote)
{
    Task *a = saved(QStringLiteral("a"), at(1, 9));
    EXPECT_EQ(Task::fetchAll(context()), QList<Task *>{a});
    EXPECT_EQ(Task::fetch(context(), a->id()), a);

    // After the reopen the context has to build its object from the row. The first fetch does so,
    // and the later ones must hand back that same pointer.
    store.reopen();
    const QList<Task *> first = Task::fetchAll(context());
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(Task::fetchAll(context()), first);
    EXPECT_EQ(Task::fetch(context(), first[0]->id()), first[0]);
    EXPECT_EQ(Task::fetch(context(), QUuid::createUuid()), nullptr);

    // Identity holds within one context only: a second context of the same container makes its own
    // object for the same row.
    auto other = store.container().makeContext();
    Task *inOther = Task::fetch(*other, first[0]->id());
    ASSERT_TRUE(inOther);
    EXPECT_NE(inOther, first[0]);
}

// A context that knows no object but has a pending deletion still leaves that row out.
TEST_F(ModelContextTest, AFetchAfterRemovingTheOnlyKnownNoteLeavesItOut)
{
    saved(QStringLiteral("kept"), at(1, 9));
    // Only the id is kept, because the object belongs to the context that the reopen replaces.
    const QUuid goneId = saved(QStringLiteral("gone"), at(2, 9))->id();
    store.reopen();
    context().remove(Task::fetch(context(), goneId));

    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("kept")}));
}

TEST_F(ModelContextTest, FetchesSeeUnsavedInsertsAndNotUnsavedDeletes)
{
    Task *old = saved(QStringLiteral("old"), at(1, 9));
    Task *gone = saved(QStringLiteral("gone"), at(3, 9));
    Task *fresh = newNote(QStringLiteral("fresh"), at(2, 9));
    context().insert(fresh);
    // A QPointer turns null when its object is destroyed, so it can tell a removed task that still
    // exists from one that is gone.
    QPointer<Task> watch(gone);
    const QUuid goneId = gone->id();
    context().remove(gone);

    // "gone" has the latest date, 3 June, and would come first if its stored row showed through.
    // "fresh", dated 2 June, has no row yet and must still sort ahead of "old" from 1 June.
    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("fresh"), QStringLiteral("old")}));
    EXPECT_EQ(Task::fetch(context(), goneId), nullptr);
    EXPECT_EQ(Task::fetch(context(), fresh->id()), fresh);
    // Reading the removed task is allowed here because remove() leaves its destruction to a
    // deferred deletion, which runs on the next line.
    EXPECT_TRUE(gone->isDeleted());
    runDeferredDeletes();
    EXPECT_TRUE(watch.isNull());

    ASSERT_TRUE(context().save());
    store.reopen();
    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("fresh"), QStringLiteral("old")}));
    (void)old;
}

TEST_F(ModelContextTest, NewestFirstOrdersByCreationTime)
{
    // The days are saved in neither rising nor falling order, so the order of insertion cannot
    // pass for the sorted result.
    for (int d : {5, 1, 9, 3})
        saved(QString::number(d), at(d, 9));
    // The unsaved note belongs in the middle, between the stored 9 and 5. Appending pending
    // inserts after the stored rows would give 9, 5, 3, 1, 7.
    Task *unsaved = newNote(QStringLiteral("7"), at(7, 9));
    context().insert(unsaved);
    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("3"),
                           QStringLiteral("1")}));
}

TEST_F(ModelContextTest, SaveWritesOnlyTheChangedFields)
{
    Task *task = saved(QStringLiteral("mine"), at(1, 9));
    // Another writer changes the text behind this context's back.
    ASSERT_TRUE(store.execRaw(QStringLiteral("UPDATE Task SET text = 'theirs'")));
    // The object still holds "mine" while the row says "theirs". Setting "mine" equals the
    // object's own value, so only colorHex becomes dirty. An update that wrote the whole object
    // would put "mine" back over the other writer's text.
    task->setColorHex(QStringLiteral("#A3E4FF"));
    task->setText(QStringLiteral("mine")); // equal: not a change
    ASSERT_TRUE(context().hasChanges());
    ASSERT_TRUE(context().save());
    EXPECT_FALSE(context().hasChanges());

    store.reopen();
    Task *read = Task::fetchAll(context()).value(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(), QStringLiteral("theirs"));
    EXPECT_EQ(read->colorHex(), QStringLiteral("#A3E4FF"));

    // A value just read from the store counts as unchanged too, so setting it again leaves nothing
    // to save.
    read->setText(QStringLiteral("theirs"));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ModelContextTest, ASaveInOneContextMergesIntoTheOtherAndIsNotUndoneByIt)
{
    Task *note = saved(QStringLiteral("note"), at(1, 9));
    // Saved as true first, so that the scheduler's later false is a real change and counts among
    // the merged fields.
    note->setIsTornOff(true);
    ASSERT_TRUE(context().save());

    // The scheduler's context burns the note.
    auto scheduler = store.container().makeContext();
    Task *burning = Task::fetch(*scheduler, note->id());
    ASSERT_TRUE(burning);
    // The spies sit on the board's own object and context, so they report what the other context's
    // save does here.
    QSignalSpy fieldSpy(note, &PersistentModel::fieldChanged);
    QSignalSpy changedSpy(note, &PersistentModel::changed);
    QSignalSpy contentsSpy(&context(), &ModelContext::contentsChanged);

    note->setText(QStringLiteral("edited on the board")); // pending here while the burn saves
    // setText has already emitted on the note, so these two are cleared to count the merge alone.
    // contentsSpy is not cleared: its expected count of 1 covers both the local edit and the
    // merge.
    fieldSpy.clear();
    changedSpy.clear();
    burning->setIsBurned(true);
    burning->setBurnedAt(at(2, 0));
    burning->setIsTornOff(false);
    burning->setText(QStringLiteral("scheduler text"));
    ASSERT_TRUE(scheduler->save());

    EXPECT_EQ(note->isBurned(), std::optional<bool>(true));
    EXPECT_EQ(note->burnedAt(), at(2, 0));
    EXPECT_EQ(note->isTornOff(), std::optional<bool>(false));
    EXPECT_EQ(note->text(), QStringLiteral("edited on the board")); // dirty here: kept
    // The scheduler sets four fields. isBurned, burnedAt and isTornOff are taken over; text is
    // dirty here and skipped, which leaves 3 field signals. The object's changed signal closes the
    // whole merge, so it comes once.
    EXPECT_EQ(fieldSpy.count(), 3);
    EXPECT_EQ(changedSpy.count(), 1);
    EXPECT_EQ(contentsSpy.count(), 1);
    // A merged value must not count as a local edit, or the board's next save would write it
    // again.
    EXPECT_FALSE(note->isDirty(int(Task::Field::isBurned)));

    // The board's later save writes its own edit and leaves the burn alone.
    ASSERT_TRUE(context().save());
    store.reopen();
    Task *read = Task::fetchAll(context()).value(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->isBurned(), std::optional<bool>(true));
    EXPECT_EQ(read->isTornOff(), std::optional<bool>(false));
    EXPECT_EQ(read->text(), QStringLiteral("edited on the board"));
}

TEST_F(ModelContextTest, InsertsAndDeletesOfAnotherContextReachThisOne)
{
    Task *keep = saved(QStringLiteral("keep"), at(1, 9));
    Task *doomed = saved(QStringLiteral("doomed"), at(2, 9));
    QPointer<Task> watch(doomed);
    auto other = store.container().makeContext();
    // One save carrying an insert and a deletion is announced here once, not once for each note.
    QSignalSpy contentsSpy(&context(), &ModelContext::contentsChanged);

    other->insert(newNote(QStringLiteral("from the other"), at(3, 9)));
    other->remove(Task::fetch(*other, doomed->id()));
    ASSERT_TRUE(other->save());

    EXPECT_EQ(contentsSpy.count(), 1);
    // A deletion merged from another context works like a local remove(): the object is marked at
    // once and destroyed by a deferred deletion.
    EXPECT_TRUE(doomed->isDeleted());
    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("from the other"), QStringLiteral("keep")}));
    runDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
    (void)keep;
}

TEST_F(ModelContextTest, TheContextAnnouncesEachFieldChangeOfItsObjectsBesideTheObjectItself)
{
    Task *note = saved(QStringLiteral("note"), at(1, 9));
    auto other = store.container().makeContext();
    Task *there = Task::fetch(*other, note->id());
    ASSERT_TRUE(there);
    QStringList events;
    // The name is captured by value because the parameter ends with this call, while events is
    // shared by reference so that all sources write into one ordered list. The cast holds because
    // Task objects are the only ones these contexts contain.
    auto record = [&](ModelContext &c, const QString &name) {
        QObject::connect(&c, &ModelContext::objectFieldChanged, &c, [&events, name](PersistentModel *o, int field) {
            events << QStringLiteral("%1 field %2 of %3").arg(name).arg(field).arg(static_cast<Task *>(o)->text());
        });
        QObject::connect(&c, &ModelContext::objectChanged, &c, [&events, name](PersistentModel *o) {
            events << QStringLiteral("%1 changed %2").arg(name, static_cast<Task *>(o)->text());
        });
    };
    record(context(), QStringLiteral("here"));
    record(*other, QStringLiteral("there"));
    QObject::connect(note, &PersistentModel::fieldChanged,
                     [&](int field) { events << QStringLiteral("note field %1").arg(field); });
    QObject::connect(note, &PersistentModel::changed, [&] { events << QStringLiteral("note changed"); });
    const int text = int(Task::Field::text);
    const int color = int(Task::Field::colorHex);

    // One setter call yields four events in a fixed order: the object's field signal, the
    // context's field signal, the context's objectChanged, and last the object's own changed.
    note->setText(QStringLiteral("edited"));
    note->setText(QStringLiteral("edited")); // equal: no change, nothing said
    EXPECT_EQ(
        events,
        (QStringList{QStringLiteral("note field %1").arg(text), QStringLiteral("here field %1 of edited").arg(text),
                     QStringLiteral("here changed edited"), QStringLiteral("note changed")}));

    // Another context's save: its own write there, then the merge here, once per object.
    events.clear();
    // Each setter in the other context announces its field and then a change, giving two pairs.
    // The merge here instead announces both fields first and closes with a single change. The
    // texts also differ: "note" there and "edited" here, since the edit above is unsaved and this
    // save does not carry the text.
    there->setColorHex(QStringLiteral("#A3E4FF"));
    there->setIsTornOff(true);
    ASSERT_TRUE(other->save());
    const int torn = int(Task::Field::isTornOff);
    EXPECT_EQ(
        events,
        (QStringList{QStringLiteral("there field %1 of note").arg(color), QStringLiteral("there changed note"),
                     QStringLiteral("there field %1 of note").arg(torn), QStringLiteral("there changed note"),
                     QStringLiteral("note field %1").arg(color), QStringLiteral("here field %1 of edited").arg(color),
                     QStringLiteral("note field %1").arg(torn), QStringLiteral("here field %1 of edited").arg(torn),
                     QStringLiteral("here changed edited"), QStringLiteral("note changed")}));

    // An object in no context has no context to speak for it.
    events.clear();
    Task *loose = newNote(QStringLiteral("loose"), at(2, 9));
    loose->setText(QStringLiteral("still loose"));
    EXPECT_TRUE(events.isEmpty());
    delete loose;
}

TEST_F(ModelContextTest, RefetchKeepsKnownObjectsAndFindsManyNewRows)
{
    Task *known = saved(QStringLiteral("known"), at(1, 9));
    auto other = store.container().makeContext();
    // The 40 notes share one creation time, so they can be told apart only by id. With the known
    // note that makes 41, and the second fetch must count 41 again instead of adding rows it has
    // already met.
    for (int i = 0; i < 40; ++i)
        other->insert(newNote(QString::number(i), at(2, 9)));
    ASSERT_TRUE(other->save());
    const QList<Task *> all = Task::fetchAll(context());
    EXPECT_EQ(all.size(), 41);
    EXPECT_TRUE(all.contains(known));
    EXPECT_EQ(Task::fetchAll(context()).size(), 41);
}

TEST_F(ModelContextTest, AFailedSaveKeepsEveryChangePendingAndSaysSoOnce)
{
    Task *task = saved(QStringLiteral("before"), at(1, 9));
    Task *doomed = saved(QStringLiteral("doomed"), at(2, 9));
    auto other = store.container().makeContext();
    Task *otherView = Task::fetch(*other, task->id());
    ASSERT_TRUE(otherView);
    // The trigger refuses inserts only; the update of "before" and the deletion of "doomed" would
    // succeed alone. The failing insert therefore has to take both back with it, which shows that
    // a save is one transaction.
    ASSERT_TRUE(store.execRaw(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Task BEGIN SELECT RAISE(ABORT, 'disk says no'); END;")));

    // Installed just before the failing saves and kept to the end of the test, so the count below
    // covers both of them.
    WarningLog log;
    task->setText(QStringLiteral("after"));
    context().insert(newNote(QStringLiteral("new"), at(3, 9)));
    context().remove(doomed);
    QString error;
    EXPECT_FALSE(context().save(&error));
    EXPECT_TRUE(error.contains(QLatin1String("disk says no"))) << qPrintable(error);
    // The second save fails for the same reason and must not warn again. It also passes no error
    // string, since that argument is optional.
    EXPECT_FALSE(context().save());
    EXPECT_EQ(WarningLog::lines.size(), 1);
    EXPECT_TRUE(context().hasChanges());
    EXPECT_TRUE(task->isDirty(int(Task::Field::text)));
    EXPECT_EQ(otherView->text(), QStringLiteral("before")); // nothing committed, nothing merged

    ASSERT_TRUE(store.execRaw(QStringLiteral("DROP TRIGGER refuse")));
    // No change is made again before this save: the edit, the insert and the deletion are still
    // pending from the failed one. Only now that they are committed does the other context see
    // "after".
    ASSERT_TRUE(context().save());
    EXPECT_EQ(otherView->text(), QStringLiteral("after"));
    store.reopen();
    EXPECT_EQ(texts(context().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{QStringLiteral("new"), QStringLiteral("after")}));
}

TEST(ModelContextRetry, TheWaitDoublesUpToHalfAMinute)
{
    // The wait is 1000 ms doubled for each failure after the first, up to 30000. Five failures
    // give 1000 * 16 = 16000; six would give 32000 and are held at 30000. Forty would mean 39
    // doublings, far beyond a 32-bit int, so the limit has to act before the product overflows.
    for (const auto &[failures, ms] : {std::pair{1, 1000}, std::pair{2, 2000}, std::pair{3, 4000}, std::pair{5, 16000},
                                       std::pair{6, 30000}, std::pair{40, 30000}})
        EXPECT_EQ(ModelContext::retryDelayMs(failures), ms) << failures;
}

TEST_F(ModelContextTest, AWriteLockHeldElsewhereDelaysTheSaveUntilARetryWritesIt)
{
    // Another process holds the write lock past the busy wait.
    SqliteDatabase other;
    ASSERT_TRUE(other.open(store.path(), SqliteDatabase::Mode::ReadWrite));
    // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would wait for the first
    // write to take it, and the save below would go through.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // A short base makes the first retry due after milliseconds instead of a full second.
    context().setRetryBaseMs(20);
    QSignalSpy failure(&context(), &ModelContext::saveFailureChanged);
    // Within this test the spy hides the fixture's saved() helper, so the note is inserted by
    // hand.
    QSignalSpy saved(&context(), &ModelContext::didSave);
    context().insert(newNote(QStringLiteral("written later"), at(1, 9)));
    EXPECT_FALSE(context().save());
    EXPECT_TRUE(context().hasFailedSave());
    EXPECT_FALSE(context().lastSaveError().isEmpty());
    EXPECT_EQ(failure.count(), 1);

    // The lock goes; no edit and no quit follow, yet the note reaches the file.
    ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
    // wait() runs the event loop, without which the retry could not fire. It returns false when no
    // didSave comes within ten seconds.
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_FALSE(context().hasFailedSave());
    EXPECT_TRUE(context().lastSaveError().isEmpty());
    // One signal for entering the failed state and one for leaving it. The lock is released before
    // the event loop runs, so no retry fails in between.
    EXPECT_EQ(failure.count(), 2);
    store.reopen();
    EXPECT_EQ(texts(Task::fetchAll(context())), QStringList{QStringLiteral("written later")});
}

TEST(ModelContextFullDisk, ANoteSavedOnAFullDiskIsWrittenOnceSpaceReturns)
{
    SmallDisk disk(512);
    // Where the small disk cannot be mounted, the test is skipped with the reason and does not
    // count as failed.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = QDir(disk.path()).filePath(QStringLiteral("Vastrelkin.store"));
    QString error;
    auto container = ModelContainer::open(path, Task::storeSchemas(), &error);
    ASSERT_TRUE(container) << qPrintable(error);
    ModelContext &context = container->mainContext();
    // Set before the disk fills, so that the retry after the failed save follows quickly.
    context.setRetryBaseMs(20);
    context.insert(newNote(QStringLiteral("kept"), at(1, 9)));
    ASSERT_TRUE(context.save());

    disk.fill();
    // Ten characters repeated 4000 times make 40000. A short note could fit into room the database
    // file already has and be saved in spite of the full disk.
    const QString big = QStringLiteral("long note ").repeated(4000);
    context.insert(newNote(big, at(2, 9)));
    EXPECT_FALSE(context.save());
    EXPECT_TRUE(context.hasFailedSave());
    // Created after the failed save, so what it records can only come from a later one. save() is
    // not called again here: the retry has to do the writing.
    QSignalSpy saved(&context, &ModelContext::didSave);
    disk.release();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_FALSE(context.hasFailedSave());

    // Released first, because the assignment below would otherwise open the file a second time
    // while the old container still holds it. The context reference ends here as well and is not
    // used again.
    container.reset();
    container = ModelContainer::open(path, Task::storeSchemas(), &error);
    ASSERT_TRUE(container) << qPrintable(error);
    EXPECT_EQ(texts(container->mainContext().fetchAllDescending<Task>(QStringLiteral("createdAt"))),
              (QStringList{big, QStringLiteral("kept")}));
    qint64 ok = 0;
    SqliteDatabase check;
    ASSERT_TRUE(check.open(path, SqliteDatabase::Mode::ReadWrite));
    // A sound database yields a single row reading "ok", while a damaged one yields rows that
    // describe the problems. Counting the "ok" rows therefore gives 1 only when the interrupted
    // write left the file intact.
    EXPECT_TRUE(check.queryInt(
        QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), &ok));
    EXPECT_EQ(ok, 1);
}

TEST_F(ModelContextTest, ContextsOutlivingTheirContainerFailSafely)
{
    saved(QStringLiteral("a"), at(1, 9));
    auto other = store.container().makeContext();
    Task *task = Task::fetchAll(*other).value(0);
    ASSERT_TRUE(task);
    // The container goes while the other context and its task live on. The task can still be
    // edited in memory, but save and fetch have no store behind them and must report an error.
    store.close();
    task->setText(QStringLiteral("b"));
    QString error;
    EXPECT_FALSE(other->save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(Task::fetchAll(*other, &error).isEmpty());
}

TEST_F(ModelContextTest, AMatchingFetchKeepsLocalChangesInsertsAndDeletes)
{
    Task *kept = saved(QStringLiteral("kept"), at(1, 9));
    Task *edited = saved(QStringLiteral("edited"), at(2, 9));
    Task *gone = saved(QStringLiteral("gone"), at(3, 9));
    // The flag is set after this note's own save and is written by the next saved() call. The
    // explicit save further down does the same for "reopened".
    saved(QStringLiteral("finished"), at(4, 9))->setIsCompleted(true);
    Task *reopened = saved(QStringLiteral("reopened"), at(4, 10));
    reopened->setIsCompleted(true);
    ASSERT_TRUE(context().save());
    edited->setText(QStringLiteral("edited here")); // unsaved
    // Its row still says completed, so the SQL condition alone would miss this note. The fetch has
    // to test the objects' current values as well as the stored ones.
    reopened->setIsCompleted(false);                // unsaved: matches only here
    context().remove(gone);
    Task *fresh = newNote(QStringLiteral("fresh"), at(5, 9));
    context().insert(fresh);

    // Booleans are compared as 0 or 1 and times as milliseconds since the epoch, the form in which
    // they are stored. "finished" fails the first condition and "gone" is removed here, so four
    // notes remain.
    const QList<Task *> open = context().fetchMatching<Task>(
        QStringLiteral(R"("isCompleted" = ? AND "createdAt" >= ?)"), {0, at(1, 9).toMSecsSinceEpoch()});
    EXPECT_EQ(texts(open),
              (QStringList{QStringLiteral("kept"), QStringLiteral("edited here"), QStringLiteral("reopened"),
                           QStringLiteral("fresh")}));
    EXPECT_EQ(open.value(0), kept); // the identity map's object, not a copy

    // A visiting context forgets what it read, and keeps what it has not saved.
    auto visitor = store.container().makeContext();
    // Another context sees the file only: "gone" is still there and "fresh" is not yet, which
    // makes kept, edited, gone, finished and reopened.
    const QList<Task *> seen = Task::fetchAll(*visitor);
    ASSERT_EQ(seen.size(), 5); // the deletion above is not saved yet
    seen[0]->setText(QStringLiteral("pending"));
    // Objects without changes are given up, so of the pointers in seen only the edited first one
    // is used afterwards. The next fetch must return that very object among the five.
    visitor->releaseUnchanged();
    EXPECT_EQ(visitor->objectCount(), 1);
    EXPECT_TRUE(visitor->hasChanges());
    const QList<Task *> again = Task::fetchAll(*visitor);
    EXPECT_EQ(again.size(), 5);
    EXPECT_TRUE(again.contains(seen[0]));
}

TEST_F(ModelContextTest, AVisitReadsRowsAsAFetchWouldWithoutMakingObjects)
{
    // The id is kept as text because it is needed after the reopen and after the object has been
    // released.
    const QString storedOnly = saved(QStringLiteral("stored"), at(1, 9))->idText();
    Task *edited = saved(QStringLiteral("edited"), at(2, 9));
    Task *gone = saved(QStringLiteral("gone"), at(3, 9));
    edited->setText(QStringLiteral("edited here")); // unsaved
    edited->setBoardRaw(std::nullopt);
    context().remove(gone);
    context().insert(newNote(QStringLiteral("fresh"), at(4, 9)));
    store.reopen(); // nothing held, nothing pending
    // In the table's order, then the unsaved inserts.
    const QList<int> fields{int(Task::Field::text), int(Task::Field::boardRaw), int(Task::Field::createdAt)};
    // The returned visitor appends to rows by reference, so the list has to outlive the visit it
    // is passed to. A field without a value is written as "-".
    auto line = [](QStringList &rows) {
        return [&rows](const RowFields &f) {
            for (int i : {0, 1}) { // a text in place reads as the text itself, no value as none
                const std::optional<QAnyStringView> view = f.textView(i);
                EXPECT_EQ(view ? std::optional<QString>(view->toString()) : std::nullopt, f.text(i));
            }
            rows << QStringLiteral("%1 %2 %3")
                        .arg(f.text(0).value_or(QStringLiteral("-")), f.text(1).value_or(QStringLiteral("-")))
                        .arg(f.number(2).value_or(0) == at(1, 9).toMSecsSinceEpoch() ? "day1" : "later");
        };
    };
    // A visit in slices of each size reads the same rows in the same order as one visit.
    auto visit = [this, &fields, &line] {
        QStringList rows;
        EXPECT_TRUE(context().visitRows(Task::entitySchema(), fields, line(rows)));
        for (const qsizetype limit : {1, 2, 3}) {
            QStringList sliced;
            // The cursor and the done flag carry the position from one call to the next; the loop
            // itself never changes them.
            qint64 cursor = 0;
            bool done = false;
            int slices = 0;
            // The bound stops a visit that never reports its end. slices then reaches 11 and fails
            // the count below instead of looping forever.
            while (!done && slices++ < 10)
                EXPECT_TRUE(context().visitRowsFrom(Task::entitySchema(), fields, cursor, limit, done, line(sliced)));
            EXPECT_EQ(sliced, rows) << "slices of " << limit;
            // With three stored rows, a limit of 1 takes 4 calls: three full slices and one that
            // finds nothing more. A limit of 2 takes 2, a full slice and a short one, and a limit
            // of 3 also takes 2, since a full slice does not show that the table has ended.
            EXPECT_EQ(slices, 3 / limit + 1) << "slices of " << limit;
        }
        return rows;
    };
    auto sorted = [](QStringList rows) {
        rows.sort();
        return rows;
    };
    // The reopen dropped the unsaved changes, so all three rows appear as they were stored, each
    // on the board "General". Sorting spares the test from knowing the table's own order.
    EXPECT_EQ(sorted(visit()), (QStringList{"edited General later", "gone General later", "stored General day1"}));
    EXPECT_EQ(context().objectCount(), 0);

    // The same changes, pending this time: read from the objects, the deletion left out.
    auto byText = [this](const QString &text) -> Task * {
        for (Task *t : Task::fetchAll(context()))
            if (t->text() == text)
                return t;
        return nullptr;
    };
    Task *e = byText(QStringLiteral("edited"));
    ASSERT_TRUE(e);
    e->setText(QStringLiteral("edited here"));
    e->setBoardRaw(std::nullopt);
    context().remove(byText(QStringLiteral("gone")));
    context().insert(newNote(QStringLiteral("fresh"), at(4, 9)));
    context().releaseUnchanged();
    const QStringList rows = visit();
    // The three sources meet in one visit: "edited here" and its missing board come from the
    // changed object, "fresh" from the unsaved insert, and "stored" straight from its row.
    EXPECT_EQ(sorted(rows), (QStringList{"edited here - later", "fresh General later", "stored General day1"}));
    // Checked on the unsorted list, because here the position matters: a pending insert follows
    // the stored rows.
    EXPECT_EQ(rows.value(2), "fresh General later");
    EXPECT_EQ(context().objectCount(), 2); // the edited note and the new one
    // A released object is not lost: its key still finds the row.
    ASSERT_NE(context().fetchByKey<Task>(storedOnly), nullptr);
}

TEST_F(ModelContextTest, ASaveAfterOneThatMetTheLockInTheSameTurnGivesWayToTheRetry)
{
    SqliteDatabase other;
    ASSERT_TRUE(other.open(store.path(), SqliteDatabase::Mode::ReadWrite));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // A second context of the same container. It never meets the lock itself, so its failure below
    // shows that the contexts share the knowledge of a locked store.
    auto burn = store.container().makeContext();
    context().setRetryBaseMs(20);
    burn->setRetryBaseMs(20);
    context().insert(newNote(QStringLiteral("first"), at(1, 9)));
    EXPECT_FALSE(context().save());

    // Even with the lock gone, a save later in the same turn does not wait on the store again.
    ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
    burn->insert(newNote(QStringLiteral("second"), at(1, 10)));
    // The transaction is over and this save could succeed, but it is refused and left to the
    // retry. Several saves in one turn would otherwise each block the thread for the full busy
    // wait.
    EXPECT_FALSE(burn->save());
    EXPECT_TRUE(burn->hasFailedSave());

    // Their retries, in later turns, write both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !context().hasFailedSave() && !burn->hasFailedSave(); }, 10000));
    // This context belongs to the container that the reopen replaces, so it is released first.
    burn.reset();
    store.reopen();
    QStringList stored = texts(Task::fetchAll(context()));
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(ModelContextTest, AnEditThatReachesNoRowIsAFailedSaveAndStaysPending)
{
    // A table made by another tool: the same columns, no types and not STRICT, an integer id.
    SqliteDatabase raw;
    ASSERT_TRUE(raw.open(store.path(), SqliteDatabase::Mode::ReadWrite));
    QStringList columns;
    {
        SqliteStatement info(raw, QStringLiteral("SELECT name FROM pragma_table_info('Task') ORDER BY cid"));
        while (info.step() == SqliteStatement::Step::Row)
            columns << info.textValue(0);
    }
    store.close();
    // The integer id 1 is not the text form in which the store keeps its ids, so the note can be
    // read but an update by its id matches no row. SQLite does not treat an update of zero rows as
    // an error, so the save has to notice that itself.
    ASSERT_TRUE(raw.exec(QStringLiteral("DROP TABLE Task; CREATE TABLE Task (%1);"
                                        "INSERT INTO Task (id, text, colorHex, recurrence, isCompleted, createdAt) "
                                        "VALUES (1, 'as stored', '#FFE169', 'none', 0, 0)")
                             .arg(columns.join(QLatin1Char(',')))));
    raw.close();
    store.reopen();
    const QList<Task *> tasks = Task::fetchAll(context());
    ASSERT_EQ(tasks.size(), 1);
    // Raised here, not lowered to 20, because this test looks at the failed state itself and not
    // at a retry.
    context().setRetryBaseMs(60000);
    tasks[0]->setText(QStringLiteral("edited"));
    QString error;
    EXPECT_FALSE(context().save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(context().hasFailedSave());
    EXPECT_TRUE(context().hasChanges());
    EXPECT_EQ(tasks[0]->text(), QStringLiteral("edited"));
}
