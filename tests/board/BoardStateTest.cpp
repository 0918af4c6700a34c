#include "board/BoardState.h"
#include "model/Task.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace {

const QTimeZone berlin("Europe/Berlin");
Calendar calendar() { return Calendar(berlin, {Qt::Saturday, Qt::Sunday}); }
QDateTime at(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); }

// Notes built newest first; each test says how it differs from an open note on "General".
struct Notes {
    std::vector<std::unique_ptr<Task>> owned;
    QList<Task *> list;
    QDateTime created = at(2026, 12, 18, 12);

    Task *add(const QString &text)
    {
        created = created.addSecs(-60);
        owned.push_back(std::make_unique<Task>(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                                               TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                               PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false,
                                               QStringList{}, 0, created));
        list.append(owned.back().get());
        return owned.back().get();
    }
};

BoardState::Filter filter(const QString &board = QStringLiteral("All"), const QString &search = QString(),
                          TaskTag tag = TaskTag::none, bool showTags = false)
{
    return BoardState::Filter{board, search, tag, showTags};
}

QStringList texts(const QList<Task *> &tasks)
{
    QStringList out;
    for (Task *t : tasks)
        out << t->text();
    return out;
}

} // namespace

TEST(BoardStateTest, ActiveTasksFollowBoardSearchTagSleepAndRepository)
{
    Notes n;
    Task *work = n.add("Ship the Work report");
    work->setBoardRaw(QStringLiteral("Work"));
    Task *noBoard = n.add("water plants");
    noBoard->setBoardRaw(std::nullopt);
    Task *focus = n.add("Focus thing");
    focus->setIsDaily3(true);
    focus->setBoardRaw(QStringLiteral("Personal"));
    Task *focusAbsent = n.add("absent focus flag");
    focusAbsent->setIsDaily3(std::nullopt);
    Task *done = n.add("finished report");
    done->setIsCompleted(true);
    Task *burned = n.add("burned report");
    burned->setIsBurned(true);
    Task *sleeping = n.add("repeats tomorrow");
    sleeping->setRecurrence(Recurrence::daily);
    sleeping->setDueDate(at(2026, 12, 19, 9));
    Task *dueToday = n.add("repeats today");
    dueToday->setRecurrence(Recurrence::daily);
    dueToday->setDueDate(at(2026, 12, 18, 23, 59));
    Task *red = n.add("red one with a space");
    red->setTag(TaskTag::red);
    Task *repo = n.add("oldest in repo");
    repo->setGitRepoPath(QStringLiteral("/src/app"));

    const QDateTime now = at(2026, 12, 18, 15);
    struct Case {
        const char *name;
        BoardState::Filter filter;
        QString gitRoot;
        QStringList expected;
    };
    const QStringList allOpen{"Ship the Work report", "water plants",         "Focus thing",   "absent focus flag",
                              "repeats today",        "red one with a space", "oldest in repo"};
    const std::vector<Case> cases{
        {"all, newest first", filter(), QString(), allOpen},
        {"focus only flagged", filter(QStringLiteral("Focus")), QString(), {"Focus thing"}},
        {"named board", filter(QStringLiteral("Work")), QString(), {"Ship the Work report"}},
        {"no board is General",
         filter(QStringLiteral("General")),
         QString(),
         {"water plants", "absent focus flag", "repeats today", "red one with a space", "oldest in repo"}},
        {"board nobody uses", filter(QStringLiteral("Ideas")), QString(), {}},
        {"search ignores case",
         filter(QStringLiteral("All"), QStringLiteral("REPORT")),
         QString(),
         {"Ship the Work report"}},
        {"search within board", filter(QStringLiteral("Personal"), QStringLiteral("report")), QString(), {}},
        {"search untrimmed space",
         filter(QStringLiteral("All"), QStringLiteral(" ")),
         QString(),
         {"Ship the Work report", "water plants", "Focus thing", "absent focus flag", "repeats today",
          "red one with a space", "oldest in repo"}},
        {"tag filter on",
         filter(QStringLiteral("All"), QString(), TaskTag::red, true),
         QString(),
         {"red one with a space"}},
        {"tag filter off keeps all", filter(QStringLiteral("All"), QString(), TaskTag::red, false), QString(), allOpen},
        {"repository first",
         filter(),
         QStringLiteral("/src/app"),
         {"oldest in repo", "Ship the Work report", "water plants", "Focus thing", "absent focus flag", "repeats today",
          "red one with a space"}},
        {"other repository keeps order", filter(), QStringLiteral("/elsewhere"), allOpen},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts(BoardState::activeTasks(n.list, c.filter, c.gitRoot, now, calendar())), c.expected) << c.name;

    // After midnight the repeating note wakes.
    EXPECT_TRUE(texts(BoardState::activeTasks(n.list, filter(), QString(), at(2026, 12, 19, 0, 1), calendar()))
                    .contains("repeats tomorrow"));
}

