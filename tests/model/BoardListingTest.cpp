/*
 * Checks which notes the board lists and counts for a filter, a repository and a moment in time.
 * Notes are put into a real store, read into rows in one of three ways, and listed from those
 * rows; the places in the result are then turned back into note texts. Each test runs once for
 * each way of reading and must give the same answer. Notes have to be added and changed before
 * read, and read has to come before list.
 */
#include "model/BoardListing.h"
#include "model/NoteRows.h"
#include "model/NoteRowsPreload.h"
#include "model/Task.h"
#include "platform/Calendar.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <vector>

namespace {

// The notes' dates and the calendar that divides them into days share this zone, so the midnight
// cases do not depend on the zone of the machine.
const QTimeZone berlin("Europe/Berlin");
Calendar calendar() { return Calendar(berlin, {Qt::Saturday, Qt::Sunday}); }
QDateTime at(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); }

// How the rows are read: from the context's unsaved notes, from the file after a reopen,
// or from the file by the launch's reader in three threads of a few rows each.
enum class Read { unsaved, stored, preloaded };

// Notes in a real store, created a minute apart, newest first; each test says how a note
// differs from an open one on "General". The lists are read back as the board reads them:
// the rows of the store, then their places turned into notes.
struct Notes {
    StoreFixture store;
    QDateTime created = at(2026, 12, 18, 12);
    NoteRows rows;

    Task *add(const QString &text)
    {
        // Stepping back before use puts the first note at 11:59, the second at 11:58 and so on, so
        // the order of the add calls is also the expected order, newest first.
        created = created.addSecs(-60);
        auto *t = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none, std::nullopt,
                           std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false,
                           false, QStringList{}, 0, created);
        store.context().insert(t);
        // The pointer is for setting up the note before read, which may reopen the store.
        return t;
    }
    void read(Read how)
    {
        // The unsaved case skips this, so its rows can only come from the notes still pending in
        // the context.
        if (how != Read::unsaved) {
            EXPECT_TRUE(store.context().save());
            store.reopen();
        }
        if (how == Read::preloaded) {
            NoteRowsPreload preload(store.container(), 3, 3);
            std::optional<NoteRows> read = preload.take(store.context());
            // A failed ASSERT leaves only this function, not the test that called it; the rows
            // would then stay empty and the later comparisons fail as well.
            ASSERT_TRUE(read.has_value());
            rows = std::move(*read);
        } else {
            EXPECT_TRUE(rows.reload(store.context()));
        }
        // Done for each way of reading, after the rows are in place and before list searches them
        // without regard to case.
        rows.foldTexts(store.context());
    }
    QStringList texts(const QList<qsizetype> &places)
    {
        QStringList out;
        // A place is an index into the rows, so it is turned into the note's key, and the note is
        // fetched by that key from the current context.
        for (qsizetype i : places)
            out << store.context().fetchByKey<Task>(rows.keyAt(i).toString())->text();
        return out;
    }
    BoardListing list(const BoardListing::Filter &filter, const QDateTime &now, const QString &gitRoot = QString())
    {
        // The time is passed in and never taken from the clock, so one set of rows can be listed
        // for different days.
        return BoardListing::of(rows, filter, gitRoot, now, calendar());
    }
};

// With the defaults nothing is narrowed down: every board, no search text and no tag.
BoardListing::Filter filter(const QString &board = NoteBoards::all, const QString &search = QString(),
                            TaskTag tag = TaskTag::none, bool showTags = false)
{
    return BoardListing::Filter{board, search, tag, showTags};
}

} // namespace

class BoardListingTest : public ::testing::TestWithParam<Read> {};

