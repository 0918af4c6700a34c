#include "app/PanelPlacement.h"

#include <gtest/gtest.h>

using namespace PanelPlacement;

namespace {
// Up space: a 1920 x 1080 screen; y grows upwards.
const QRectF screen(0, 0, 1920, 1080);
const QSizeF board(390, 390);
const QSizeF note(250, 230);

struct BoardCase {
    const char *name;
    QRectF icon;
    QRectF visibleFrame;
    TrayEdge edge;
    QPointF origin;
    QPointF pivot; // relative to the board's top-left, y down
};
} // namespace

TEST(PanelPlacementTest, BoardHangsFromTheIconTowardTheInsideOfTheScreen)
{
    const BoardCase cases[] = {
        // Top panel, icon near the right: clamped 8 points inside, 6 below the panel.
        {"top right", {1800, 1056, 24, 24}, {0, 0, 1920, 1056}, TrayEdge::top, {1522, 660}, {290, 0}},
        // Top panel, icon in the middle: centred under it.
        {"top middle", {948, 1056, 24, 24}, {0, 0, 1920, 1056}, TrayEdge::top, {765, 660}, {195, 0}},
        // Icon at the left screen edge: the board stays 8 inside and the pivot 40 from its edge.
        {"top left edge", {4, 1056, 24, 24}, {0, 0, 1920, 1056}, TrayEdge::top, {8, 660}, {40, 0}},
        // Bottom panel: above the icon, pivot on the bottom edge.
        {"bottom", {1800, 0, 24, 24}, {0, 24, 1920, 1056}, TrayEdge::bottom, {1522, 30}, {290, 390}},
        // Left panel: to the right of the icon, centred on it, pivot on the left edge.
        {"left", {0, 500, 24, 24}, {24, 0, 1896, 1080}, TrayEdge::left, {30, 317}, {0, 195}},
        // Right panel, icon near the top: kept 8 inside, pivot 40 from the top corner.
        {"right", {1896, 1040, 24, 24}, {0, 0, 1896, 1080}, TrayEdge::right, {1500, 682}, {390, 40}},
        // No struts reported: the nearest screen edge decides.
        {"no strut top", {1800, 1056, 24, 24}, screen, TrayEdge::top, {1522, 660}, {290, 0}},
        {"no strut bottom", {1800, 0, 24, 24}, screen, TrayEdge::bottom, {1522, 30}, {290, 390}},
        {"no strut right", {1896, 500, 24, 24}, screen, TrayEdge::right, {1500, 317}, {390, 195}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardPlacement p = underStatusItem(c.icon, screen, c.visibleFrame, board);
        EXPECT_EQ(p.edge, c.edge);
        EXPECT_EQ(p.origin, c.origin);
        EXPECT_EQ(p.pivot, c.pivot);
    }
}

TEST(PanelPlacementTest, AnchorIsTheIconElseTheLastClickElseThePanelsTrayEnd)
{
    const QRectF topPanel(0, 0, 1920, 1056), bottomPanel(0, 24, 1920, 1056);
    const QRectF leftPanel(24, 0, 1896, 1080), rightPanel(0, 0, 1896, 1080);
    const struct {
        const char *name;
        QRectF icon;
        std::optional<QPointF> click;
        QRectF visibleFrame;
        std::optional<QPointF> origin; // none: the top-right fallback
        QPointF pivot;
    } cases[] = {
        {"icon geometry known", {1800, 1056, 24, 24}, QPointF(10, 10), topPanel, QPointF(1522, 660), {290, 0}},
        // A StatusNotifierItem tray: no geometry, the pointer was on the icon.
        {"click on a bottom panel", {}, QPointF(1810, 12), bottomPanel, QPointF(1522, 30), {288, 390}},
        {"click mid bottom panel", {}, QPointF(960, 12), bottomPanel, QPointF(765, 30), {195, 390}},
        {"click beats the panel guess", {}, QPointF(960, 1068), bottomPanel, QPointF(765, 672), {195, 0}},
        {"click, no panel reserved", {}, QPointF(960, 4), screen, QPointF(765, 10), {195, 390}},
        // Before any click: the tray end of the panel that reserves an edge.
        {"top panel", {}, std::nullopt, topPanel, QPointF(1522, 660), {350, 0}},
        {"bottom panel", {}, std::nullopt, bottomPanel, QPointF(1522, 30), {350, 390}},
        {"left panel", {}, std::nullopt, leftPanel, QPointF(30, 682), {0, 40}},
        {"right panel", {}, std::nullopt, rightPanel, QPointF(1500, 682), {390, 40}},
        {"top and bottom panels: top", {}, std::nullopt, {0, 24, 1920, 1032}, QPointF(1522, 660), {350, 0}},
        {"no panel", {}, std::nullopt, screen, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QRectF> anchor = trayAnchor(c.icon, c.click, screen, c.visibleFrame);
        ASSERT_EQ(anchor.has_value(), c.origin.has_value());
        if (!anchor)
            continue;
        const BoardPlacement p = underStatusItem(*anchor, screen, c.visibleFrame, board);
        EXPECT_EQ(p.origin, *c.origin);
        EXPECT_EQ(p.pivot, c.pivot);
        // Inward: the board stays inside the visible frame.
        EXPECT_TRUE(c.visibleFrame.contains(QRectF(p.origin, board)));
    }
    EXPECT_FALSE(trayAnchor({}, std::nullopt, QRectF(), QRectF()).has_value());
}

TEST(PanelPlacementTest, WithoutIconGeometryTheBoardSitsTopRight)
{
    const BoardPlacement p = topRightFallback({0, 0, 1920, 1056}, board);
    EXPECT_EQ(p.origin, QPointF(1502, 638));
    EXPECT_EQ(p.pivot, QPointF(195, 0));
}

TEST(PanelPlacementTest, PivotKeepsFortyPointsFromBothEdgesAndTheUpperBoundWins)
{
    EXPECT_EQ(pivotX({0, 0, 20, 20}, 0, 390), 40);
    EXPECT_EQ(pivotX({380, 0, 20, 20}, 0, 390), 350);
    EXPECT_EQ(pivotX({100, 0, 20, 20}, 0, 390), 110);
    EXPECT_EQ(pivotX({0, 0, 20, 20}, 0, 60), 20); // narrower than 80: w - 40
}

TEST(PanelPlacementTest, CascadeStepsDownLeftAndRestartsAtTheSeventh)
{
    const QRectF vf(0, 0, 1920, 1056);
    const struct {
        int count;
        QPointF origin;
    } cases[] = {{0, {1570, 806}}, {1, {1542, 778}}, {5, {1430, 666}}, {6, {1570, 806}}, {13, {1542, 778}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(cascadeOrigin(vf, note, c.count), c.origin);
    }
    // A screen smaller than the offsets: pinned to its left and bottom.
    EXPECT_EQ(cascadeOrigin({100, 50, 300, 200}, note, 3), QPointF(100, 50));
}

TEST(PanelPlacementTest, BesideARectangleLeftElseRightKeptInside)
{
    const QRectF vf(0, 0, 1920, 1056);
    const struct {
        const char *name;
        QRectF near;
        QRectF vf;
        QPointF origin;
    } cases[] = {
        {"left of the board", {1522, 660, 390, 390}, vf, {1256, 740}},
        {"board at the left edge goes right", {8, 660, 390, 390}, vf, {414, 740}},
        {"right side clamped to the frame", {0, 660, 1800, 390}, vf, {1658, 740}},
        {"kept 12 above the bottom", {500, -100, 390, 200}, vf, {234, 12}},
        {"kept 12 below the top", {500, 1000, 390, 200}, vf, {234, 814}},
        {"frame too low: the top bound wins", {500, 0, 390, 100}, {0, 0, 1920, 200}, {234, -42}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(besideOrigin(c.near, c.vf, note), c.origin);
    }
}

TEST(PanelPlacementTest, DropGrowsOutOfTheIconEdge)
{
    EXPECT_EQ(dropStartScale(TrayEdge::top), QSizeF(0.90, 0.62));
    EXPECT_EQ(dropStartScale(TrayEdge::bottom), QSizeF(0.90, 0.62));
    EXPECT_EQ(dropStartScale(TrayEdge::left), QSizeF(0.62, 0.90));
    EXPECT_EQ(tuckEndScale(TrayEdge::top), QSizeF(0.97, 0.90));
    EXPECT_EQ(tuckEndScale(TrayEdge::right), QSizeF(0.90, 0.97));
}
