// The crush on a real display, run by the end-to-end scripts (tests/e2e/test_crush_*.sh)
// under Xvfb with and without a compositor. Skipped elsewhere.
#include "desktop/CrushOverlayWindow.h"
#include "desktop/CrushToTrashAnimator.h"
#include "platform/Compositor.h"
#include "platform/ScreenCoordinates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the first crush window among the application's top-level widgets, or nullptr when there
// is none. A window waiting for deferred deletion is still listed, so callers that wait for it to
// go must flush those deletes first.
CrushOverlayWindow *overlay()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<CrushOverlayWindow *>(widget))
            return found;
    }
    return nullptr;
}

// Paper pixels outside `away` (screen pixels).
int paperPixels(const QImage &image, const QRect &away = QRect())
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (away.contains(x, y))
                continue;
            // The note's #FFE169 is (255, 225, 105): it passes each limit, with red minus blue at
            // 150. A grey has equal channels, so that difference is 0 and it fails.
            const QColor c = image.pixelColor(x, y);
            // Paper yellow and its shades, never the grey desktop.
            if (c.red() > 140 && c.green() > 110 && c.blue() < 120 && c.red() - c.blue() > 70)
                ++count;
        }
    }
    return count;
}

// The note: a 250 x 230 card at the top left of the screen, in up space.
QRectF noteRect()
{
    // In up space y is the lower edge: 350 below the screen's top plus a height of 230 leaves a
    // gap of 120 above the card, the same as on its left.
    const QRectF screen = ScreenCoordinates::frame(QGuiApplication::primaryScreen());
    return {screen.x() + 120, screen.y() + screen.height() - 350, 250, 230};
}

TEST(CrushLiveWidgetTest, WithoutACompositorTheCrushCompletesAtOnce)
{
    if (qgetenv("VASTRELKIN_CRUSH_LIVE") != "plain")
        GTEST_SKIP() << "runs on a display without a compositor";
    ASSERT_FALSE(compositorActive());
    int completions = 0;
    CrushToTrashAnimator::play(noteRect(), QColor("#FFE169"), false, [&] { ++completions; });
    // No event loop has run since play(), so a count of 1 means the callback ran inside the call.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST(CrushLiveWidgetTest, WithACompositorTheBallFliesAndCompletesOnce)
{
    if (qgetenv("VASTRELKIN_CRUSH_LIVE") != "composited")
        GTEST_SKIP() << "runs on a display with a compositor";
    ASSERT_TRUE(compositorActive());
    int completions = 0;
    QElapsedTimer since;
    // Started before play(), so the measured time cannot come out shorter than the crush itself.
    since.start();
    CrushToTrashAnimator::play(noteRect(), QColor("#FFE169"), false, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    CrushOverlayWindow *window = overlay();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->stage(), nullptr);
    // Copied, because the fade time is needed after the window that owns the stage may be gone.
    const CrushGeometry geometry = window->stage()->timeline().geometry();

    // In flight: what the compositor shows has paper away from where the card was.
    const QRect card = ScreenCoordinates::toQt(noteRect()).toAlignedRect().adjusted(-40, -40, 40, 40);
    // Declared outside the wait so that the last grab can still be saved when the wait times out.
    QImage shot;
    const bool flying = QTest::qWaitFor(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return completions == 0 && paperPixels(shot, card) > 300;
        },
        3000);
    if (const QByteArray path = qgetenv("VASTRELKIN_CRUSH_SHOT"); !path.isEmpty())
        shot.save(QString::fromLocal8Bit(path));
    EXPECT_TRUE(flying) << "the paper ball was never on screen away from the card before the crush completed";
    EXPECT_NE(QGuiApplication::focusWindow(), window->windowHandle());
    EXPECT_EQ(completions, 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return completions > 0; }, 4000));
    const qint64 completedAt = since.elapsed();
    // The fade moment is in seconds; 20 ms are allowed for timer rounding.
    EXPECT_GE(completedAt, qint64(geometry.fade * 1000) - 20);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return overlay() == nullptr;
        },
        2000));
    // Counted again once the window is gone, so a second call made while closing would show.
    EXPECT_EQ(completions, 1);
}

} // namespace
