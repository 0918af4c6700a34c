/*
 * Checks the geometry and timing of the crush as plain numbers, with no window or painting.
 * CrushGeometry::make turns a card, a screen and a Trash rectangle into positions and moments,
 * CrushTimeline builds keyed tracks from them, and frameAt samples those tracks at an absolute
 * time in seconds. The tests share one fixed screen and Trash, so the place of the card's centre
 * relative to endPoint decides distance, spin and arc. Coordinates have y growing upwards. The
 * curve and track tests use the building blocks directly, apart from any geometry.
 */
#include "desktop/CrushTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
const QRectF screen(0, 0, 3000, 3000);
// A 40-point Trash at (500, 0): mouth line 31.2, so the ball ends at E = (520, 43.2).
const QRectF trash(500, 0, 40, 40);
// x is the Trash's middle, 500 + 40 / 2. y is 12 above the mouth line, which lies at 0.78 of the
// Trash's height: 0.78 * 40 + 12 = 43.2.
const QPointF endPoint(520, 43.2);

// The flight starts from the card's centre, so tests place that and derive the corner. A 200 x 120
// card centred on (100, 700) has its origin at (0, 640).
QRectF cardCentredOn(QPointF centre, QSizeF size = {200, 120})
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

TEST(CrushTimelineTest, FlightAndItsMomentsFollowTheDistanceToTheTrash)
{
    struct Case {
        double distance;
        double flight, land, fade, total;
    };
    // The rows for 180, 600 and 900 points fit a flight of 0.42 + distance / 3000; those for 100
    // and 2000 show it held at 0.48 and 0.72. In each row landing is 0.52 after the start plus the
    // flight, the fade ends 0.16 later and the total adds another 0.26. For 600: 0.62, 1.14, 1.30,
    // 1.56.
    const Case cases[] = {
        {100, 0.48, 1.00, 1.16, 1.42}, {600, 0.62, 1.14, 1.30, 1.56}, {2000, 0.72, 1.24, 1.40, 1.66},
        {180, 0.48, 1.00, 1.16, 1.42}, {900, 0.72, 1.24, 1.40, 1.66},
    };
    for (const Case &c : cases) {
        // The card sits straight above the end point, so the distance is purely vertical and
        // equals the row's number.
        const CrushGeometry g =
            CrushGeometry::make(cardCentredOn(endPoint + QPointF(0, c.distance)), screen, trash, Qt::yellow);
        EXPECT_NEAR(g.distance, c.distance, 1e-9);
        EXPECT_NEAR(g.flight, c.flight, 1e-9) << c.distance;
        EXPECT_NEAR(g.land, c.land, 1e-9) << c.distance;
        EXPECT_NEAR(g.fade, c.fade, 1e-9) << c.distance;
        EXPECT_NEAR(g.total, c.total, 1e-9) << c.distance;
    }
}

TEST(CrushTimelineTest, GeometryIsTakenRelativeToTheChosenScreen)
{
    // A screen left of the primary one: its origin is subtracted from the card and the Trash.
    const QRectF left(-1280, 0, 1280, 1024);
    // The card's centre is (-950, 550); subtracting the origin -1280 gives x = 330. The Trash
    // moves from -300 to 980 in the same way, with its middle at 1020.
    const CrushGeometry g = CrushGeometry::make(QRectF(-1000, 500, 100, 100), left, QRectF(-300, 10, 80, 60), Qt::red);
    EXPECT_EQ(g.start, QPointF(330, 550));
    EXPECT_EQ(g.trash, QRectF(980, 10, 80, 60));
    EXPECT_NEAR(g.mouthLine, 10 + 0.78 * 60, 1e-9);
    EXPECT_EQ(g.end, QPointF(1020, g.mouthLine + 12));
    // The ring is centred on the Trash itself, at 10 + 60 / 2 = 40, not on the mouth line at 56.8.
    EXPECT_EQ(g.ringCenter, QPointF(1020, 40));
    EXPECT_EQ(g.cardSize, QSizeF(100, 100));
}

TEST(CrushTimelineTest, BallScaleFollowsTheTrashWidthUpToALimit)
{
    EXPECT_NEAR(CrushGeometry::ballScaleFor(40), 0.55 * 40 / 46, 1e-12);
    EXPECT_NEAR(CrushGeometry::ballScaleFor(40), 0.478, 5e-4);
    // Unlimited, the formula would give 0.55 * 80 / 46, about 0.96, so this width shows the cap.
    EXPECT_DOUBLE_EQ(CrushGeometry::ballScaleFor(80), 0.8);
}

