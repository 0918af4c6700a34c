/*
 * Checks the launch delegate in two ways: its static rules with plain values, and whole launches
 * against a store in a temporary folder. The launch tests redirect the data folders first, install
 * their own defaults as the standard ones, and let the delegate go before those defaults are
 * withdrawn. A launch returns with its later steps pending; they finish in idle turns of the event
 * loop or as soon as the panel is asked for, and several checks depend on which of the two
 * happens.
 */
#include "app/AppDelegate.h"

#include "app/DesktopNoteRegistry.h"
#include "app/FloatingPanel.h"
#include "app/HotkeyManager.h"
#include "board/ContentView.h"
#include "desktop/TornNotePanel.h"

#include "model/Task.h"
#include "platform/Defaults.h"
#include "platform/HotKey.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {
// ctest runs with TZ=Europe/Berlin; times are given in that zone.
QDateTime berlin(int y, int m, int d, int h, int min)
{
    // The zone is named in the value itself, so the instant is the same whatever zone the process
    // runs in; the calendar day taken from it still depends on the local zone.
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin"));
}
} // namespace

TEST(AppDelegateTest, PlanNudgeDayIsTheLocalCalendarDay)
{
    // 00:30 in Berlin is still the previous day in UTC: the stamp follows the local day.
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 12, 18, 0, 30)), "2026-12-18");
    // One minute before local midnight still belongs to the 17th; together with the line above
    // this pins the change of day to midnight in Berlin.
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 12, 17, 23, 59)), "2026-12-17");
    // The same instant handed over as 08:00 UTC. The day is the 5th in both zones, so this shows
    // that a UTC value is accepted and that month and day are padded to two digits.
    EXPECT_EQ(AppDelegate::planNudgeDay(berlin(2026, 3, 5, 9, 0).toUTC()), "2026-03-05");
}

TEST(AppDelegateTest, PlanNudgeRuleTestsInOrder)
{
    // 07:00 passes the hour test, so a row that uses it and is not due fails for the one other
    // value it changes.
    const QDateTime morning = berlin(2026, 12, 18, 7, 0);
    // An invalid QVariant stands for a key that was never stored. For the nudge setting that means
    // on; for the last day it means no nudge so far.
    const QVariant absent;
    const struct {
        const char *name;
        QVariant planNudge;
        bool hasSeenWelcome;
        QDateTime now;
        bool boardVisible;
        QVariant lastDay;
        bool due;
    } cases[] = {
        {"all tests pass", absent, true, morning, false, absent, true},
        {"stored true", true, true, morning, false, absent, true},
        {"stored false turns it off", false, true, morning, false, absent, false},
        {"a non-Boolean stays on", QStringLiteral("no"), true, morning, false, absent, true},
        {"welcome not seen", absent, false, morning, false, absent, false},
        {"04:59 is too early", absent, true, berlin(2026, 12, 18, 4, 59), false, absent, false},
        {"05:00 is fine", absent, true, berlin(2026, 12, 18, 5, 0), false, absent, true},
        {"board visible", absent, true, morning, true, absent, false},
        {"already today", absent, true, morning, false, QStringLiteral("2026-12-18"), false},
        {"yesterday's stamp", absent, true, morning, false, QStringLiteral("2026-12-17"), true},
        // Evening west of midnight UTC would be a new UTC day; the local day is what counts.
        {"late evening same local day", absent, true, berlin(2026, 12, 18, 23, 30), false, QStringLiteral("2026-12-18"),
         false},
        {"after local midnight", absent, true, berlin(2026, 12, 19, 6, 0), false, QStringLiteral("2026-12-18"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The last two rows show the stamp at work: at 23:30 on the 18th a stamp of the 18th still
        // blocks the nudge, while at 06:00 on the 19th the same stamp no longer does.
        EXPECT_EQ(AppDelegate::planNudgeDue(c.planNudge, c.hasSeenWelcome, c.now, c.boardVisible, c.lastDay), c.due);
    }
}

TEST(AppDelegateTest, ReopenDropsTheBoardOnlyWhenOneExistsAndNothingIsVisible)
{
    // All four combinations: only an existing board with nothing visible is presented. A visible
    // window wins over an existing board, and without a board there is nothing to present.
    EXPECT_TRUE(AppDelegate::reopenPresentsBoard(true, false));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(true, true));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(false, false));
    EXPECT_FALSE(AppDelegate::reopenPresentsBoard(false, true));
}

