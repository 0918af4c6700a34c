#include "board/BoardState.h"
#include "model/Task.h"
#include "platform/Defaults.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace {

const QTimeZone berlin("Europe/Berlin");
QDateTime at(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); }

// Notes built newest first.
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
    StoreFixture store;
    ModelContext &context = store.context();
    Notes n;
    Task *a = n.add("alpha");
    Task *b = n.add("beta");
    for (auto &t : n.owned)
        context.insert(t.release());
    ASSERT_TRUE(context.save());
    BoardState state(nullptr, fixedClock(at(2026, 12, 18, 10)));
    state.setContext(&context);
    QSignalSpy list(&state, &BoardState::listChanged);
    state.setSearch(QStringLiteral("ALP"));
    EXPECT_EQ(state.activeTasks(), QList<Task *>{a});
    b->setText(QStringLiteral("alpine"));
    EXPECT_EQ(state.activeTasks(), (QList<Task *>{a, b}));
    a->setIsCompleted(true);
    EXPECT_EQ(state.activeTasks(), QList<Task *>{b});
    EXPECT_EQ(state.listing().completedTasksCount, 1);
    b->setIsBurned(true);
    b->setBurnedAt(at(2026, 12, 18, 0, 5));
    EXPECT_TRUE(state.activeTasks().isEmpty());
    EXPECT_EQ(state.listing().ashesFromLastNight, 1);
    EXPECT_GE(list.count(), 5);
    // A note removed elsewhere drops out at the next read of the store.
    context.remove(a);
    state.reloadTasks();
    EXPECT_EQ(state.burnedTasks(), QList<Task *>{b});
    EXPECT_EQ(state.taskCount(), 1);
}
