#include "desktop/AppPinRules.h"
#include "desktop/DockGeometry.h"
#include "model/AppNoteOffset.h"
#include "platform/Defaults.h"

#include <QVariantList>
#include <gtest/gtest.h>

#include <limits>

namespace {

using AppPinRules::Reaction;
const QString own = QStringLiteral("app.vastrelkin.Vastrelkin");
const QString pinned = QStringLiteral("org.example.Editor");

TEST(DockingTest, ActivationAndLeaveRules)
{
    EXPECT_EQ(AppPinRules::onActivation(own, own, pinned), Reaction::nothing);
    EXPECT_EQ(AppPinRules::onActivation(pinned, own, pinned), Reaction::dock);
    EXPECT_EQ(AppPinRules::onActivation(QStringLiteral("org.other"), own, pinned), Reaction::hide);
    EXPECT_EQ(AppPinRules::onActivation(std::nullopt, own, pinned), Reaction::hide);

    EXPECT_TRUE(AppPinRules::leaveConcerns(pinned, pinned));
    EXPECT_FALSE(AppPinRules::leaveConcerns(QStringLiteral("org.other"), pinned));
    EXPECT_FALSE(AppPinRules::leaveConcerns(std::nullopt, pinned));

    struct Case {
        bool terminated;
        std::optional<QString> front;
        Reaction expected;
    };
    const Case cases[] = {
        {true, own, Reaction::hide},
        {false, own, Reaction::nothing},
        // Back in front by now: it only went between its own windows.
        {false, pinned, Reaction::nothing},
        {false, QStringLiteral("org.other"), Reaction::hide},
        {false, std::nullopt, Reaction::hide},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppPinRules::afterLeave(c.terminated, c.front, own, pinned), c.expected)
            << c.terminated << " " << c.front.value_or(QStringLiteral("none")).toStdString();
}

TEST(DockingTest, FollowKeepsTheOffsetInsideTheScreenHoldingMostOfTheWindow)
{
    // Two screens side by side, 1440 x 900 each, a 25-point bar on top of each.
    const QList<DockGeometry::Screen> screens{
        {QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875)},
        {QRectF(1440, 0, 1440, 900), QRectF(1440, 0, 1440, 875)},
    };
    const QSizeF note(250, 230);
    const QPointF offset = AppNoteOffset::standard;

    // Inside the first screen: 18 in from the right, 64 down from the top.
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(100, 100, 800, 600), offset, note, screens),
              QPointF(900 - 18 - 250, 700 - 64 - 230));
    // Mostly on the second screen, its right edge past the first: kept on the second.
    const QRectF straddling(1300, 100, 800, 600);
    EXPECT_EQ(DockGeometry::screenHoldingMost(straddling, screens), 1);
    EXPECT_EQ(DockGeometry::followOrigin(straddling, offset, note, screens), QPointF(2100 - 18 - 250, 700 - 64 - 230));
    // An offset pointing off the screen: clamped to its visible frame.
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(1000, 500, 440, 375), QPointF(300, 200), note, screens),
              QPointF(1440 - 250, 875 - 230));
    // Mostly on the first screen although it reaches into the second: the first holds it.
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(1000, 100, 600, 600), QPointF(0, 0), note, screens).x(), 1440 - 250);
    // Outside every screen: the main one; without screens unclamped.
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(5000, 5000, 400, 300), offset, note, screens, 1),
              QPointF(2880 - 250, 875 - 230));
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(5000, 5000, 400, 300), offset, note, {}),
              QPointF(5400 - 18 - 250, 5300 - 64 - 230));
    // Wider than the visible frame: the top-right bound wins.
    EXPECT_EQ(DockGeometry::followOrigin(QRectF(100, 100, 800, 600), offset, QSizeF(2000, 230), screens).x(),
              1440 - 2000);
}

TEST(DockingTest, TabKeepsTheTopRightCornerAndDragsGiveTheOffset)
{
    const QRectF expanded(400, 300, 250, 230);
    const QRectF tab = DockGeometry::keepTopRight(expanded, DockGeometry::tabSize);
    EXPECT_EQ(tab, QRectF(650 - 210, 530 - 46, 210, 46));
    EXPECT_EQ(DockGeometry::keepTopRight(tab, expanded.size()), expanded);

    EXPECT_EQ(DockGeometry::offsetBetween(QRectF(600, 400, 250, 230), QRectF(100, 100, 800, 600)), QPointF(-50, -70));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(DockGeometry::isUsable(QRectF(0, 0, 10, 10)));
    EXPECT_FALSE(DockGeometry::isUsable(QRectF(nan, 0, 10, 10)));
    EXPECT_FALSE(DockGeometry::isUsable(QRectF(0, 0, inf, 10)));
    EXPECT_FALSE(DockGeometry::isUsable(QRectF(0, 0, 0, 10)));
}

TEST(DockingTest, StoredOffsetsThatAreNotTwoFiniteNumbersCountAsAbsent)
{
    Defaults defaults;
    const QString id = QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD");
    const QString key = AppNoteOffset::key(id);
    EXPECT_EQ(key, QStringLiteral("appNoteOffset.0A1B2C3D-0000-4000-8000-00000000ABCD"));
    EXPECT_EQ(AppNoteOffset::read(defaults, id), QPointF(-18, -64));

    const double inf = std::numeric_limits<double>::infinity();
    const QVariant invalid[] = {
        QVariantList{1.0},       QVariantList{1.0, 2.0, 3.0}, QVariantList{QStringLiteral("1"), 2.0},
        QVariantList{true, 2.0}, QVariantList{inf, 2.0},      QVariant(QStringLiteral("[1, 2]")),
        QVariant(5.0),
    };
    for (const QVariant &value : invalid) {
        defaults.setValue(key, value);
        EXPECT_EQ(AppNoteOffset::read(defaults, id), QPointF(-18, -64)) << value.toString().toStdString();
    }

    AppNoteOffset::write(defaults, id, QPointF(-40.5, -90));
    EXPECT_EQ(defaults.value(key), QVariant(QVariantList{-40.5, -90.0}));
    EXPECT_EQ(AppNoteOffset::read(defaults, id), QPointF(-40.5, -90));
    // Whole numbers as a settings file gives them back.
    defaults.setValue(key, QVariantList{qlonglong(-30), 12});
    EXPECT_EQ(AppNoteOffset::read(defaults, id), QPointF(-30, 12));
    // Never stored when not finite.
    AppNoteOffset::write(defaults, id, QPointF(inf, 0));
    EXPECT_EQ(AppNoteOffset::read(defaults, id), QPointF(-30, 12));

    AppNoteOffset::remove(defaults, id);
    EXPECT_FALSE(defaults.value(key).isValid());
}

} // namespace
