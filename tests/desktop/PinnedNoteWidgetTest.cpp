#include "desktop/DraggableHostingView.h"
#include "desktop/HoverBridge.h"
#include "desktop/TornNotePanel.h"
#include "model/AppNoteOffset.h"
#include "model/Events.h"
#include "model/Task.h"
#include "platform/AppId.h"
#include "platform/Defaults.h"
#include "platform/ScreenCoordinates.h"
#include "support/DesktopNoteEngines.h"
#include "support/FakeAccessibility.h"
#include "support/FakeTimers.h"
#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString editorId = QStringLiteral("org.example.Editor");
const RunningApplication editor{editorId, 4242, QStringLiteral("Editor")};
const RunningApplication other{QStringLiteral("org.example.Other"), 5151, QStringLiteral("Other")};
const RunningApplication ours{AppId::id(), 1, QStringLiteral("Vastrelkin")};

// A note pinned to the editor, its window driven by a fake desktop and fake time. The
// editor's window is polled (no Accessibility trust) so the test moves it in the window list.
class PinnedNoteTest : public ::testing::Test {
protected:
    void SetUp() override { accessibility.trusted = false; }

    std::unique_ptr<TornNotePanel> pinnedPanel(const std::optional<QString> &repo = std::nullopt)
    {
        auto *task = new Task(QStringLiteral("Pinned"), QStringLiteral("#FFE169"), std::nullopt, Recurrence::none);
        task->setIsTornOff(true);
        task->setPinnedBundleID(editorId);
        if (repo)
            task->setGitRepoPath(*repo);
        store.context().insert(task);
        store.context().save();
        DesktopNoteServices s = engines.services();
        s.reduceMotion = [] { return true; };
        s.workspace = &workspace;
        s.windows.accessibility = &accessibility;
        s.windows.windowList = &list;
        s.windows.timers = &timers;
        auto panel = std::make_unique<TornNotePanel>(
            task, &store.container(), [] {}, s);
        panel->move(50, 50);
        panel->show();
        return panel;
    }
    // The editor's window in Qt coordinates.
    void editorWindowAt(QRect qtFrame)
    {
        ListedWindow w;
        w.window = 77;
        w.pid = editor.pid;
        w.frame = qtFrame;
        list.listed = {w};
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    StoreFixture store;
    DesktopNoteEngines engines;
    Defaults &defaults = engines.defaults;
    Events &events = engines.events;
    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    FakeWindowList list;
    FakeTimers timers;
};

TEST_F(PinnedNoteTest, ShownUndockedThenHiddenByOthersAndDockedTuckedByItsApplication)
{
    auto panel = pinnedPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->docked());

    workspace.switchTo(ours);
    EXPECT_TRUE(panel->isVisible());
    workspace.switchTo(other);
    EXPECT_FALSE(panel->isVisible());

    // The editor's window: top-right at (600, 100) in Qt coordinates.
    editorWindowAt(QRect(100, 100, 500, 400));
    workspace.switchTo(editor);
    ASSERT_TRUE(panel->docked());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isTucked());
    EXPECT_TRUE(panel->hover()->tucked());
    // 18 in from the right, 64 down from the top; the tab holds the top-right corner.
    EXPECT_EQ(panel->frameGeometry(), QRect(600 - 18 - 210, 100 + 64, 210, 46));

    // It follows the window within a poll.
    editorWindowAt(QRect(150, 120, 500, 400));
    timers.advance(250);
    EXPECT_EQ(panel->frameGeometry().topLeft(), QPoint(650 - 18 - 210, 120 + 64));

    // No usable window: hidden, then back with the window.
    list.listed.clear();
    timers.advance(250);
    EXPECT_FALSE(panel->isVisible());
    editorWindowAt(QRect(150, 120, 500, 400));
    timers.advance(250);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PinnedNoteTest, LeavingHidesAfterEightyMillisecondsUnlessWeOrItAreInFront)
{
    auto panel = pinnedPanel();
    editorWindowAt(QRect(100, 100, 500, 400));
    workspace.switchTo(editor);
    ASSERT_TRUE(panel->isVisible());

    // The user clicks the note: we are in front when the leave is looked at.
    workspace.switchTo(ours);
    timers.advance(80);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->docked());

    // The editor deactivates with nothing in front: hidden 0.08 s later, not before.
    workspace.switchTo(editor);
    emit workspace.didDeactivateApplication(editor);
    workspace.front.reset();
    timers.advance(79);
    EXPECT_TRUE(panel->isVisible());
    timers.advance(1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->docked());
    EXPECT_EQ(timers.pendingCount(), 0); // undocking stopped the tracker

    // Relaunched and in front: docked again; quitting hides it 0.08 s later.
    workspace.switchTo(editor);
    ASSERT_TRUE(panel->isVisible());
    workspace.terminate(editor);
    timers.advance(80);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->docked());
}

