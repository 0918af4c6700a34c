#include "app/FloatingPanel.h"
#include "platform/WindowTraits.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

struct Recorder {
    int activations = 0;
    bool compositor = false;
    bool reduceMotion = false;
    int moves = 0;
    bool buttonDown = true; // the button at the display
    int cancels = 0;
    QList<QRegion> blurs; // the regions asked to be blurred
};

FloatingPanel::Services environment(Recorder &r)
{
    FloatingPanel::Services env;
    env.reduceMotion = [&r] { return r.reduceMotion; };
    env.compositorActive = [&r] { return r.compositor; };
    env.hideFromScreenShare = [] { return false; };
    env.activateApplication = [&r] { ++r.activations; };
    env.startMove = [&r](QWindow *) { ++r.moves; };
    env.primaryButtonDown = [&r] { return r.buttonDown; };
    env.cancelMove = [&r](QWindow *) { ++r.cancels; };
    env.requestBlur = [&r](QWindow *, const QRegion &region) { r.blurs << region; };
    return env;
}

class FloatingPanelWidgetTest : public ::testing::Test {
protected:
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    Recorder rec;
};

} // namespace

TEST_F(FloatingPanelWidgetTest, ToggleRuleTreatsTuckingLikeHidden)
{
    EXPECT_TRUE(FloatingPanel::togglePresents(false, false));
    EXPECT_TRUE(FloatingPanel::togglePresents(true, true));
    EXPECT_TRUE(FloatingPanel::togglePresents(false, true));
    EXPECT_FALSE(FloatingPanel::togglePresents(true, false));
}

TEST_F(FloatingPanelWidgetTest, IsAFramelessToolWindowThatOnlyHides)
{
    FloatingPanel panel(nullptr, environment(rec));
    EXPECT_EQ(panel.size(), QSize(390, 390));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Vastrelkin Board"));
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    panel.present();
    EXPECT_FALSE(panel.close()); // asked to close: hidden, never closed
    EXPECT_FALSE(panel.isVisible());
    panel.toggleVisible();
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(FloatingPanelWidgetTest, WithoutCompositorTheBoardMapsAndUnmapsAtOnce)
{
    FloatingPanel panel(nullptr, environment(rec));
    panel.toggleVisible();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.isAnimating());
    EXPECT_EQ(panel.windowOpacity(), 1.0);
    EXPECT_EQ(rec.activations, 1);
    panel.toggleVisible();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isDismissing());
}

TEST_F(FloatingPanelWidgetTest, WithoutCompositorTheWindowIsCutToTheRoundedShape)
{
    struct Case {
        bool compositor;
        bool masked;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.compositor ? "compositor" : "no compositor");
        rec.compositor = c.compositor;
        FloatingPanel panel(nullptr, environment(rec));
        panel.present();
        panel.completeAnimations();
        EXPECT_EQ(panel.testAttribute(Qt::WA_TranslucentBackground), c.compositor);
        const QRegion mask = panel.mask();
        EXPECT_EQ(!mask.isEmpty(), c.masked);
        if (!c.masked)
            continue;
        EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 390, 390));
        // The corners are cut well inside the radius; the edges' middles and the centre stay.
        for (const QPoint cut :
             {QPoint(0, 0), QPoint(389, 0), QPoint(0, 389), QPoint(389, 389), QPoint(5, 5), QPoint(384, 384)})
            EXPECT_FALSE(mask.contains(cut)) << cut.x() << "," << cut.y();
        for (const QPoint kept : {QPoint(195, 0), QPoint(0, 195), QPoint(389, 195), QPoint(195, 389), QPoint(195, 195),
                                  QPoint(26, 26), QPoint(363, 363)})
            EXPECT_TRUE(mask.contains(kept)) << kept.x() << "," << kept.y();
    }

    // The shape follows the size it is given.
    const QRegion small = FloatingPanel::roundedRegion(QSize(100, 60));
    EXPECT_EQ(small.boundingRect(), QRect(0, 0, 100, 60));
    EXPECT_FALSE(small.contains(QPoint(99, 59)));
    EXPECT_TRUE(small.contains(QPoint(50, 59)));
    EXPECT_TRUE(FloatingPanel::roundedRegion(QSize()).isEmpty());
}

TEST_F(FloatingPanelWidgetTest, ToggleDuringTheTuckDropsItAgainAndTheTuckEndLeavesItShown)
{
    rec.compositor = true;
    FloatingPanel panel(nullptr, environment(rec));
    panel.present();
    EXPECT_TRUE(panel.isAnimating());
    panel.completeAnimations();
    EXPECT_EQ(panel.windowOpacity(), 1.0);

    panel.toggleVisible(); // tuck starts
    EXPECT_TRUE(panel.isDismissing());
    EXPECT_TRUE(panel.isVisible());
    panel.dismiss(); // ignored while tucking
    EXPECT_TRUE(panel.isDismissing());
    panel.toggleVisible(); // tucking counts as hidden: drop again
    EXPECT_FALSE(panel.isDismissing());
    panel.completeAnimations();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowOpacity(), 1.0);

    panel.dismiss();
    panel.completeAnimations();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isDismissing());
    EXPECT_EQ(panel.windowOpacity(), 1.0); // ready for the next drop
}

TEST_F(FloatingPanelWidgetTest, ReduceMotionFadesWithoutTheSpring)
{
    rec.compositor = true;
    rec.reduceMotion = true;
    FloatingPanel panel(nullptr, environment(rec));
    panel.present();
    EXPECT_TRUE(panel.isAnimating()); // the fade
    panel.completeAnimations();
    EXPECT_FALSE(panel.isAnimating());
    EXPECT_EQ(panel.windowOpacity(), 1.0);
}

