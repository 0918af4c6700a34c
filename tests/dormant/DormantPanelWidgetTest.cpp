#include "dormant/DormantPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Moves {
    bool buttonDown = true;
    int started = 0;
    int cancelled = 0;

    SystemMove::Hooks hooks()
    {
        SystemMove::Hooks h;
        h.buttonDown = [this] { return buttonDown; };
        h.start = [this](QWindow *, QPoint, Qt::Edges) {
            ++started;
            return true;
        };
        h.cancel = [this](QWindow *) { ++cancelled; };
        return h;
    }
};

class Panel : public DormantPanel {
public:
    Panel(bool movable, Moves &moves) : DormantPanel(nullptr, QSize(300, 200), true, movable, moves.hooks()) {}

    void send(QEvent::Type type, QPointF local, Qt::MouseButtons held)
    {
        // A move event names no button of its own; the ones held down are passed separately.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &e);
    }
};

} // namespace

TEST(DormantPanel, ABackgroundPressMovesTheWindowOnlyOnceItTravelsAndOnlyWhenMovable)
{
    for (const bool movable : {true, false}) {
        SCOPED_TRACE(movable ? "movable" : "fixed");
        Moves moves;
        Panel panel(movable, moves);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const QPointF at(150, 100);
        // A tap: press and release with no travel.
        panel.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        panel.send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(moves.started, 0);

        const QPoint origin = panel.windowHandle()->position();
        panel.send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        panel.send(QEvent::MouseMove, at + QPointF(2, 2), Qt::LeftButton);
        EXPECT_EQ(moves.started, 0);
        // The sideways travel alone equals the threshold. The move after it goes further, yet the
        // count must stay at one start for each press.
        panel.send(QEvent::MouseMove, at + QPointF(DragThreshold::distance, 1), Qt::LeftButton);
        panel.send(QEvent::MouseMove, at + QPointF(20, 1), Qt::LeftButton);
        EXPECT_EQ(moves.started, movable ? 1 : 0);
        panel.send(QEvent::MouseButtonRelease, at + QPointF(20, 1), Qt::NoButton);
        EXPECT_EQ(moves.cancelled, movable ? 1 : 0); // the window manager never saw that release
        // By the whole travel, the drag distance included.
        if (movable) {
            // The start hook moves nothing, so the panel itself has to place the window when the
            // button is released.
            EXPECT_EQ(panel.windowHandle()->position(), origin + QPoint(20, 1)) << "the window goes to the release";
        }
    }
}