TEST(CrushTimelineTest, SpinDirectionAndArcHeightDependOnWhereTheTrashIs)
{
    struct Case {
        QPointF start;
        double lastRotation;
        double controlY;
    };
    // The ball turns from 0.5 radians through 2.4 pi, which is 1.2 turns: negative when the Trash
    // is to the right or straight below the card, positive when it is to the left. The control
    // point stays above the Trash's middle, 170 higher than the higher of start and end, so the
    // path arches even when the card starts below the Trash.
    const Case cases[] = {
        {{100, 800}, 0.5 - 2.4 * pi, 800 + 170},         // Trash to the right, start higher than E
        {{520, 800}, 0.5 - 2.4 * pi, 800 + 170},         // straight above
        {{900, 800}, 0.5 + 2.4 * pi, 800 + 170},         // Trash to the left
        {{100, 20}, 0.5 - 2.4 * pi, endPoint.y() + 170}, // start lower than E
        {{100, 43.2}, 0.5 - 2.4 * pi, 43.2 + 170},       // level with E
    };
    for (const Case &c : cases) {
        const CrushTimeline timeline(CrushGeometry::make(cardCentredOn(c.start), screen, trash, Qt::blue), 0);
        EXPECT_DOUBLE_EQ(timeline.imageRotation.values.back(), c.lastRotation) << c.start.x();
        EXPECT_EQ(timeline.geometry().control, QPointF(520, c.controlY)) << c.start.x() << "," << c.start.y();
    }
}

// An independent cubic Bezier evaluation: the x of the curve is inverted by bisection.
double bezierAt(QPointF c1, QPointF c2, double x)
{
    // One coordinate of a cubic whose ends are fixed at 0 and 1: the term for the first end
    // vanishes and the last one has weight 1.
    const auto coord = [](double a, double b, double t) {
        return 3 * (1 - t) * (1 - t) * t * a + 3 * (1 - t) * t * t * b + t * t * t;
    };
    double lo = 0;
    double hi = 1;
    // Bisection works because x only rises with the parameter while both control x values lie in 0
    // to 1. Eighty halvings go past the precision of a double.
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        (coord(c1.x(), c2.x(), mid) < x ? lo : hi) = mid;
    }
    return coord(c1.y(), c2.y(), (lo + hi) / 2);
}

TEST(CrushTimelineTest, CurvesFollowTheirControlPointsAndMeetTheEndsExactly)
{
    const CubicCurve curves[] = {CubicCurve::crushEase(), CubicCurve::easeInEaseOut(), CubicCurve::easeIn(),
                                 CubicCurve::easeOut()};
    EXPECT_EQ(curves[0].control1(), QPointF(0.5, 0));
    EXPECT_EQ(curves[0].control2(), QPointF(0.2, 1));
    for (const CubicCurve &curve : curves) {
        // The ends are compared exactly, while the points between have a tolerance of 2e-3 for an
        // approximate solver. An error at an end would make tracks miss their key values.
        EXPECT_EQ(curve.valueAt(0), 0);
        EXPECT_EQ(curve.valueAt(1), 1);
        for (double x : {0.1, 0.25, 0.5, 0.75, 0.9})
            EXPECT_NEAR(curve.valueAt(x), bezierAt(curve.control1(), curve.control2(), x), 2e-3)
                << curve.control1().x() << " at " << x;
    }
}

TEST(CrushTimelineTest, AnimatePadsTheKeysAndNormalisesTheirTimes)
{
    // Starts at 10 and lasts 2 seconds. Keys are given as seconds from the start and stored as
    // fractions, so 0.5 becomes 0.25 and 1.5 becomes 0.75; the first and last values are repeated
    // at 0 and 1.
    const Timeline timeline{10, 2};
    const Track<double> track = timeline.animate<double>({{0.5, 1}, {1.5, 3}});
    EXPECT_EQ(track.keyTimes, (std::vector<double>{0, 0.25, 0.75, 1}));
    EXPECT_EQ(track.values, (std::vector<double>{1, 1, 3, 3}));
    EXPECT_FALSE(track.ease.has_value());

    // Keys already at both ends are not doubled; a key past the end is clamped.
    const Track<double> full = timeline.animate<double>({{0, 5}, {2, 6}, {3, 7}});
    // The key at 3 would be 1.5 and is held at 1. It stays as a second key there instead of being
    // dropped.
    EXPECT_EQ(full.keyTimes, (std::vector<double>{0, 1, 1}));
    EXPECT_TRUE(timeline.animate<double>({}).isEmpty());

    // Before the start and after the end every track holds its first and last values.
    EXPECT_EQ(timeline.fraction(9), 0);
    EXPECT_EQ(timeline.fraction(11), 0.5);
    EXPECT_EQ(timeline.fraction(13), 1);
}

