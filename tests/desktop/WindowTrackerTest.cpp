#include "desktop/AppWindowTracker.h"
#include "desktop/PolledWindowTracker.h"
#include "support/FakeAccessibility.h"
#include "support/FakeTimers.h"
#include "support/FakeWindowList.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

constexpr qint64 pid = 4242;
// Primary screen 1920 x 1080 at the origin; a second one to its right, 1280 x 1024.
const QRectF primary(0, 0, 1920, 1080);

using Reports = QList<std::optional<QRectF>>;

// Frames are given in Qt coordinates, with y downward. The reference is the left edge plus one, so
// a window at x 0 still gets a nonzero one; windows with the same left edge share it.
ListedWindow window(QRect frame, qint64 owner = pid)
{
    ListedWindow w;
    w.window = WindowRef(frame.x() + 1);
    w.pid = owner;
    w.frame = frame;
    return w;
}

class WindowTrackerTest : public ::testing::Test {
protected:
    WindowFollowing::Services services()
    {
        WindowFollowing::Services s;
        s.accessibility = &accessibility;
        s.windowList = &list;
        s.timers = &timers;
        // A fixed geometry keeps the expected numbers independent of the machine's real screens.
        s.primaryGeometry = [] { return primary; };
        return s;
    }
    WindowFollowing::FrameCallback recorder()
    {
        return [this](const std::optional<QRectF> &f) { reports.append(f); };
    }

    FakeAccessibility accessibility;
    FakeWindowList list;
    FakeTimers timers;
    Reports reports;
};

TEST_F(WindowTrackerTest, PolledReportsFirstThenOnlyChangesEveryQuarterSecond)
{
    // Process id 0 is refused: no tracker is returned.
    EXPECT_FALSE(PolledWindowTracker::create(0, recorder(), services()));

    list.listed = {window(QRect(100, 200, 800, 600))};
    auto tracker = PolledWindowTracker::create(pid, recorder(), services());
    ASSERT_TRUE(tracker);
    // Qt y 200..800 in a 1080-high primary: up y = 1080 - 200 - 600.
    const QRectF first(100, 280, 800, 600);
    ASSERT_EQ(reports, Reports{first});
    EXPECT_EQ(tracker->lastFrame(), first);

    // Creation made the first read. The next is due at 250 ms, so 249 must not cause one and the
    // last millisecond must.
    timers.advance(249);
    EXPECT_EQ(list.reads, 1);
    timers.advance(1); // the same frame again: read, not reported
    EXPECT_EQ(list.reads, 2);
    EXPECT_EQ(reports.size(), 1);

    // Three polls see no window, the old frame and a moved frame. The old frame is reported again
    // because the last report was none: changes are judged against the last report, not against
    // all earlier ones.
    list.listed.clear();
    timers.advance(250);
    list.listed = {window(QRect(100, 200, 800, 600))};
    timers.advance(250);
    list.listed = {window(QRect(150, 200, 800, 600))};
    timers.advance(250);
    EXPECT_EQ(reports, (Reports{first, std::nullopt, first, QRectF(150, 280, 800, 600)}));

    tracker->stop();
    list.listed.clear();
    timers.advance(1000);
    EXPECT_EQ(reports.size(), 4);
    // Stopping also removes the timer, rather than leaving it to run without reporting.
    EXPECT_EQ(timers.pendingCount(), 0);
}