TEST_F(PinnedNoteTest, TabOpensOnHoverAndTucksAgainAfterEightHundredMilliseconds)
{
    auto panel = pinnedPanel();
    editorWindowAt(QRect(100, 100, 500, 400));
    workspace.switchTo(editor);
    ASSERT_TRUE(panel->isTucked());
    const QPoint topRight = panel->frameGeometry().topRight();
    auto hover = [&](bool on) { panel->hostingView()->onHoverChange(on); };

    hover(true);
    EXPECT_FALSE(panel->isTucked());
    EXPECT_EQ(panel->size(), QSize(250, 230));
    EXPECT_EQ(panel->frameGeometry().topRight(), topRight);
    EXPECT_EQ(panel->minimumSize(), QSize(200, 200));

    // Leaving and coming back within 0.8 s keeps it open.
    hover(false);
    timers.advance(500);
    hover(true);
    timers.advance(800);
    EXPECT_FALSE(panel->isTucked());

    hover(false);
    timers.advance(799);
    EXPECT_FALSE(panel->isTucked());
    timers.advance(1);
    EXPECT_TRUE(panel->isTucked());
    EXPECT_EQ(panel->frameGeometry(), QRect(topRight.x() - 209, topRight.y(), 210, 46));
    EXPECT_EQ(panel->minimumSize(), QSize(210, 46));
}

TEST_F(PinnedNoteTest, NoTuckWhileKeyHoveredGhostOrSwitchedOff)
{
    auto panel = pinnedPanel();
    editorWindowAt(QRect(100, 100, 500, 400));
    workspace.switchTo(editor);
    panel->hostingView()->onHoverChange(true);
    ASSERT_FALSE(panel->isTucked());

    // Key when the delayed tuck runs: it stays open; losing key status tucks it 0.8 s later.
    panel->hostingView()->onHoverChange(false);
    QApplication::setActiveWindow(panel.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isActiveWindow(); }, 1000));
    timers.advance(800);
    EXPECT_FALSE(panel->isTucked());
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isActiveWindow(); }, 1000));
    timers.advance(800);
    EXPECT_TRUE(panel->isTucked());

    // With the setting off a tab stays a tab: hovering no longer opens it.
    defaults.setValue(QStringLiteral("appNotesTuck"), false);
    panel->hostingView()->onHoverChange(true);
    EXPECT_TRUE(panel->isTucked());
    // Ghost mode opens it at once, and docking again does not tuck a ghost.
    defaults.setValue(QStringLiteral("appNotesTuck"), true);
    defaults.setValue(QStringLiteral("noteDisplayMode"), QStringLiteral("mouseThrough"));
    emit events.noteDisplayModeChanged();
    EXPECT_FALSE(panel->isTucked());
    panel->hostingView()->onHoverChange(false);
    workspace.switchTo(editor);
    timers.advance(1000);
    EXPECT_FALSE(panel->isTucked());
}

TEST_F(PinnedNoteTest, ADragWhileDockedStoresTheOffsetTheNextDockingUses)
{
    auto panel = pinnedPanel();
    editorWindowAt(QRect(100, 100, 500, 400));
    // Undocked, a drag stores nothing.
    panel->hostingView()->onDragEnd();
    EXPECT_FALSE(defaults.value(AppNoteOffset::key(panel->taskKey())).isValid());

    workspace.switchTo(editor);
    panel->move(panel->pos() + QPoint(-100, 40)); // 100 further left, 40 further down
    panel->hostingView()->onDragEnd();
    EXPECT_EQ(panel->dockOffset(), QPointF(-118, -104));

    workspace.switchTo(other);
    editorWindowAt(QRect(200, 150, 500, 400));
    workspace.switchTo(editor);
    EXPECT_EQ(panel->frameGeometry().topRight(), QPoint(700 - 118 - 1, 150 + 104));
}

TEST_F(PinnedNoteTest, DockedPositionStaysOnScreen)
{
    auto panel = pinnedPanel();
    const QRect screen = available();
    // The editor's window hangs off the right edge; its top-right corner off the screen.
    editorWindowAt(QRect(screen.right() - 200, screen.top() + 100, 500, 400));
    defaults.setValue(QStringLiteral("appNotesTuck"), false);
    workspace.switchTo(editor);
    EXPECT_TRUE(screen.contains(panel->frameGeometry())) << panel->frameGeometry().x() << " " << screen.right();
    EXPECT_EQ(panel->frameGeometry().right(), screen.right());
}

TEST_F(PinnedNoteTest, ANoteBoundToARepositoryIsNeverDocked)
{
    auto panel = pinnedPanel(QStringLiteral("/tmp/repo"));
    editorWindowAt(QRect(100, 100, 500, 400));
    workspace.switchTo(other);
    workspace.switchTo(editor);
    EXPECT_FALSE(panel->docked());
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
