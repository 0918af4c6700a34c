/*
 * Puts traits on a widget through WindowTraits and reads them back from the native window behind
 * it, on a platform that reports no active compositor. One widget passes through three stages:
 * traits set before it shows, a level change while it is visible, and new window flags. Each stage
 * starts from the state the last one left, so their order matters.
 */
#include "platform/Compositor.h"
#include "platform/WindowTraits.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(WindowTraits, KeptPerWindowAndHarmlessWithoutX11)
{
    QWidget widget;
    widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    WindowTraits::setLevel(&widget, WindowLevel::floating);
    WindowTraits::setAllSpaces(&widget, true);
    WindowTraits::setSkipTaskbarAndPager(&widget, true);
    WindowTraits::setClickThrough(&widget, true);
    WindowTraits::setHiddenFromScreenCapture(&widget, true);
    widget.show();

    // windowHandle() is null while a widget has no native window, so it is taken after show().
    QWindow *window = widget.windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowTraits::level(window), WindowLevel::floating);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // the widget agrees
    EXPECT_TRUE(WindowTraits::allSpaces(window));
    EXPECT_TRUE(WindowTraits::skipTaskbarAndPager(window));
    EXPECT_TRUE(WindowTraits::clickThrough(window));
    EXPECT_TRUE(WindowTraits::hiddenFromScreenCapture(window));
    EXPECT_FALSE(WindowTraits::canHideFromScreenCapture());

    // Changing the level drops the other one's flag.
    WindowTraits::setLevel(&widget, WindowLevel::desktop);
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnBottomHint));
    WindowTraits::setClickThrough(&widget, false);
    EXPECT_FALSE(WindowTraits::clickThrough(window));
    EXPECT_TRUE(widget.isVisible());

    // New window flags give the widget a new native window; it keeps its traits.
    widget.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget.show();
    // Fetched again, as the earlier pointer belongs to the replaced window. The values expected
    // are the last ones set: desktop rather than floating, and click-through off.
    QWindow *recreated = widget.windowHandle();
    ASSERT_NE(recreated, nullptr);
    EXPECT_EQ(WindowTraits::level(recreated), WindowLevel::desktop);
    EXPECT_TRUE(recreated->flags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(WindowTraits::allSpaces(recreated));
    EXPECT_TRUE(WindowTraits::skipTaskbarAndPager(recreated));
    EXPECT_TRUE(WindowTraits::hiddenFromScreenCapture(recreated));
    EXPECT_FALSE(WindowTraits::clickThrough(recreated));

    // A window never touched reads as ordinary.
    QWidget other;
    EXPECT_EQ(WindowTraits::level(WindowTraits::windowOf(&other)), WindowLevel::normal);
    EXPECT_FALSE(WindowTraits::allSpaces(WindowTraits::windowOf(&other)));
    // The cast picks the QWindow overload; a null window has to be tolerated.
    WindowTraits::setLevel(static_cast<QWindow *>(nullptr), WindowLevel::floating);

    EXPECT_FALSE(compositorActive()); // offscreen
}

} // namespace