TEST(BoardStateTest, CountersIgnoreBoardAndSearch)
{
    Notes n;
    Task *workDone = n.add("done on work");
    workDone->setBoardRaw(QStringLiteral("Work"));
    workDone->setIsCompleted(true);
    Task *undated = n.add("undated work");
    undated->setBoardRaw(QStringLiteral("Work"));
    n.add("created a minute ago");
    Task *dated = n.add("dated");
    dated->setDueDate(at(2026, 12, 20, 9));
    Task *repeating = n.add("repeating");
    repeating->setRecurrence(Recurrence::weekly);
    Task *burnedToday = n.add("burned today");
    burnedToday->setIsBurned(true);
    burnedToday->setBurnedAt(at(2026, 12, 18, 0, 0));
    Task *burnedBefore = n.add("burned yesterday");
    burnedBefore->setIsBurned(true);
    burnedBefore->setBurnedAt(at(2026, 12, 17, 23, 59));
    Task *burnedUndated = n.add("burned without date");
    burnedUndated->setIsBurned(true);

    EXPECT_EQ(BoardState::completedTasksCount(n.list), 1);
    EXPECT_EQ(BoardState::burnableTonight(n.list), 2);
    const QList<Task *> burned = BoardState::burnedTasks(n.list);
    EXPECT_EQ(texts(burned), (QStringList{"burned today", "burned yesterday", "burned without date"}));
    EXPECT_EQ(BoardState::ashesFromLastNight(burned, at(2026, 12, 18, 10), calendar()), 1);
    EXPECT_EQ(BoardState::ashesFromLastNight(burned, at(2026, 12, 19, 10), calendar()), 0);

    // Through the state: a search and another board change only activeTasks.
    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setTasks(n.list);
    state.setSelectedBoard(QStringLiteral("Personal"));
    state.setSearch(QStringLiteral("zzz"));
    EXPECT_TRUE(state.activeTasks().isEmpty());
    EXPECT_EQ(state.completedTasksCount(), 1);
    EXPECT_EQ(state.burnableTonight(), 2);
    EXPECT_EQ(state.burnedTasks().size(), 3);
}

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
    QSignalSpy settings(&state, &BoardState::settingsChanged);
    defaults.setValue(QStringLiteral("dailyBurn"), false);
    EXPECT_FALSE(state.dailyBurn());
    EXPECT_EQ(settings.count(), 1);

    QSignalSpy views(&state, &BoardState::viewStateChanged);
    state.setViewState(AppViewState::edit(a));
    state.setViewState(AppViewState::edit(a));
    state.setViewState(AppViewState::edit(b));
    EXPECT_EQ(views.count(), 2);
    EXPECT_EQ(state.viewState().task(), b);
    EXPECT_EQ(BoardState::boards(), (QStringList{"All", "Focus", "Work", "Personal", "Ideas", "General"}));
}

TEST(BoardStateTest, ListsFollowNotesChangedInPlace)
{
    Notes n;
    Task *a = n.add("alpha");
    Task *b = n.add("beta");
    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setTasks(n.list);
    QSignalSpy list(&state, &BoardState::listChanged);
    state.setSearch(QStringLiteral("ALP"));
    EXPECT_EQ(state.activeTasks(), QList<Task *>{a});
    b->setText(QStringLiteral("alpine"));
    EXPECT_EQ(state.activeTasks(), (QList<Task *>{a, b}));
    a->setIsCompleted(true);
    EXPECT_EQ(state.activeTasks(), QList<Task *>{b});
    EXPECT_EQ(state.completedTasksCount(), 1);
    b->setIsBurned(true);
    b->setBurnedAt(at(2026, 12, 18, 0, 5));
    EXPECT_TRUE(state.activeTasks().isEmpty());
    EXPECT_EQ(state.ashesFromLastNight(), 1);
    EXPECT_GE(list.count(), 5);
    // A note destroyed elsewhere simply drops out.
    n.owned.erase(n.owned.begin());
    EXPECT_EQ(state.tasks(), QList<Task *>{b});
}
