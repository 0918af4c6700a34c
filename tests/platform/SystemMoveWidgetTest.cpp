#include "platform/SystemMove.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct Display {
    bool buttonDown = true;
    bool canMove = true;
    int starts = 0;
    int cancels = 0;
    int ends = 0;
};

SystemMove::Hooks hooksOn(Display &d)
{
    SystemMove::Hooks hooks;
    hooks.buttonDown = [&d] { return d.buttonDown; };
    hooks.start = [&d](QWindow *) {
        ++d.starts;
        return d.canMove;
    };
    hooks.cancel = [&d](QWindow *) { ++d.cancels; };
    return hooks;
}

} // namespace

TEST(SystemMoveWidgetTest, StartsOnlyWhileTheButtonIsDownAtTheDisplay)
{
    QWindow window;
    struct Case {
        bool buttonDown;
        bool canMove;
        bool started;
        int starts;
    };
    for (const Case c : {Case{true, true, true, 1}, Case{false, true, false, 0}, Case{true, false, false, 1}}) {
        Display d{c.buttonDown, c.canMove};
        SystemMove move(hooksOn(d));
        EXPECT_EQ(move.start(&window), c.started);
        EXPECT_EQ(move.isMoving(), c.started);
        EXPECT_EQ(d.starts, c.starts);
        move.released();
        move.check();
        EXPECT_EQ(d.cancels, c.started ? 1 : 0) << "only a started move is cancelled";
    }
    Display d;
    SystemMove move(hooksOn(d));
    EXPECT_FALSE(move.start(nullptr));
}

TEST(SystemMoveWidgetTest, AMoveEndsWhenTheButtonComesUpAndIsCancelledOnce)
{
    QWindow window;
    Display d;
    SystemMove move(hooksOn(d));
    move.onEnd = [&d] { ++d.ends; };
    ASSERT_TRUE(move.start(&window));
    move.check(); // held: the window manager still moves the window
    EXPECT_TRUE(move.isMoving());
    EXPECT_EQ(d.cancels, 0);
    d.buttonDown = false;
    move.check();
    EXPECT_FALSE(move.isMoving());
    EXPECT_EQ(d.cancels, 1);
    move.check();
    move.released();
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(d.ends, 1);

    // A release the application sees means the window manager never took the pointer.
    d.buttonDown = true;
    ASSERT_TRUE(move.start(&window));
    move.released();
    EXPECT_EQ(d.cancels, 2);
    EXPECT_EQ(d.ends, 2);
}