TEST_F(FloatingPanelWidgetTest, HangsUnderTheTrayIconElseTopRight)
{
    const QRect s = screen();
    FloatingPanel panel(nullptr, environment(rec));
    panel.present();
    EXPECT_EQ(panel.pos(), QPoint(s.right() + 1 - 390 - 28, s.top() + 28));
    panel.dismiss();

    // An icon in a top strip near the right edge: 6 below it, 8 inside the right edge.
    const QRect icon(s.right() - 100, s.top(), 24, 24);
    panel.toggleVisible([icon] { return icon; });
    EXPECT_EQ(panel.pos(), QPoint(s.right() + 1 - 390 - 8, icon.bottom() + 1 + 6));
    panel.dismiss();

    // No icon geometry, but a click near the bottom: the board rises 6 above the pointer.
    const QPoint click(s.right() - 100, s.bottom() - 10);
    panel.toggleVisible([click] { return PanelPlacement::TrayIconHint(QRect(), click); });
    EXPECT_EQ(panel.pos(), QPoint(s.right() + 1 - 390 - 8, click.y() - 6 - 390));
}

TEST_F(FloatingPanelWidgetTest, WithACompositorTheShadowLiesInAMarginThatTakesNoClicks)
{
    const QRect s = screen();
    rec.compositor = true;
    rec.reduceMotion = true;
    auto *content = new QWidget;
    FloatingPanel panel(content, environment(rec));
    const QMargins m = FloatingPanel::shadowMargins();
    EXPECT_EQ(panel.size(), QSize(390 + m.left() + m.right(), 390 + m.top() + m.bottom()));
    EXPECT_EQ(panel.boardRect(), QRect(m.left(), m.top(), 390, 390));
    EXPECT_EQ(content->geometry(), panel.boardRect());

    panel.present();
    panel.completeAnimations();
    // The board itself hangs where it did without the margin.
    EXPECT_EQ(panel.pos() + panel.boardRect().topLeft(), QPoint(s.right() + 1 - 390 - 28, s.top() + 28));
    EXPECT_EQ(panel.frame().size(), QSizeF(390, 390));
    const QRegion input = WindowTraits::inputRegion(panel.windowHandle());
    EXPECT_EQ(input.boundingRect(), panel.boardRect());
    EXPECT_FALSE(input.contains(QPoint(m.left() / 2, 200))); // the margin lets the pointer through
    EXPECT_TRUE(input.contains(panel.boardRect().center()));
    // Only the rounded board is blurred: neither the margin nor the corners beyond its curve.
    ASSERT_FALSE(rec.blurs.isEmpty());
    const QRegion blurred = rec.blurs.last();
    EXPECT_EQ(blurred.boundingRect(), panel.boardRect());
    EXPECT_FALSE(blurred.contains(panel.boardRect().topLeft()));
    EXPECT_TRUE(blurred.contains(panel.boardRect().center()));

    // The shadow: dark under the board's bottom edge, nothing in the far corner.
    const QImage shot = panel.grab().toImage();
    const QColor under = shot.pixelColor(panel.boardRect().center().x(), panel.boardRect().bottom() + 10);
    EXPECT_GT(under.alpha(), 20);
    EXPECT_LT(under.lightness(), 40);
    EXPECT_EQ(shot.pixelColor(1, 1).alpha(), 0);
}

TEST_F(FloatingPanelWidgetTest, WithoutCompositorThereIsNoShadowMargin)
{
    FloatingPanel panel(nullptr, environment(rec));
    EXPECT_EQ(panel.size(), QSize(390, 390));
    EXPECT_EQ(panel.boardRect(), panel.rect());
}

TEST_F(FloatingPanelWidgetTest, ABackgroundPressMovesTheBoardOnlyOnceItTravels)
{
    FloatingPanel panel(nullptr, environment(rec));
    panel.show();
    const QPointF at(200, 200);
    auto send = [&panel](QEvent::Type type, QPointF local, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, panel.mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &e);
    };
    // A tap: press and release with no travel, as a touchpad sends it.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(rec.moves, 0);
    EXPECT_GE(rec.activations, 1);

    // Within the distance nothing moves; past it the window manager takes one move.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(2, 2), Qt::LeftButton);
    EXPECT_EQ(rec.moves, 0);
    send(QEvent::MouseMove, at + QPointF(DragThreshold::distance, 1), Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(20, 1), Qt::LeftButton);
    EXPECT_EQ(rec.moves, 1);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);

    // A hover without the button held after a release starts nothing.
    send(QEvent::MouseMove, at + QPointF(30, 30), Qt::NoButton);
    EXPECT_EQ(rec.moves, 1);
}

TEST_F(FloatingPanelWidgetTest, AQuickTapWhoseReleaseIsQueuedNeverLeavesTheBoardOnThePointer)
{
    FloatingPanel panel(nullptr, environment(rec));
    panel.show();
    const QPointF at(200, 200);
    auto send = [&panel](QEvent::Type type, QPointF local, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, panel.mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &e);
    };
    // Qt reports the travel with the button held, but the display has the button up already.
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    rec.buttonDown = false;
    send(QEvent::MouseMove, at + QPointF(80, 60), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPointF(80, 60), Qt::NoButton);
    EXPECT_EQ(rec.moves, 0);

    // The button came up after the move was handed over, and the release reached the board:
    // the window manager never saw it, so its move is cancelled.
    rec.buttonDown = true;
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(80, 60), Qt::LeftButton);
    EXPECT_EQ(rec.moves, 1);
    rec.buttonDown = false;
    send(QEvent::MouseButtonRelease, at + QPointF(80, 60), Qt::NoButton);
    EXPECT_EQ(rec.cancels, 1);
}
