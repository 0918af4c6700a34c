#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

const QRectF primary(0, 0, 1920, 1080);

TEST(ScreenCoordinatesTest, PointsTurnAroundThePrimaryScreensBottomEdge)
{
    struct Case {
        QRectF primary;
        QPointF up;
        QPointF qt;
    };
    const Case cases[] = {
        {primary, {0, 0}, {0, 1080}},
        {primary, {0, 1080}, {0, 0}},
        {primary, {100, 200}, {100, 880}},
        {primary, {-50, 1300}, {-50, -220}},                 // a screen left of and above the primary
        {QRectF(1920, 0, 1280, 1024), {0, 0}, {1920, 1024}}, // primary not at the Qt origin
        {QRectF(0, 200, 1920, 1080), {10, 10}, {10, 1270}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenCoordinates::toQt(c.up, c.primary), c.qt) << c.up.x() << "," << c.up.y();
        EXPECT_EQ(ScreenCoordinates::fromQt(c.qt, c.primary), c.up) << c.qt.x() << "," << c.qt.y();
    }
}

TEST(ScreenCoordinatesTest, RectanglesKeepTheirSizeAndSwapTopAndBottom)
{
    // A 60 x 40 window whose Qt top-left is (110, 220): its bottom edge is at Qt y 260.
    const QRectF qt(110, 220, 60, 40);
    const QRectF up = ScreenCoordinates::fromQt(qt, primary);
    EXPECT_EQ(up, QRectF(110, 1080 - 260, 60, 40));
    EXPECT_EQ(ScreenCoordinates::toQt(up, primary), qt);

    // The primary screen itself is the up space's origin square.
    EXPECT_EQ(ScreenCoordinates::fromQt(primary, primary), QRectF(0, 0, 1920, 1080));
}

TEST(ScreenCoordinatesTest, OtherScreensAreFramedInTheSameSpace)
{
    // A second screen to the right whose top is 100 pixels lower than the primary's.
    const QList<QRectF> frames = ScreenCoordinates::framesFromQt({primary, QRectF(1920, 100, 1280, 1024)}, primary);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.at(0), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(frames.at(1), QRectF(1920, 1080 - 1124, 1280, 1024));
}

TEST(ScreenCoordinatesTest, MouseInRectTakesTheLeftAndTopEdgesOnly)
{
    const QRectF r(0, 0, 100, 50);
    struct Case {
        QPointF point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 25}, true},    // left edge
        {{100, 25}, false}, // right edge
        {{50, 50}, true},   // top edge
        {{50, 0}, false},   // bottom edge
        {{50, 25}, true},   {{-1, 25}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenCoordinates::mouseInRect(c.point, r), c.inside) << c.point.x() << "," << c.point.y();

    const QList<QRectF> frames{QRectF(0, 0, 100, 50), QRectF(100, 0, 100, 50)};
    EXPECT_EQ(ScreenCoordinates::indexOfFrameContaining({100, 10}, frames), 1);
    EXPECT_EQ(ScreenCoordinates::indexOfFrameContaining({99.5, 10}, frames), 0);
    EXPECT_EQ(ScreenCoordinates::indexOfFrameContaining({300, 10}, frames), -1);
}

TEST(ScreenCoordinatesTest, TheApplicationsScreensAreFramedInUpSpace)
{
    QScreen *primaryScreen = QGuiApplication::primaryScreen();
    ASSERT_NE(primaryScreen, nullptr);
    const QRectF frame = ScreenCoordinates::frame(primaryScreen);
    EXPECT_EQ(frame.topLeft(), QPointF(0, 0));
    EXPECT_EQ(frame.size(), QSizeF(primaryScreen->geometry().size()));
    EXPECT_EQ(ScreenCoordinates::screenAt(QPointF(1, 1)), primaryScreen);
    EXPECT_EQ(ScreenCoordinates::screenAt(QPointF(-100000, 1)), nullptr);
    EXPECT_EQ(ScreenCoordinates::frame(nullptr), QRectF());
}

} // namespace
