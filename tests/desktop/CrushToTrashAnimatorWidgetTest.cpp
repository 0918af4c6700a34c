/*
 * Runs CrushToTrashAnimator::play with its surroundings replaced, so that a whole crush can be
 * checked without waiting. The fixture installs services that read its own flags, clock and Trash
 * rectangle, and that store delayed steps instead of timing them. A flight test calls play(),
 * looks at the overlay and the stored steps, then calls runSteps() to carry the crush to its end.
 * The choice of screen is tested apart from this, as a plain function of rectangles.
 */
#include "desktop/CrushOverlayWindow.h"
#include "desktop/CrushToTrashAnimator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

QList<CrushOverlayWindow *> overlays()
{
    // Windows closed through deleteLater() stay listed until this event is delivered, and no event
    // loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<CrushOverlayWindow *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *overlay = qobject_cast<CrushOverlayWindow *>(widget))
            found.append(overlay);
    }
    return found;
}

// Collaborators of a crush under the test's control: the clock stands still and the delayed
// steps wait until the test runs them.
class CrushToTrashAnimatorWidgetTest : public ::testing::Test {
protected:
    // The time is a delay in seconds from the call to play(), not a reading of the clock, which
    // stands at 50.
    struct Step {
        double at;
        std::function<void()> run;
    };

    void SetUp() override
    {
        // The services hand out real screens, so the platform must provide at least one.
        ASSERT_FALSE(QGuiApplication::screens().isEmpty());
        CrushToTrashAnimator::Services s;
        s.compositorActive = [this] { return compositor; };
        s.screens = [this] { return noScreens ? QList<QScreen *>() : QGuiApplication::screens(); };
        s.mainScreen = [] { return QGuiApplication::primaryScreen(); };
        // Counting the lookups lets the guard test prove that play() gave up before it asked for
        // the Trash.
        s.trashFrame = [this](QScreen *) {
            ++trashLookups;
            return trash;
        };
        s.mediaTime = [this] { return now; };
        s.schedule = [this](double seconds, std::function<void()> step) {
            steps.push_back({seconds, std::move(step)});
        };
        s.landingFeedback = [this] { ++landings; };
        CrushToTrashAnimator::setServices(std::move(s));
    }

    void TearDown() override
    {
        // The installed services capture this fixture, so they must be gone before it is
        // destroyed.
        CrushToTrashAnimator::resetServices();
        for (CrushOverlayWindow *overlay : overlays())
            delete overlay;
    }

    // Keeps the order in which the steps were scheduled, so it has to be read before runSteps()
    // sorts and empties the list.
    std::vector<double> stepTimes() const
    {
        std::vector<double> times;
        for (const Step &step : steps)
            times.push_back(step.at);
        return times;
    }

    void runSteps()
    {
        // Sorted by delay alone; steps with equal delays keep the order in which they were
        // scheduled.
        std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.at < b.at; });
        // The steps run from a local list, so one that schedules another cannot disturb the loop;
        // the new step waits for the next call. The clear() puts the moved-from vector into a
        // known empty state.
        std::vector<Step> due = std::move(steps);
        steps.clear();
        for (Step &step : due)
            step.run();
    }

    bool compositor = true;
    bool noScreens = false;
    // A 40-point Trash whose ball end point is (400, 143.2); the card sits 100 points above it.
    QRectF trash{380, 100, 40, 40};
    QPointF cardCentre{400, 243.2};
    double now = 50;
    int trashLookups = 0;
    int landings = 0;
    std::vector<Step> steps;
};

TEST_F(CrushToTrashAnimatorWidgetTest, GuardsCompleteBeforePlayReturnsAndShowNothing)
{
    struct Case {
        const char *name;
        QRectF from;
        bool reduceMotion;
        bool compositor;
        bool noScreens;
    };
    const double nan = std::nan("");
    // Each row breaks one condition and meets the others, so a failure names the guard at fault.
    // The rows with a side of 1 stay below the smallest size that flies, which is 2.
    const Case cases[] = {
        {"reduce motion", QRectF(100, 100, 200, 200), true, true, false},
        {"zero rectangle", QRectF(), false, true, false},
        {"one point wide", QRectF(100, 100, 1, 200), false, true, false},
        {"one point high", QRectF(100, 100, 200, 1), false, true, false},
        {"negative size", QRectF(100, 100, -50, 200), false, true, false},
        {"not finite", QRectF(nan, 100, 200, 200), false, true, false},
        {"no screen", QRectF(100, 100, 200, 200), false, true, true},
        {"no compositor", QRectF(100, 100, 200, 200), false, false, false},
    };
    for (const Case &c : cases) {
        compositor = c.compositor;
        noScreens = c.noScreens;
        int completions = 0;
        CrushToTrashAnimator::play(c.from, Qt::yellow, c.reduceMotion, [&completions] { ++completions; });
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_TRUE(overlays().isEmpty()) << c.name;
        EXPECT_TRUE(steps.empty()) << c.name;
        // The count is never reset between rows, so it must still be 0 after the last.
        EXPECT_EQ(trashLookups, 0) << c.name;
    }
}

