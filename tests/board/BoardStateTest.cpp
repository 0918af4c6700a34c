/*
 * Runs BoardState on a store with a fixed clock, after a first test of its view states and
 * settings. Notes are built, handed to the context and saved, and setContext() lets the state read
 * them. From then on the tests change the notes themselves and expect the lists to follow, while
 * inserts and removals are followed by reloadTasks() or come between search slices. Searches read
 * folded texts, which are prepared either by the event loop or slice by slice through
 * foldSearchSlice().
 */
#include "board/BoardState.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace {

const QTimeZone berlin("Europe/Berlin");
// All times share one zone, so a note's time and the clock agree on where a day begins.
QDateTime at(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); }

// Notes built newest first.
struct Notes {
    // Owns the notes until a test hands them to a context with release(). After that the entries
    // are null, and only pointers taken earlier, such as those in list, still lead to the notes.
    std::vector<std::unique_ptr<Task>> owned;
    QList<Task *> list;
    QDateTime created = at(2026, 12, 18, 12);

    Task *add(const QString &text)
    {
        // The first note is from 11:59 and each later one a minute older, so the order of the
        // add() calls is the order expected on the board.
        created = created.addSecs(-60);
        owned.push_back(std::make_unique<Task>(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                                               TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                               PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false,
                                               QStringList{}, 0, created));
        list.append(owned.back().get());
        return owned.back().get();
    }
};

} // namespace

TEST(BoardStateTest, ViewStatesCompareByNoteAndSettingsReadTheirDefaults)
{
    Notes n;
    Task *a = n.add("a");
    Task *b = n.add("b");
    EXPECT_EQ(AppViewState::edit(a), AppViewState::edit(a));
    EXPECT_NE(AppViewState::edit(a), AppViewState::edit(b));
    EXPECT_NE(AppViewState::list(), AppViewState::add());
    EXPECT_EQ(AppViewState(), AppViewState::list());

    Defaults defaults;
    BoardState state(&defaults);
    EXPECT_TRUE(state.dailyBurn());
    EXPECT_EQ(state.boardMoodRaw(), "obsidian");
    EXPECT_EQ(state.noteDisplayModeRaw(), "alwaysOnTop");
    defaults.setValue(QStringLiteral("dailyBurn"), QStringLiteral("yes")); // not a Boolean: the default
    EXPECT_TRUE(state.dailyBurn());
    // The spy starts after the string was written, so it counts only the change to false.
    QSignalSpy settings(&state, &BoardState::settingsChanged);
    defaults.setValue(QStringLiteral("dailyBurn"), false);
    EXPECT_FALSE(state.dailyBurn());
    EXPECT_EQ(settings.count(), 1);

    QSignalSpy views(&state, &BoardState::viewStateChanged);
    state.setViewState(AppViewState::edit(a));
    state.setViewState(AppViewState::edit(a));
    state.setViewState(AppViewState::edit(b));
    // Three calls but two signals: setting a state equal to the present one is no change.
    EXPECT_EQ(views.count(), 2);
    EXPECT_EQ(state.viewState().task(), b);
    EXPECT_EQ(BoardState::boards(), (QStringList{"All", "Focus", "Work", "Personal", "Ideas", "General"}));
}

TEST(BoardStateTest, ListsFollowNotesChangedInPlace)
{
    StoreFixture store;
    ModelContext &context = store.context();
    Notes n;
    Task *a = n.add("alpha");
    Task *b = n.add("beta");
    for (auto &t : n.owned)
        context.insert(t.release());
    ASSERT_TRUE(context.save());
    // No settings object is passed here. The clock stands at 10:00, which makes the burn at 00:05
    // below one of last night.
    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setContext(&context);
    QSignalSpy list(&state, &BoardState::listChanged);
    state.setSearch(QStringLiteral("ALP"));
    EXPECT_EQ(state.activeTasks(), QList<Task *>{a});
    // No reload follows: the edit alone has to bring the note into the result of "ALP". It comes
    // second because it is a minute older than "alpha".
    b->setText(QStringLiteral("alpine"));
    EXPECT_EQ(state.activeTasks(), (QList<Task *>{a, b}));
    a->setIsCompleted(true);
    EXPECT_EQ(state.activeTasks(), QList<Task *>{b});
    EXPECT_EQ(state.listing().completedTasksCount, 1);
    b->setIsBurned(true);
    b->setBurnedAt(at(2026, 12, 18, 0, 5));
    EXPECT_TRUE(state.activeTasks().isEmpty());
    EXPECT_EQ(state.listing().ashesFromLastNight, 1);
    // One search and four changes to notes make five. The bound is a lower one, since a change may
    // be announced more than once.
    EXPECT_GE(list.count(), 5);
    // A note removed elsewhere drops out at the next read of the store.
    context.remove(a);
    state.reloadTasks();
    EXPECT_EQ(state.burnedTasks(), QList<Task *>{b});
    // The count includes burned notes: the one left is an ash.
    EXPECT_EQ(state.taskCount(), 1);
}