TEST_F(WindowTrackerTest, PolledFirstReportIsMadeEvenWithoutAWindow)
{
    auto tracker = PolledWindowTracker::create(pid, recorder(), services());
    ASSERT_TRUE(tracker);
    EXPECT_EQ(reports, Reports{std::nullopt});
    // Two more polls find no window either, which is no change from the first report.
    timers.advance(500);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(WindowTrackerTest, PolledFollowsTheFrontMostQualifyingWindow)
{
    ListedWindow small = window(QRect(0, 0, 160, 400));
    ListedWindow shortOne = window(QRect(0, 0, 400, 120));
    ListedWindow other = window(QRect(10, 10, 500, 500), pid + 1);
    ListedWindow dock = window(QRect(0, 0, 1920, 300));
    dock.kind = ListedWindow::Kind::Dock;
    ListedWindow dialog = window(QRect(0, 0, 400, 300));
    dialog.kind = ListedWindow::Kind::Dialog;
    ListedWindow minimised = window(QRect(0, 0, 400, 300));
    minimised.hidden = true;
    ListedWindow elsewhere = window(QRect(0, 0, 400, 300));
    elsewhere.desktop = 2;
    ListedWindow everywhere = window(QRect(5, 5, 400, 300));
    everywhere.desktop = std::nullopt;
    ListedWindow here = window(QRect(7, 7, 400, 300));
    here.desktop = 0;

    struct Case {
        const char *name;
        ListedWindow window;
        bool qualifies;
    };
    const Case cases[] = {
        {"160 wide", small, false},
        {"120 high", shortOne, false},
        {"another process", other, false},
        {"a dock", dock, false},
        {"a dialog", dialog, false},
        {"minimised", minimised, false},
        {"another desktop", elsewhere, false},
        {"all desktops", everywhere, true},
        {"this desktop", here, true},
        {"161 x 121", window(QRect(0, 0, 161, 121)), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PolledWindowTracker::qualifies(c.window, pid, 0), c.qualifies) << c.name;
    // When the shown desktop is unknown, a window on any desktop counts.
    EXPECT_TRUE(PolledWindowTracker::qualifies(elsewhere, pid, std::nullopt));

    list.listed = {small, dock, minimised, elsewhere, here, everywhere};
    EXPECT_EQ(PolledWindowTracker::frontWindowFrame(pid, services()), QRectF(7, 1080 - 7 - 300, 400, 300));
}

TEST_F(WindowTrackerTest, FramesOnASecondScreenUseThePrimaryScreensHeight)
{
    // The second screen is taller than the primary and starts at its right edge.
    list.listed = {window(QRect(2000, 100, 600, 500))};
    EXPECT_EQ(PolledWindowTracker::frontWindowFrame(pid, services()), QRectF(2000, 1080 - 100 - 500, 600, 500));

    accessibility.focusedWindows[pid] = 9;
    accessibility.frames[9] = QRect(2000, 900, 600, 500); // reaches below the primary's bottom
    auto tracker = AppWindowTracker::create(pid, recorder(), services());
    ASSERT_TRUE(tracker);
    // The window's Qt bottom is 900 + 500 = 1400, which is 320 below the primary's 1080. The
    // negative y is kept and not clamped to the screen.
    EXPECT_EQ(tracker->lastFrame(), QRectF(2000, -320, 600, 500));
}

TEST_F(WindowTrackerTest, AccessibilityTrackerNeedsTrustAPidAndAnObserver)
{
    // A focused window with a readable frame is in place, so each refusal below can only come from
    // the one condition that is changed.
    accessibility.focusedWindows[pid] = 9;
    accessibility.frames[9] = QRect(0, 0, 400, 300);
    EXPECT_FALSE(AppWindowTracker::create(0, recorder(), services()));
    accessibility.trusted = false;
    EXPECT_FALSE(AppWindowTracker::create(pid, recorder(), services()));
    accessibility.trusted = true;
    accessibility.observersFail = true;
    EXPECT_FALSE(AppWindowTracker::create(pid, recorder(), services()));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(WindowTrackerTest, AccessibilityTrackerFollowsMovesAndReattachesOnFocusAndDestruction)
{
    accessibility.focusedWindows[pid] = 9;
    accessibility.frames[9] = QRect(100, 80, 800, 600);
    auto tracker = AppWindowTracker::create(pid, recorder(), services());
    ASSERT_TRUE(tracker);
    ASSERT_EQ(accessibility.observers.size(), 1);
    FakeAccessibilityObserver *observer = accessibility.observers.first();
    EXPECT_EQ(reports, Reports{QRectF(100, 400, 800, 600)});
    EXPECT_TRUE(observer->watched.contains(9));

    // A move is reported at once; a report about another window is not.
    accessibility.frames[9] = QRect(300, 80, 800, 600);
    emit observer->windowMoved(9);
    emit observer->windowResized(10);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last(), QRectF(300, 400, 800, 600));

    // An attached window whose frame cannot be read reports nothing and keeps the last frame.
    accessibility.frames.remove(9);
    emit observer->windowResized(9);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(tracker->lastFrame(), QRectF(300, 400, 800, 600));

    // Focus moves to another window: re-attached on the next turn of the loop.
    accessibility.focusedWindows[pid] = 10;
    accessibility.frames[10] = QRect(0, 0, 500, 400);
    emit observer->focusedWindowChanged();
    EXPECT_EQ(reports.size(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.last(), QRectF(0, 680, 500, 400));
    EXPECT_FALSE(observer->watched.contains(9));
    EXPECT_TRUE(observer->watched.contains(10));

    // The last window goes: none.
    accessibility.focusedWindows.remove(pid);
    emit observer->windowDestroyed(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.last(), std::nullopt);
    EXPECT_EQ(tracker->lastFrame(), std::nullopt);
    EXPECT_EQ(reports.size(), 4);
    // Every frame came from the observer's own reads: none was asked of the display again.
    EXPECT_EQ(accessibility.frameReads, 0);
}

TEST_F(WindowTrackerTest, AccessibilityTrackerIsSilentAfterStop)
{
    accessibility.focusedWindows[pid] = 9;
    accessibility.frames[9] = QRect(0, 0, 400, 300);
    auto tracker = AppWindowTracker::create(pid, recorder(), services());
    ASSERT_TRUE(tracker);
    // A QPointer becomes null when its object is deleted, which is how the test sees that stop()
    // destroys the observer.
    QPointer<FakeAccessibilityObserver> observer = accessibility.observers.first();
    // A re-attach queued before the stop finds no observer.
    emit observer->focusedWindowChanged();
    tracker->stop();
    EXPECT_TRUE(observer.isNull());
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 1);
}

} // namespace