TEST_F(CrushToTrashAnimatorWidgetTest, FlightLandsCompletesOnceAndClosesAtItsMoments)
{
    int completions = 0;
    // Two points square is enough to fly.
    CrushToTrashAnimator::play(QRectF(cardCentre - QPointF(1, 1), QSizeF(2, 2)), Qt::yellow, false,
                               [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(trashLookups, 1);
    const QList<CrushOverlayWindow *> shown = overlays();
    ASSERT_EQ(shown.size(), 1);
    CrushOverlayWindow *overlay = shown.front();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(overlay->isActiveWindow());
    ASSERT_NE(overlay->stage(), nullptr);
    // The animation starts a hundredth of a second after the clock reading taken by play().
    EXPECT_DOUBLE_EQ(overlay->stage()->timeline().timeline().startTime, now + 0.01);

    // S is 100 points from E: land 1.00, completion 1.16, close 1.47.
    const std::vector<double> times = stepTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 1.00, 1e-9);
    EXPECT_NEAR(times[1], 1.16, 1e-9);
    // A distance of 100 points gives a total of 1.42; the window closes 0.05 after that, once the
    // last frame has passed.
    EXPECT_NEAR(times[2], 1.47, 1e-9);

    runSteps();
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(overlays().isEmpty());
}

TEST_F(CrushToTrashAnimatorWidgetTest, CompletionRunsOnceEvenWhenTheOverlayWentAwayEarly)
{
    int completions = 0;
    CrushToTrashAnimator::play(QRectF(300, 200, 120, 90), Qt::cyan, false, [&] { ++completions; });
    ASSERT_EQ(overlays().size(), 1);
    // Destroys the window while its three steps are still pending. They must cope with its absence
    // and still report the landing and the completion.
    delete overlays().front();
    runSteps();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(overlays().isEmpty());
}

TEST_F(CrushToTrashAnimatorWidgetTest, OverlappingCrushesEachHaveTheirOwnOverlayAndSteps)
{
    int first = 0;
    int second = 0;
    CrushToTrashAnimator::play(QRectF(100, 100, 200, 150), Qt::yellow, false, [&] { ++first; });
    // The second crush starts while the first is under way. Its steps carry their own delays, so
    // runSteps() mixes the two sets by delay without this offset.
    now += 0.2;
    CrushToTrashAnimator::play(QRectF(500, 300, 200, 150), Qt::green, false, [&] { ++second; });
    EXPECT_EQ(overlays().size(), 2);
    // Three steps for each crush: landing, completion and closing.
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(trashLookups, 2);
    runSteps();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(landings, 2);
    EXPECT_TRUE(overlays().isEmpty());
}

TEST(CrushScreenChoiceTest, TheScreenHoldingTheCentreElseTheMainElseTheFirst)
{
    const QList<QRectF> frames{QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024), QRectF(-1280, 200, 1280, 800)};
    struct Case {
        QPointF centre;
        // An index into the frames. Both -1 and 7 name no frame in a list of three, so the choice
        // falls to the first.
        int main;
        int expected;
    };
    // At x = 1920 the first two frames touch: the point is outside the first, whose right edge is
    // excluded, and inside the second.
    const Case cases[] = {
        {{100, 100}, 1, 0},   {{2000, 500}, 0, 1}, {{1920, 500}, 0, 1}, // the left edge belongs to the screen
        {{-10, 500}, 0, 2},   {{500, 5000}, 1, 1},                      // on no screen: the main one
        {{500, 5000}, -1, 0},                                           // no main screen: the first
        {{500, 5000}, 7, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CrushToTrashAnimator::chosenScreenIndex(c.centre, frames, c.main), c.expected)
            << c.centre.x() << "," << c.centre.y();
    // With no frames there is no first one to fall back on, even though the main index is 0.
    EXPECT_EQ(CrushToTrashAnimator::chosenScreenIndex({0, 0}, {}, 0), -1);
}

} // namespace
