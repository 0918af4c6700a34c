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
    int fedReleases = 0;
    QPoint anchor = {};
    QPoint pointer = {};
};

SystemMove::Hooks hooksOn(Display &d)
{
    SystemMove::Hooks hooks;
    hooks.buttonDown = [&d] { return d.buttonDown; };
    hooks.start = [&d](QWindow *, QPoint anchor, Qt::Edges) {
        ++d.starts;
        d.anchor = anchor;
        return d.canMove;
    };
    hooks.cancel = [&d](QWindow *) { ++d.cancels; };
    hooks.feedRelease = [&d](QWindow *) {
        ++d.fedReleases;
        return true;
    };
    hooks.pointer = [&d] { return d.pointer; };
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
        EXPECT_EQ(move.start(&window, QPoint()), c.started);
        EXPECT_EQ(move.isMoving(), c.started);
        EXPECT_EQ(d.starts, c.starts);
        move.released(QPoint());
        move.check();
        EXPECT_EQ(d.cancels, c.started ? 1 : 0) << "only a started move is cancelled";
    }
    Display d;
    SystemMove move(hooksOn(d));
    EXPECT_FALSE(move.start(nullptr, QPoint()));
}

TEST(SystemMoveWidgetTest, AMoveEndsWhenTheButtonComesUpAndIsCancelledOnce)
{
    QWindow window;
    Display d;
    SystemMove move(hooksOn(d));
    move.onEnd = [&d] { ++d.ends; };
    ASSERT_TRUE(move.start(&window, QPoint()));
    move.check(); // held: the window manager still moves the window
    EXPECT_TRUE(move.isMoving());
    EXPECT_EQ(d.cancels, 0);
    d.buttonDown = false;
    move.check();
    EXPECT_FALSE(move.isMoving());
    EXPECT_EQ(d.cancels, 1);
    move.check();
    move.released(QPoint());
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(d.ends, 1);

    // A release the application sees means the window manager never took the pointer.
    d.buttonDown = true;
    ASSERT_TRUE(move.start(&window, QPoint()));
    move.released(QPoint());
    EXPECT_EQ(d.cancels, 2);
    EXPECT_EQ(d.ends, 2);
}

TEST(SystemMoveWidgetTest, AReleaseSeenHerePlacesTheWindowByTheWholeDrag)
{
    QWindow window;
    window.setPosition(300, 200);
    Display d;
    SystemMove::Hooks hooks = hooksOn(d);
    QPoint atCancel;
    hooks.cancel = [&](QWindow *w) {
        ++d.cancels;
        atCancel = w->position();
    };
    SystemMove move(hooks);
    // Pressed at (320, 220); the window manager took the move later, further on.
    ASSERT_TRUE(move.start(&window, QPoint(320, 220)));
    // It never took the pointer: the window goes where it was dragged to, after the
    // cancel, so a late move of the window manager cannot undo it.
    move.released(QPoint(200, 120));
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(atCancel, QPoint(300, 200));
    EXPECT_EQ(window.position(), QPoint(180, 100));

    // The window manager saw the release: it placed the window, which stays.
    ASSERT_TRUE(move.start(&window, QPoint(200, 120)));
    window.setPosition(400, 400);
    d.buttonDown = false;
    move.check();
    EXPECT_EQ(window.position(), QPoint(400, 400));

    // It took the pointer after the last motion and moves only on motion: on the release it
    // kept, the window had not moved, and goes by the whole drag.
    d.buttonDown = true;
    ASSERT_TRUE(move.start(&window, QPoint(410, 410)));
    d.pointer = QPoint(460, 440);
    d.buttonDown = false;
    move.check();
    EXPECT_EQ(window.position(), QPoint(450, 430));
}

TEST(SystemMoveWidgetTest, TheWindowManagerMovesFromThePressAndAReleaseItKeptIsFedBack)
{
    QWindow window;
    window.setPosition(300, 200);
    Display d;
    SystemMove move(hooksOn(d));
    // Taken once the pointer is past the drag distance: the travel is still counted from
    // the press, or the note lands short by it.
    ASSERT_TRUE(move.start(&window, QPoint(320, 220)));
    EXPECT_EQ(d.anchor, QPoint(320, 220));

    // The window manager saw the release: Qt, holding the press, is handed one, and that
    // release completes no click.
    d.buttonDown = false;
    move.check();
    EXPECT_EQ(d.fedReleases, 1);
    EXPECT_TRUE(move.takeFedRelease());
    EXPECT_FALSE(move.takeFedRelease());

    // A release seen here needs none.
    d.buttonDown = true;
    ASSERT_TRUE(move.start(&window, QPoint(320, 220)));
    move.released(QPoint(330, 230));
    EXPECT_EQ(d.fedReleases, 1);
    EXPECT_FALSE(move.takeFedRelease());
}