TEST(CrushTimelineTest, TracksInterpolatePerSegmentAndMeetAtKeys)
{
    const Timeline timeline{0, 1};
    const Track<double> linear = timeline.animate<double>({{0, 0}, {0.5, 10}, {1, 0}});
    const Track<double> eased = timeline.animate<double>({{0, 0}, {0.5, 10}, {1, 0}}, CubicCurve::easeInEaseOut());
    struct Case {
        double fraction;
        double linear;
    };
    // The fractions -1 and 2 lie outside the track and take its end values.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25, 5}, {0.5, 10}, {0.75, 5}, {1, 0}, {2, 0}};
    for (const Case &c : cases)
        EXPECT_NEAR(linear.valueAt(c.fraction), c.linear, 1e-12) << c.fraction;
    // The curve shapes each segment but keeps the key values at the boundaries.
    EXPECT_EQ(eased.valueAt(0.5), 10);
    EXPECT_EQ(eased.valueAt(0), 0);
    EXPECT_NEAR(eased.valueAt(0.25), 5, 1e-9); // ease-in-out is symmetric about its middle
    // Fraction 0.1 is a fifth of the way into the first segment, where linear gives 2 and the slow
    // start of the ease lags behind.
    EXPECT_LT(eased.valueAt(0.1), linear.valueAt(0.1));

    // A zero-length segment jumps to its end value.
    const Track<double> step = timeline.animate<double>({{0.5, 1}, {0.5, 2}});
    // Padding makes the keys 0, 0.5, 0.5, 1 with values 1, 1, 2, 2; at the shared time the later
    // key wins.
    EXPECT_EQ(step.valueAt(0.5), 2);
}

TEST(CrushTimelineTest, FramesShowTheKeyMomentsOfTheFlight)
{
    const QPointF start(100, 700);
    // The start time is 5, not 0, so a frame that ignored it would fail. Unequal card sides keep
    // scaleX and scaleY apart.
    const CrushTimeline t(CrushGeometry::make(cardCentredOn(start, {200, 100}), screen, trash, Qt::green), 5);
    const CrushGeometry &g = t.geometry();

    const CrushFrame begin = t.frameAt(5);
    EXPECT_EQ(begin.card.transform, CardTransform{});
    EXPECT_EQ(begin.card.opacity, 1);
    EXPECT_EQ(begin.card.cornerRadius, 8);
    EXPECT_EQ(begin.ball.opacity, 0);
    // The ball is already in place under the card, but hidden until the card has crumpled.
    EXPECT_EQ(begin.ball.position, start);

    const CrushFrame crumpled = t.frameAt(5.4);
    // Each axis is scaled by its own factor, 0.207 and 0.414, so the oblong card ends as a square
    // of 41.4, which is 0.9 of the 46-point ball.
    EXPECT_NEAR(crumpled.card.transform.scaleX, 41.4 / 200, 1e-9);
    EXPECT_NEAR(crumpled.card.transform.scaleY, 41.4 / 100, 1e-9);
    EXPECT_NEAR(crumpled.card.transform.rotation, 0.35, 1e-9);
    EXPECT_EQ(crumpled.card.opacity, 0);
    EXPECT_NEAR(crumpled.card.cornerRadius, 45, 1e-9);

    // Half-way through the flight the ball is on the arc's 14th sample.
    const CrushFrame midway = t.frameAt(5 + 0.52 + g.flight / 2);
    // The flight starts 0.52 after the beginning, so half a flight later the arc parameter is 0.5.
    EXPECT_NEAR(midway.ball.position.x(), g.arcPoint(0.5).x(), 1e-9);
    EXPECT_NEAR(midway.ball.position.y(), g.arcPoint(0.5).y(), 1e-9);
    EXPECT_EQ(midway.ball.opacity, 1);

    const CrushFrame landed = t.frameAt(5 + g.land);
    EXPECT_NEAR(landed.ball.position.x(), g.end.x(), 1e-9);
    EXPECT_NEAR(landed.ball.position.y(), g.end.y(), 1e-9);
    EXPECT_NEAR(landed.ball.squash.x, g.ballScale, 1e-9);

    const CrushFrame gone = t.frameAt(5 + g.fade + 0.01);
    EXPECT_NEAR(gone.ball.opacity, 0, 1e-9);
    // The ball ends a full 46 points below the mouth line, in the part that the ball mask cuts
    // off.
    EXPECT_NEAR(gone.ball.position.y(), g.mouthLine - 46, 1e-9);
    EXPECT_NEAR(gone.ball.squash.y, 0.85 * g.ballScale, 1e-9);

    const CrushFrame last = t.frameAt(5 + g.total);
    EXPECT_EQ(last.ring.opacity, 0);
    EXPECT_DOUBLE_EQ(last.ring.scale, 1.75);
    EXPECT_DOUBLE_EQ(last.ring.side, 38);
    // The ball disappears below the mouth line in a column six points wider than the Trash.
    EXPECT_EQ(last.ballMask, QRectF(494, -200, 52, g.mouthLine + 200));
}