TEST(AppDelegateTest, ReopenIsAlwaysAnsweredAsHandled)
{
    AppDelegate delegate; // no launch: no board window
    // The result says that the request was dealt with, not that a board appeared: it is true here
    // although there is no board to show.
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
}

TEST(AppDelegateTest, RestickSelectsOpenTornOffNotesThatAreNotSleeping)
{
    // The repeating rows are judged against this moment, 10:00 on the 18th.
    const QDateTime now = berlin(2026, 12, 18, 10, 0);
    // Makes a note that qualifies: torn off, open, unburned and not repeating. Each case then
    // changes what it is about, so a false result comes from that change alone.
    auto note = [&](auto &&configure) {
        auto task = std::make_unique<Task>(QStringLiteral("n"), QStringLiteral("#FFE169"), std::nullopt,
                                           Recurrence::none, TaskTag::none, std::nullopt, std::nullopt, std::nullopt,
                                           PaperTheme::plain, TaskStamp::none, Task::defaultBoard, false, false,
                                           QStringList(), 0, berlin(2026, 12, 17, 9, 0));
        task->setIsTornOff(true);
        // Runs after the mark is set, so that a case can take the mark away again.
        configure(*task);
        return task;
    };
    const struct {
        const char *name;
        std::function<void(Task &)> configure;
        bool restick;
    } cases[] = {
        {"torn off and open", [](Task &) {}, true},
        {"not torn off", [](Task &t) { t.setIsTornOff(false); }, false},
        {"torn-off mark absent", [](Task &t) { t.setIsTornOff(std::nullopt); }, false},
        {"finished", [](Task &t) { t.setIsCompleted(true); }, false},
        {"burned", [](Task &t) { t.setIsBurned(true); }, false},
        {"burned mark false", [](Task &t) { t.setIsBurned(false); }, true},
        {"repeating, due tomorrow",
         [&](Task &t) {
             // A repeating note whose due day is still ahead is asleep and stays off the desktop.
             // The last row has a later due date without a repeat and is still put back, so the
             // due date alone does not make a note sleep.
             t.setRecurrence(Recurrence::daily);
             t.setDueDate(berlin(2026, 12, 19, 9, 0));
         },
         false},
        {"repeating, due today",
         [&](Task &t) {
             // 23:00 is thirteen hours after `now` but on the same day, and the note counts as
             // awake: the day decides, not the time.
             t.setRecurrence(Recurrence::daily);
             t.setDueDate(berlin(2026, 12, 18, 23, 0));
         },
         true},
        {"not repeating, due next week", [&](Task &t) { t.setDueDate(berlin(2026, 12, 25, 9, 0)); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto task = note(c.configure);
        EXPECT_EQ(AppDelegate::shouldRestick(*task, now), c.restick);
    }
}

namespace {
// Points the data and config folders at a temporary one for the launch tests.
class LaunchFolders {
public:
    // The old values are read before either variable is overwritten, so the destructor can put
    // them back for the tests that follow. An instance has to exist before the delegate does, or
    // the launch would look in the real folders.
    LaunchFolders()
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_saved.append({name, qgetenv(name)});
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
    }
    // The body runs before the members are destroyed, so the variables no longer point at the
    // temporary folder when it is removed.
    ~LaunchFolders()
    {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }
    // Has to name the same file that the launch works out from XDG_DATA_HOME; the test of the
    // refused store compares the two.
    QString storePath() const { return m_dir.path() + "/data/app.vastrelkin.Vastrelkin/Vastrelkin.store"; }

private:
    QTemporaryDir m_dir;
    QList<std::pair<const char *, QByteArray>> m_saved;
};
} // namespace

TEST(AppDelegateTest, AStoreThatCannotBeOpenedEndsTheLaunchAndIsLeftAlone)
{
    LaunchFolders folders;
    // QFile does not create missing folders, so the one for the store is made first.
    QDir().mkpath(QFileInfo(folders.storePath()).path());
    QFile file(folders.storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 17 bytes repeated 100 times make 1700 bytes that are no store. They are compared in full at
    // the end, so a launch that replaced, repaired or extended the file would be noticed.
    const QByteArray garbage = QByteArray("not a note store\n").repeated(100);
    file.write(garbage);
    file.close();

    Defaults defaults; // in memory
    // The standard defaults point at a local object here, so they are reset before it goes out of
    // scope. The inner block ends the delegate's life before that.
    Defaults::setStandard(&defaults);
    {
        AppDelegate delegate;
        EXPECT_FALSE(delegate.applicationDidFinishLaunching());
        // The delegate is the shared one even after a refused launch, and stops being so when it
        // is destroyed, as the check after the block shows.
        EXPECT_EQ(AppDelegate::shared(), &delegate);
        EXPECT_FALSE(delegate.storeError().isEmpty());
        EXPECT_EQ(delegate.storePath(), folders.storePath());
        // None of the objects that follow the store in the launch was made, so each accessor has
        // to answer null instead of building something on demand.
        EXPECT_EQ(delegate.container(), nullptr);
        EXPECT_EQ(delegate.panel(), nullptr);
        EXPECT_EQ(delegate.statusBar(), nullptr);
        EXPECT_EQ(delegate.hotkey(), nullptr);
        EXPECT_TRUE(delegate.applicationShouldHandleReopen(false)); // nothing to drop
        // Terminating has to work with no container, panel or hot key to shut down.
        delegate.applicationWillTerminate();
        // The defaults steps ran before the store.
        EXPECT_EQ(defaults.value("noteDisplayMode").toString(), "alwaysOnTop");
        // The mark that the one-time defaults were applied is set even though the launch then
        // fails, so a later launch would not apply them again.
        EXPECT_EQ(defaults.boolValue("v1SellableDefaultsApplied"), true);
        EXPECT_EQ(defaults.boolValue("clipboardCaptureEnabled"), false);
    }
    EXPECT_EQ(AppDelegate::shared(), nullptr);
    Defaults::setStandard(nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(AppDelegateTest, OnceOnlyDefaultsKeepALaterChoice)
{
    LaunchFolders folders;
    QDir().mkpath(QFileInfo(folders.storePath()).path());
    Defaults defaults;
    // With the mark already set, the launch must leave the display mode alone. Starting from empty
    // defaults, the test above sees the same key become "alwaysOnTop".
    defaults.setValue("v1SellableDefaultsApplied", true);
    defaults.setValue("noteDisplayMode", "desktop");
    Defaults::setStandard(&defaults);
    {
        // Refuse the store so the launch stops right after the defaults.
        QFile f(folders.storePath());
        f.open(QIODevice::WriteOnly);
        f.write("junk junk junk junk junk junk junk junk junk junk junk junk junk junk");
        f.close();
        AppDelegate delegate;
        EXPECT_FALSE(delegate.applicationDidFinishLaunching());
    }
    Defaults::setStandard(nullptr);
    // `defaults` outlives the delegate, so this reads what the launch left behind.
    EXPECT_EQ(defaults.value("noteDisplayMode").toString(), "desktop");
}

TEST(AppDelegateTest, LaunchBurnsRebuildsAndReopensTornNotesThenTerminates)
{
    LaunchFolders folders;
    const QDateTime now = berlin(2026, 12, 18, 10, 0);
    // Only the ids leave the block: the container that wrote the notes is gone before the launch
    // opens the same file.
    QString staleId, tornId, sleepingId;
    {
        // A store as an earlier run left it.
        QDir().mkpath(QFileInfo(folders.storePath()).path());
        auto container = ModelContainer::open(folders.storePath(), Task::storeSchemas());
        ASSERT_NE(container, nullptr);
        ModelContext &context = container->mainContext();
        auto make = [&](const QString &text, const QDateTime &created) {
            auto *task = new Task(text, QStringLiteral("#FFE169"), std::nullopt, Recurrence::none, TaskTag::none,
                                  std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                                  Task::defaultBoard, false, false, QStringList(), 0, created);
            task->setIsTornOff(true);
            context.insert(task);
            return task;
        };
        // Made at 09:00 the day before, 25 hours before `now`, and with no due date: this is the
        // note the launch is expected to burn.
        staleId = make("stale", berlin(2026, 12, 17, 9, 0))->idText();
        Task *torn = make("torn", now.addSecs(-3600));
        // Due on the 20th but not repeating, so it is awake and comes back on the desktop.
        torn->setDueDate(berlin(2026, 12, 20, 12, 0));
        tornId = torn->idText();
        Task *sleeping = make("sleeping", now.addSecs(-3600));
        // Repeats daily and is next due tomorrow: torn off and unburned, yet asleep, so it must
        // get no window.
        sleeping->setRecurrence(Recurrence::daily);
        sleeping->setDueDate(berlin(2026, 12, 19, 9, 0));
        sleepingId = sleeping->idText();
        ASSERT_TRUE(context.save());
    }

    Defaults defaults;
    defaults.setValue("hasSeenWelcome", true);
    Defaults::setStandard(&defaults);
    {
        // The fixed clock keeps the burn and the sleeping rule at 10:00 on the 18th, whatever day
        // the test runs.
        AppDelegate delegate(fixedClock(now));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching()) << delegate.storeError().toStdString();
        ASSERT_NE(delegate.container(), nullptr);
        // Asking for the panel also completes a pending launch, so the board and the desktop notes
        // checked below are in place from here on.
        ASSERT_NE(delegate.panel(), nullptr);
        EXPECT_NE(delegate.scheduler(), nullptr);
        EXPECT_NE(delegate.statusBar(), nullptr);
        EXPECT_FALSE(delegate.panel()->isVisible());

        // The board's rows, read from the launch on beside the burn, have the burn in them.
        auto *board = qobject_cast<ContentView *>(delegate.panel()->content());
        ASSERT_NE(board, nullptr);
        QStringList active, burned;
        for (const Task *task : board->state().activeTasks())
            active << task->text();
        for (const Task *task : board->state().burnedTasks())
            burned << task->text();
        // "sleeping" appears in neither list: it is not burned, but it is not active before its
        // day either.
        EXPECT_EQ(active, (QStringList{"torn"}));
        EXPECT_EQ(burned, (QStringList{"stale"}));

        // Only the open, unburned, awake torn-off note came back on the desktop.
        const auto &torn = delegate.noteWindows()->tornPanels();
        ASSERT_EQ(torn.size(), 1);
        EXPECT_TRUE(torn.contains(tornId));

        // A desktop note on screen is no window a re-open counts: the board still drops.
        ASSERT_TRUE(torn.value(tornId) && torn.value(tornId)->isVisible());
        EXPECT_FALSE(delegate.ownWindowShowing());
        // Nothing of the application's own counts as showing, so the request drops the board, and
        // from then on the board itself counts.
        EXPECT_TRUE(delegate.applicationShouldHandleReopen(delegate.ownWindowShowing()));
        EXPECT_TRUE(delegate.panel()->isVisible());
        EXPECT_TRUE(delegate.ownWindowShowing());
        delegate.panel()->hide();
        // Told that a window is visible, the delegate leaves the hidden board hidden.
        delegate.applicationShouldHandleReopen(true);
        EXPECT_FALSE(delegate.panel()->isVisible());

        delegate.applicationWillTerminate();
        delegate.applicationWillTerminate(); // a second request changes nothing
    }
    Defaults::setStandard(nullptr);

    // Opened afresh from the file, so the checks see what was written and not what the launch held
    // in memory.
    auto container = ModelContainer::open(folders.storePath(), Task::storeSchemas());
    ASSERT_NE(container, nullptr);
    Task *stale = Task::fetch(container->mainContext(), QUuid(staleId));
    ASSERT_NE(stale, nullptr);
    EXPECT_EQ(stale->isBurned(), true); // the burn at launch, before any board existed
    // Burning also took the note off the desktop: it was stored as torn off.
    EXPECT_EQ(stale->isTornOff(), false);
    // The sleeping note got no window but keeps its mark, without which it could not be put back
    // once its day comes.
    EXPECT_EQ(Task::fetch(container->mainContext(), QUuid(sleepingId))->isTornOff(), true);
}

TEST(AppDelegateTest, TornNotesComeBackWithoutAnObjectMadeForEveryNote)
{
    LaunchFolders folders;
    const QDateTime now = berlin(2026, 12, 18, 10, 0);
    // The loop makes 302 notes: 0 to 299 lie on the board, 300 is torn off and finished, 301 is
    // torn off and open. The launch may then hold fewer than 300 / 2 = 150 objects, which one
    // object per stored note would exceed.
    constexpr int lying = 300;
    QString tornId;
    {
        QDir().mkpath(QFileInfo(folders.storePath()).path());
        auto container = ModelContainer::open(folders.storePath(), Task::storeSchemas());
        ASSERT_NE(container, nullptr);
        ModelContext &context = container->mainContext();
        // Many notes on the board, one finished torn-off note, and one open torn-off note.
        for (int i = 0; i <= lying + 1; ++i) {
            // Note i is made 60 + i seconds before `now`. The oldest, note 301, dates from
            // 09:53:59 on the same day, so no note here is left from an earlier day.
            auto *task =
                new Task(QStringLiteral("note %1").arg(i), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none,
                         TaskTag::none, std::nullopt, std::nullopt, std::nullopt, PaperTheme::plain, TaskStamp::none,
                         Task::defaultBoard, false, false, QStringList(), 0, now.addSecs(-60 - i));
            if (i >= lying)
                task->setIsTornOff(true);
            if (i == lying) {
                task->setIsCompleted(true);
                // 30 seconds ago, later than the note's own creation 360 seconds ago.
                task->setCompletedAt(now.addSecs(-30));
            }
            if (i == lying + 1)
                tornId = task->idText();
            context.insert(task);
        }
        ASSERT_TRUE(context.save());
    }

    Defaults defaults;
    defaults.setValue("hasSeenWelcome", true);
    Defaults::setStandard(&defaults);
    {
        AppDelegate delegate(fixedClock(now));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        ASSERT_NE(delegate.noteWindows(), nullptr);
        const auto &torn = delegate.noteWindows()->tornPanels();
        // Only note 301 gets a window; the finished one is torn off too but stays away.
        ASSERT_EQ(torn.size(), 1);
        EXPECT_TRUE(torn.contains(tornId));
        // The board holds the notes of its cards, the desktop its own: not the whole store.
        EXPECT_LT(delegate.container()->mainContext().objectCount(), lying / 2);
        delegate.applicationWillTerminate();
    }
    Defaults::setStandard(nullptr);
}

TEST(AppDelegateTest, TheBoardAndTheRestOfTheLaunchFollowTheTrayIconInIdleTurns)
{
    LaunchFolders folders;
    QDir().mkpath(QFileInfo(folders.storePath()).path());
    Defaults defaults;
    defaults.setValue("hasSeenWelcome", true);
    Defaults::setStandard(&defaults);
    // Both passes share the folders and the defaults, so the second launch opens the store the
    // first one left. Each pass has its own delegate, destroyed before the next is made.
    for (const bool askEarly : {false, true}) {
        SCOPED_TRACE(askEarly ? "the board asked for at once" : "left to the idle turns");
        AppDelegate delegate(fixedClock(berlin(2026, 12, 18, 10, 0)));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        // The status item, hot key and burn exist when the launch returns; the board not yet.
        EXPECT_NE(delegate.statusBar(), nullptr);
        EXPECT_NE(delegate.hotkey(), nullptr);
        EXPECT_NE(delegate.scheduler(), nullptr);
        EXPECT_TRUE(delegate.isLaunchPending());
        if (askEarly) {
            // A click or the hot key before the idle turns: the launch finishes first.
            ASSERT_NE(delegate.panel(), nullptr);
            // No event was processed in between: the call to panel() itself ran the remaining
            // steps.
            EXPECT_FALSE(delegate.isLaunchPending());
        } else {
            // Bounded to 100 turns, so a launch that never finishes fails the check below instead
            // of hanging the test.
            for (int turn = 0; turn < 100 && delegate.isLaunchPending(); ++turn)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            EXPECT_FALSE(delegate.isLaunchPending());
            EXPECT_NE(delegate.panel(), nullptr);
        }
        EXPECT_NE(delegate.noteWindows(), nullptr);
        delegate.applicationWillTerminate();
    }
    Defaults::setStandard(nullptr);
}

TEST(AppDelegateTest, TheHotKeyDuringTheLaunchShowsTheBoardWithoutWaitingForTheOtherSteps)
{
    LaunchFolders folders;
    QDir().mkpath(QFileInfo(folders.storePath()).path());
    Defaults defaults;
    defaults.setValue("hasSeenWelcome", true);
    Defaults::setStandard(&defaults);
    {
        AppDelegate delegate(fixedClock(berlin(2026, 12, 18, 10, 0)));
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        ASSERT_TRUE(delegate.isLaunchPending());
        // Emits the key's signal directly, so no real key press is needed. The checks that follow
        // run before the event loop gets a turn.
        emit delegate.hotkey()->hotKey()->activated();
        // The board is up; the editor context, reminders and desktop notes are still to come.
        const QWidgetList shown = QApplication::topLevelWidgets();
        // Looks for the board among the top-level widgets because panel() would finish the launch,
        // and the check that it is still pending would then fail.
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](QWidget *w) { return qobject_cast<FloatingPanel *>(w) && w->isVisible(); }));
        EXPECT_TRUE(delegate.isLaunchPending());
        for (int turn = 0; turn < 100 && delegate.isLaunchPending(); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_FALSE(delegate.isLaunchPending());
        ASSERT_NE(delegate.panel(), nullptr);
        // The steps that ran in the idle turns must not hide the board the user has already called
        // up.
        EXPECT_TRUE(delegate.panel()->isVisible());
        delegate.applicationWillTerminate();
    }
    Defaults::setStandard(nullptr);
}