TEST_P(BoardListingTest, ActiveNotesFollowBoardSearchTagSleepAndRepository)
{
    Notes n;
    n.add("Ship the Work report")->setBoardRaw(QStringLiteral("Work"));
    // A note without a board belongs to General, as the case for that board expects.
    n.add("water plants")->setBoardRaw(std::nullopt);
    Task *focus = n.add("Focus thing");
    focus->setIsDaily3(true);
    focus->setBoardRaw(QStringLiteral("Personal"));
    n.add("absent focus flag")->setIsDaily3(std::nullopt);
    n.add("finished report")->setIsCompleted(true);
    n.add("burned report")->setIsBurned(true);
    // A repeating note is hidden until the day it is due. This one is due on the 19th and stays
    // out on the 18th; the next is due at 23:59 on the 18th and is already listed at 15:00, so the
    // day decides and not the hour.
    Task *sleeping = n.add("repeats tomorrow");
    sleeping->setRecurrence(Recurrence::daily);
    sleeping->setDueDate(at(2026, 12, 19, 9));
    Task *dueToday = n.add("repeats today");
    dueToday->setRecurrence(Recurrence::daily);
    dueToday->setDueDate(at(2026, 12, 18, 23, 59));
    n.add("red one with a space")->setTag(TaskTag::red);
    // The oldest note comes last by age, so its move to the front in the repository case can only
    // come from the matching path.
    n.add("oldest in repo")->setGitRepoPath(QStringLiteral("/src/app"));
    n.read(GetParam());

    const QDateTime now = at(2026, 12, 18, 15);
    struct Case {
        const char *name;
        BoardListing::Filter filter;
        QString gitRoot;
        QStringList expected;
    };
    // Of the ten notes, the finished, the burned and the sleeping one are left out, which leaves
    // seven.
    const QStringList allOpen{"Ship the Work report", "water plants",         "Focus thing",   "absent focus flag",
                              "repeats today",        "red one with a space", "oldest in repo"};
    const std::vector<Case> cases{
        {"all, newest first", filter(), QString(), allOpen},
        {"focus only flagged", filter(NoteBoards::focus), QString(), {"Focus thing"}},
        {"named board", filter(QStringLiteral("Work")), QString(), {"Ship the Work report"}},
        {"no board is General",
         filter(QStringLiteral("General")),
         QString(),
         {"water plants", "absent focus flag", "repeats today", "red one with a space", "oldest in repo"}},
        {"board nobody uses", filter(QStringLiteral("Ideas")), QString(), {}},
        {"search ignores case", filter(NoteBoards::all, QStringLiteral("REPORT")), QString(), {"Ship the Work report"}},
        {"search within board", filter(QStringLiteral("Personal"), QStringLiteral("report")), QString(), {}},
        {"search untrimmed space", filter(NoteBoards::all, QStringLiteral(" ")), QString(), allOpen},
        {"tag filter on", filter(NoteBoards::all, QString(), TaskTag::red, true), QString(), {"red one with a space"}},
        {"tag filter off keeps all", filter(NoteBoards::all, QString(), TaskTag::red, false), QString(), allOpen},
        {"repository first",
         filter(),
         QStringLiteral("/src/app"),
         {"oldest in repo", "Ship the Work report", "water plants", "Focus thing", "absent focus flag", "repeats today",
          "red one with a space"}},
        {"other repository keeps order", filter(), QStringLiteral("/elsewhere"), allOpen},
    };
    // One set of rows serves each case; only the filter and the repository path change.
    for (const Case &c : cases)
        EXPECT_EQ(n.texts(n.list(c.filter, now, c.gitRoot).active), c.expected) << c.name;

    // After midnight the repeating note wakes.
    EXPECT_TRUE(n.texts(n.list(filter(), at(2026, 12, 19, 0, 1)).active).contains("repeats tomorrow"));
}

TEST_P(BoardListingTest, CountersIgnoreBoardAndSearch)
{
    Notes n;
    Task *workDone = n.add("done on work");
    workDone->setBoardRaw(QStringLiteral("Work"));
    workDone->setIsCompleted(true);
    n.add("undated work")->setBoardRaw(QStringLiteral("Work"));
    n.add("created a minute ago");
    n.add("dated")->setDueDate(at(2026, 12, 20, 9));
    n.add("repeating")->setRecurrence(Recurrence::weekly);
    Task *burnedToday = n.add("burned today");
    burnedToday->setIsBurned(true);
    // Exactly midnight already belongs to the 18th, while 23:59 on the 17th, one minute earlier,
    // belongs to the day before. The two notes pin down that border.
    burnedToday->setBurnedAt(at(2026, 12, 18, 0, 0));
    Task *burnedBefore = n.add("burned yesterday");
    burnedBefore->setIsBurned(true);
    burnedBefore->setBurnedAt(at(2026, 12, 17, 23, 59));
    n.add("burned without date")->setIsBurned(true);
    n.read(GetParam());

    // The second filter matches no note at all, yet the counters and the burned list must come out
    // the same.
    for (const BoardListing::Filter &f : {filter(), filter(QStringLiteral("Personal"), QStringLiteral("zzz"))}) {
        const BoardListing l = n.list(f, at(2026, 12, 18, 10));
        EXPECT_EQ(l.completedTasksCount, 1);
        // These are "undated work" and "created a minute ago". The done and burned notes do not
        // count, nor do the one with a due date and the one that repeats.
        EXPECT_EQ(l.burnableTonight, 2);
        EXPECT_EQ(n.texts(l.burned), (QStringList{"burned today", "burned yesterday", "burned without date"}));
        // Only the note burned on the current day counts; the one without a burn date is listed as
        // burned but adds nothing here.
        EXPECT_EQ(l.ashesFromLastNight, 1);
    }
    EXPECT_TRUE(
        n.list(filter(QStringLiteral("Personal"), QStringLiteral("zzz")), at(2026, 12, 18, 10)).active.isEmpty());
    // A day later the note burned on the 18th is no longer from the last night, so the count falls
    // to zero.
    EXPECT_EQ(n.list(filter(), at(2026, 12, 19, 10)).ashesFromLastNight, 0);
}

INSTANTIATE_TEST_SUITE_P(UnsavedStoredAndPreloaded, BoardListingTest,
                         ::testing::Values(Read::unsaved, Read::stored, Read::preloaded), [](const auto &info) {
                             // GoogleTest appends this text to the test name, so it may hold only
                             // letters, digits and underscores and must differ for each value.
                             return info.param == Read::unsaved ? "unsaved"
                                 : info.param == Read::stored   ? "stored"
                                                                : "preloaded";
                         });