TEST(BoardStateTest, SearchFindsWhatTheNotesSayAcrossEditsAndSearches)
{
    StoreFixture store;
    ModelContext &context = store.context();
    Notes n;
    // The word to find stands after 5000 other letters, so a search that reads only the start of a
    // text would miss it.
    const QString longText = QString(5000, QLatin1Char('x')) + QStringLiteral(" needle");
    Task *report = n.add("Ship the REPORT");
    n.add("Éclair au café");
    Task *water = n.add("water plants");
    Task *longNote = n.add(longText);
    for (auto &t : n.owned)
        context.insert(t.release());
    ASSERT_TRUE(context.save());
    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setContext(&context);
    state.setShowSearch(true);
    QCoreApplication::processEvents(); // the turn after the field opens folds the texts

    // Clears the search again after reading the result, so no search is active while the notes are
    // edited between the calls. Texts are cut to 20 letters to keep failures readable.
    const auto found = [&state](const QString &search) {
        state.setSearch(search);
        QStringList out;
        for (Task *t : state.activeTasks())
            out << t->text().left(20);
        state.setSearch(QString());
        return out;
    };
    const auto expectFinds = [&](const char *when, const std::vector<std::pair<QString, QStringList>> &cases) {
        for (const auto &[search, expected] : cases)
            EXPECT_EQ(found(search), expected) << when << ": " << search.toStdString();
    };
    expectFinds("folded once",
                {{"report", {"Ship the REPORT"}},
                 {"ÉCLAIR", {"Éclair au café"}},
                 {"plants", {"water plants"}},
                 {"needle", {longText.left(20)}}});

    // Edited while no search reads the texts: the next search reads the new text only.
    water->setText(QStringLiteral("water the roses"));
    expectFinds("after an edit", {{"plants", {}}, {"ROSES", {"water the roses"}}});

    // A note added after the texts were folded, and one removed.
    context.insert(new Task(QStringLiteral("new report"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                            TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                            Task::defaultBoard, false, false, QStringList{}, 0, at(2026, 12, 18, 13)));
    context.remove(report);
    state.reloadTasks();
    expectFinds("after an insert and a removal", {{"report", {"new report"}}, {"roses", {"water the roses"}}});

    // A long note edited again and again: the dead texts are dropped and the rest stay right.
    for (int i = 0; i < 4; ++i)
        longNote->setText(longText + QString::number(i));
    // After four edits the text ends in "needle3". That "needle2" finds nothing shows that the
    // earlier text is gone, not merely joined by the new one.
    expectFinds("after many edits",
                {{"needle3", {longText.left(20)}},
                 {"needle2", {}},
                 {"roses", {"water the roses"}},
                 {"CAFÉ", {"Éclair au café"}},
                 {"new", {"new report"}}});
}

TEST(BoardStateTest, AKeyTypedWhileTheTextsAreFoldedInSlicesListsWhatTheNotesSayOnceTheyAreRead)
{
    StoreFixture store;
    ModelContext &context = store.context();
    Notes n;
    // Stored in this order, so the walk passes the first ones before the changes below.
    Task *reopened = n.add("reopened MILK");
    reopened->setIsCompleted(true);
    // At 8 rows a slice, 80 fillers take about ten slices, which leaves room for changes between
    // them.
    for (int i = 0; i < 80; ++i)
        n.add(QStringLiteral("filler %1").arg(i));
    // Position 0 is the reopened note, so this is "filler 29", well beyond the first slice of 8
    // rows. The pointer is taken before release() empties the vector.
    Task *removed = n.owned[30].get();
    Task *milk = n.add("Buy milk");
    n.add("Crème brûlée");
    n.add("MILK the cow");
    Task *finished = n.add("finished milk");
    finished->setIsCompleted(true);
    n.add("milk again");
    for (auto &t : n.owned)
        context.insert(t.release());
    ASSERT_TRUE(context.save());

    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setContext(&context);
    state.setFoldSliceRows(8);
    const auto texts = [&state] {
        QStringList out;
        for (Task *t : state.activeTasks())
            out << t->text();
        return out;
    };
    // A search typed while slices are left: the list stays as it was (never a part of the
    // result) until the slices are through, then it holds the open notes whose text has
    // the search, whatever the case.
    const auto expectFound = [&](const char *when, const QString &search, bool waits) {
        // The search is cleared first so that the whole list of open notes can be read. The
        // expected result is then worked out with a plain contains(), independent of the search
        // under test.
        state.setSearch(QString());
        const QStringList all = texts();
        QStringList expected;
        for (const QString &text : all) {
            if (text.contains(search, Qt::CaseInsensitive))
                expected << text;
        }
        state.setSearch(search);
        EXPECT_EQ(state.search(), search);
        int slices = 0;
        if (waits) {
            EXPECT_EQ(texts(), all) << when << ": " << search.toStdString();
            // foldSearchSlice() returns true once nothing is left to fold, so slices counts the
            // calls that left work behind. The limit of 100 keeps a walk that never ends from
            // hanging the test.
            while (!state.foldSearchSlice() && slices < 100)
                ++slices;
        }
        EXPECT_EQ(texts(), expected) << when << ": " << search.toStdString();
        // Without this, a search that finds nothing would agree with an expectation that is empty
        // by mistake.
        EXPECT_FALSE(expected.isEmpty()) << when << ": " << search.toStdString();
        return slices;
    };

    state.setShowSearch(true);
    // False means that slices are left. The test never runs the event loop, so the walk moves on
    // only by these calls, and the changes below surely fall between two slices.
    EXPECT_FALSE(state.foldSearchSlice());
    // Between slices: a note the walk has not reached goes (the rest come one place early),
    // one is edited, one it passed while finished is open again, one is added.
    context.remove(removed);
    milk->setText(QStringLiteral("Buy OAT milk"));
    reopened->setIsCompleted(false);
    context.insert(new Task(QStringLiteral("new MILK"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                            TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                            Task::defaultBoard, false, false, QStringList{}, 0, at(2026, 12, 18, 13)));
    EXPECT_FALSE(state.foldSearchSlice());
    // A count above 0 proves that the search was typed before the last slice. It has to find the
    // new, reopened and edited notes as well, but not "finished milk", which is not open.
    EXPECT_GT(expectFound("a key before the last slice", QStringLiteral("milk"), true), 0);
    // Only the edited text holds "oat". With the folding done, the result has to stand at once,
    // without further slices.
    expectFound("once folded", QStringLiteral("oat"), false);

    // The field closed and opened again after a reload with notes enough for a walk of
    // their own, with a key on its first slice.
    state.setSearch(QString());
    state.setShowSearch(false);
    // 70 new notes at 8 rows a slice take about nine slices, so the first one can't finish the
    // walk.
    for (int i = 0; i < 70; ++i)
        context.insert(new Task(QStringLiteral("later %1").arg(i), QStringLiteral("#FFE169"), std::nullopt,
                                Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false, QStringList{}, 0,
                                at(2026, 12, 18, 14)));
    state.reloadTasks();
    state.setShowSearch(true);
    EXPECT_FALSE(state.foldSearchSlice());
    expectFound("after a reload", QStringLiteral("MILK"), true);
    // Matches "later 6" and "later 60" to "later 69", eleven notes in all.
    expectFound("after a reload", QStringLiteral("later 6"), false);
    expectFound("after a reload", QStringLiteral("CRÈME"), false);

    // Emptied while it waits, the search is not listed once the slices are through.
    state.setSearch(QString());
    for (int i = 0; i < 70; ++i)
        context.insert(new Task(QStringLiteral("last %1").arg(i), QStringLiteral("#FFE169"), std::nullopt,
                                Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false, QStringList{}, 0,
                                at(2026, 12, 18, 15)));
    state.reloadTasks();
    EXPECT_FALSE(state.foldSearchSlice());
    const QStringList all = texts();
    // The search is typed and erased before the slices are through. The full list must remain at
    // the end, not the result of the search given up.
    state.setSearch(QStringLiteral("milk"));
    state.setSearch(QString());
    // Runs the remaining slices, with the same limit of 100 against an endless walk.
    for (int i = 0; i < 100 && !state.foldSearchSlice(); ++i) {}
    EXPECT_EQ(texts(), all);
}

TEST(BoardStateTest, FinishedNotesCountUntilTakenBackFromTheStoreAndTheContext)
{
    StoreFixture store;
    Notes n;
    // Ids are kept instead of pointers, because the store is reopened below and the notes are then
    // fetched afresh.
    const QString openId = n.add("open note")->idText();
    const QString onceId = n.add("done once")->idText();
    const QString twiceId = n.add("done twice")->idText();
    n.add("done thrice")->setIsCompleted(true);
    const QString pendingId = n.add("finished unsaved")->idText();
    Task *ash = n.add("ash done");
    ash->setIsCompleted(true);
    ash->setIsBurned(true);
    ash->setBurnedAt(at(2026, 12, 18, 0, 5));
    // Positions 1 and 2 are "done once" and "done twice".
    n.owned[1]->setIsCompleted(true);
    n.owned[2]->setIsCompleted(true);
    for (auto &t : n.owned)
        store.context().insert(t.release());
    ASSERT_TRUE(store.context().save());
    // Nothing held: the board reads the finished notes from the file alone.
    store.reopen();
    // Taken after the reopening, so that the notes fetched through it belong to the store as it is
    // open now.
    ModelContext &context = store.context();
    const auto note = [&context](const QString &id) { return context.fetchByKey<Task>(id); };
    // Unsaved changes of the context count as they stand.
    note(pendingId)->setIsCompleted(true);
    // The two unsaved changes pull in opposite directions: one note is finished and another taken
    // back.
    note(twiceId)->setIsCompleted(false);
    context.releaseUnchanged();

    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setContext(&context);
    const auto texts = [&state] {
        QStringList out;
        for (Task *t : state.activeTasks())
            out << t->text();
        return out;
    };
    const auto expectListing = [&](const char *when, const QStringList &active, int completed) {
        const BoardListing l = state.listing();
        EXPECT_EQ(texts(), active) << when;
        EXPECT_EQ(l.completedTasksCount, completed) << when;
        EXPECT_EQ(state.burnedTasks().size(), 1) << when;
        EXPECT_EQ(l.ashesFromLastNight, 1) << when;
    };
    // The file holds four finished notes: once, twice, thrice and the ash. The context takes "done
    // twice" away and adds "finished unsaved", so the count is 4 again, and only the list of open
    // notes tells the two apart.
    expectListing("read", {"open note", "done twice"}, 4);

    // Taken back (an undo) while the board kept no row of it.
    QSignalSpy list(&state, &BoardState::listChanged);
    note(onceId)->setIsCompleted(false);
    EXPECT_GE(list.count(), 1);
    // Left are "done thrice", "finished unsaved" and the ash, which counts as completed although
    // it is burned.
    expectListing("taken back", {"open note", "done once", "done twice"}, 3);

    state.setShowSearch(true);
    // Gives the folding its turn in the event loop, so the search below lists its result at once.
    QCoreApplication::processEvents();
    state.setSearch(QStringLiteral("DONE"));
    // "done thrice" and "ash done" hold the word too but are finished, so they stay out.
    EXPECT_EQ(texts(), (QStringList{"done once", "done twice"}));
    state.setSearch(QString());

    // Finished while listed, then read again.
    note(openId)->setIsCompleted(true);
    // 3 + 1 = 4. The reload below must give the same count: the change is not saved yet, and it
    // may be neither lost nor counted twice.
    expectListing("finished", {"done once", "done twice"}, 4);
    state.reloadTasks();
    expectListing("reloaded", {"done once", "done twice"}, 4);
    state.setSearch(QStringLiteral("done"));
    // The reload must leave the search working, for the notes the board first read as open and for
    // the one taken back later.
    EXPECT_EQ(texts(), (QStringList{"done once", "done twice"}));
}