TEST(CrushTimelineTest, SparklesBurstFromTheMouthOverTheirArc)
{
    const CrushTimeline t(CrushGeometry::make(cardCentredOn({100, 700}), screen, trash, Qt::green), 0);
    const CrushGeometry &g = t.geometry();
    const CrushFrame end = t.frameAt(g.land + 0.3);
    for (int i = 0; i < crushSparkleCount; ++i) {
        // Odd sparkles fly 22 points and even ones 16, measured from the middle of the mouth.
        // Directions start at 30 degrees and step by 24, so the second one points to 54.
        const double r = i % 2 ? 22 : 16;
        const double degrees = 30 + 24 * i;
        const QPointF offset = end.sparkles[std::size_t(i)].position - QPointF(520, g.mouthLine);
        EXPECT_NEAR(std::hypot(offset.x(), offset.y()), r, 1e-9) << i;
        EXPECT_NEAR(std::atan2(offset.y(), offset.x()) * 180 / pi, degrees, 1e-9) << i;
        EXPECT_EQ(end.sparkles[std::size_t(i)].opacity, 0);
        EXPECT_NEAR(end.sparkles[std::size_t(i)].scale, 0.3, 1e-12);
    }
}

TEST(CrushTimelineTest, DebrisRowsMatchTheirTable)
{
    struct Row {
        double width, height;
        bool dark;
        double speed, life, angleDegrees;
        int turns;
    };
    // Sizes and spin directions alternate between even and odd rows; darkness and lifetime repeat
    // every three. The speeds fit 150 + (37 * i) % 110: row 3 gives 111 % 110 = 1, hence 151.
    const Row rows[crushDebrisCount] = {
        {4, 5.6, true, 150, 0.50, 21.25, 2},  {3, 4.2, false, 187, 0.56, 40.89, -2},
        {4, 5.6, false, 224, 0.62, 60.53, 2}, {3, 4.2, true, 151, 0.50, 80.18, -2},
        {4, 5.6, false, 188, 0.56, 99.82, 2}, {3, 4.2, false, 225, 0.62, 119.47, -2},
        {4, 5.6, true, 152, 0.50, 139.11, 2}, {3, 4.2, false, 189, 0.56, 158.75, -2},
    };
    for (int i = 0; i < crushDebrisCount; ++i) {
        const DebrisScrap scrap = DebrisScrap::row(i);
        const Row &row = rows[i];
        EXPECT_EQ(scrap.size.width(), row.width) << i;
        EXPECT_NEAR(scrap.size.height(), row.height, 1e-12) << i;
        EXPECT_EQ(scrap.dark, row.dark) << i;
        EXPECT_EQ(scrap.speed, row.speed) << i;
        EXPECT_NEAR(scrap.life, row.life, 1e-12) << i;
        // The table's angles are rounded to two decimals, so they can be off by up to 0.005
        // degrees.
        EXPECT_NEAR(scrap.angle * 180 / pi, row.angleDegrees, 0.006) << i;
        EXPECT_DOUBLE_EQ(scrap.finalRotation, row.turns * 2 * pi) << i;
    }

    // Each scrap flies out and falls under 450 points per second squared, fading at its end.
    const QPointF start(300, 600);
    const CrushTimeline t(CrushGeometry::make(cardCentredOn(start), screen, trash, QColor(200, 100, 50)), 0);
    const auto &tracks = t.debris[2];
    ASSERT_EQ(tracks.position.values.size(), 13u); // 11 keys padded at both ends
    // This is row 2's whole lifetime. Scraps set off 0.3 after the start, so the frame at 0.92 is
    // the scrap's last, about 173 points lower than straight flight would take it.
    const double u = 0.62;
    const QPointF landed = t.frameAt(0.3 + u).debris[2].position;
    EXPECT_NEAR(landed.x(), start.x() + std::cos(tracks.scrap.angle) * 224 * u, 1e-9);
    EXPECT_NEAR(landed.y(), start.y() + std::sin(tracks.scrap.angle) * 224 * u - 450 * u * u, 1e-9);
    EXPECT_EQ(t.frameAt(0.3 + u).debris[2].opacity, 0);
    // At an age of 0.2 the scrap is still fully opaque; the fade comes later in its life.
    EXPECT_EQ(t.frameAt(0.5).debris[2].opacity, 1);
    EXPECT_EQ(t.debris[2].color, QColor(200, 100, 50));
    // Row 0 is dark, so each channel is the paper's times 0.7. Float factors keep the rounding in
    // step with the colour's own, as the comparison is exact.
    EXPECT_EQ(t.debris[0].color, QColor::fromRgbF(0.7f * 200 / 255, 0.7f * 100 / 255, 0.7f * 50 / 255));
}

} // namespace
