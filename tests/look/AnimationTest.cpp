/*
 * Checks the spring as plain arithmetic first, then the animations that play a spring or an easing
 * curve. The running animation is moved by setting its time by hand, so no test waits or needs an
 * event loop. Values reach the test through one callback and the end through a second.
 */
#include "look/Animation.h"

#include <QObject>
#include <QSizeF>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using Animation::Spring;

TEST(AnimationTest, SpringStartsAtZeroOvershootsOnceAndSettles)
{
    const Spring board{1.0, 300.0, 24.0, 0.0}; // underdamped: damping ratio about 0.69
    EXPECT_DOUBLE_EQ(board.value(0.0), 0.0);
    const double settle = board.settlingDuration();
    EXPECT_GT(settle, 0.4);
    EXPECT_LT(settle, 0.8);
    EXPECT_NEAR(board.value(settle), 1.0, 0.001);
    double peak = 0;
    // The first overshoot of an underdamped spring is exp(-pi * r / sqrt(1 - r * r)). With r = 24
    // / (2 * sqrt(300)), about 0.69, the peak is near 1.05, between the two bounds below.
    for (double t = 0; t < settle; t += 0.001)
        peak = std::max(peak, board.value(t));
    EXPECT_GT(peak, 1.0); // a visible bounce
    EXPECT_LT(peak, 1.1);

    // The damping ratio is 40 / (2 * sqrt(100)) = 2. The 1e-12 only leaves room for rounding.
    const Spring stiff{1.0, 100.0, 40.0, 0.0}; // overdamped: never passes the target
    for (double t = 0; t < 2.0; t += 0.01)
        EXPECT_LE(stiff.value(t), 1.0 + 1e-12);
    EXPECT_NEAR(stiff.value(stiff.settlingDuration()), 1.0, 0.001);

    // Here 20 / (2 * sqrt(100)) is exactly 1, the border case where the underdamped formula would
    // divide by zero.
    const Spring critical{1.0, 100.0, 20.0, 0.0};
    EXPECT_NEAR(critical.value(critical.settlingDuration()), 1.0, 0.001);
}

TEST(AnimationTest, SpringAnimationFollowsTheSpringAndEndsOnTarget)
{
    QObject owner;
    QList<QSizeF> seen;
    bool done = false;
    const Spring spring{1.0, 300.0, 24.0, 0.0};
    QVariantAnimation *animation = Animation::spring(
        &owner, QSizeF(0.9, 0.62), QSizeF(1.0, 1.0), spring, [&](const QVariant &v) { seen.append(v.toSizeF()); },
        [&] { done = true; });
    ASSERT_NE(animation, nullptr);
    const int total = animation->totalDuration();
    animation->setCurrentTime(total / 4);
    ASSERT_FALSE(seen.isEmpty());
    // The height runs from 0.62 to 1.0, hence the factor 0.38. The time is the same whole-number
    // quarter as above, turned from milliseconds into seconds.
    const double expected = 0.62 + 0.38 * spring.value(total / 4 / 1000.0);
    EXPECT_NEAR(seen.last().height(), expected, 0.01);
    animation->setCurrentTime(total);
    // Compared exactly: at its settling time the spring is only known to be within 0.001 of 1, so
    // the last value has to be the target itself.
    EXPECT_EQ(seen.last(), QSizeF(1.0, 1.0));
    EXPECT_TRUE(done);
}

TEST(AnimationTest, ReduceMotionAppliesTheEndAtOnce)
{
    QObject owner;
    QVariant last;
    int doneCount = 0;
    // The final true asks for reduced motion: no animation comes back, and both callbacks have run
    // before the call returns.
    EXPECT_EQ(Animation::eased(
                  &owner, 0.0, 1.0, 160, Animation::easeOut(), [&](const QVariant &v) { last = v; },
                  [&] { ++doneCount; }, true),
              nullptr);
    EXPECT_EQ(last.toDouble(), 1.0);
    EXPECT_EQ(Animation::spring(
                  &owner, 0.0, 1.0, Spring{}, [&](const QVariant &v) { last = v; }, [&] { ++doneCount; }, true),
              nullptr);
    EXPECT_EQ(doneCount, 2);
}

TEST(AnimationTest, EasingCurvesMatchTheirTimingFunctions)
{
    // ease-in starts slow, ease-out ends slow, both reach 1.
    EXPECT_LT(Animation::easeIn().valueForProgress(0.25), 0.25);
    EXPECT_GT(Animation::easeOut().valueForProgress(0.25), 0.25);
    EXPECT_NEAR(Animation::easeInOut().valueForProgress(0.5), 0.5, 1e-3);
    for (const QEasingCurve &c : {Animation::easeIn(), Animation::easeOut(), Animation::easeInOut()})
        EXPECT_NEAR(c.valueForProgress(1.0), 1.0, 1e-9);
}
