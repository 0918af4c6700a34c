/*
 * Launches one crush flight: it picks a screen, builds the geometry and the timeline, hands them
 * to an overlay window, and schedules the landing, the completion and the overlay's dismissal.
 * What it needs of the desktop comes through one process-wide set of functions, which setServices
 * replaces and resetServices restores. A flight copies that set before it starts, so a replacement
 * made meanwhile affects later flights only. Once the overlay plays, play returns at once and the
 * rest happens in the scheduled steps.
 */
#include "desktop/CrushToTrashAnimator.h"

#include "desktop/CrushOverlayWindow.h"
#include "desktop/CrushStage.h"
#include "desktop/CrushTimeline.h"
#include "desktop/DockTrashLocator.h"
#include "desktop/FillEmptyServices.h"
#include "platform/Compositor.h"
#include "platform/ScreenCoordinates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

CrushToTrashAnimator::Services defaults()
{
    CrushToTrashAnimator::Services s;
    s.compositorActive = [] { return compositorActive(); };
    s.screens = [] { return QGuiApplication::screens(); };
    s.mainScreen = []() -> QScreen * {
        if (const QWindow *focus = QGuiApplication::focusWindow())
            return focus->screen();
        return QGuiApplication::primaryScreen();
    };
    s.trashFrame = [](QScreen *screen) { return DockTrashLocator::trashFrame(screen); };
    // The clock starts at the first call and is shared by later ones, so the values are only
    // meaningful relative to each other.
    s.mediaTime = [] {
        static QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return double(clock.nsecsElapsed()) / 1e9;
    };
    s.schedule = [](double seconds, std::function<void()> step) {
        // Rounded to whole milliseconds and never negative: 0.0126 s becomes 13 ms.
        const int ms = std::max(0, int(std::lround(seconds * 1000)));
        // The application object is the timer's context, so a step still waiting when that object
        // goes away is dropped.
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(step));
    };
    s.landingFeedback = [] {}; // the shell installs the haptic tap and the sound
    return s;
}

CrushToTrashAnimator::Services &installed()
{
    static CrushToTrashAnimator::Services services = defaults();
    return services;
}

bool isFinite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

} // namespace

void CrushToTrashAnimator::setServices(Services services)
{
    fillEmptyServices(services, defaults(), &Services::compositorActive, &Services::screens, &Services::mainScreen,
                      &Services::trashFrame, &Services::mediaTime, &Services::schedule, &Services::landingFeedback);
    installed() = std::move(services);
}

void CrushToTrashAnimator::resetServices() { installed() = defaults(); }

int CrushToTrashAnimator::chosenScreenIndex(const QPointF &centre, const QList<QRectF> &frames, int mainIndex)
{
    if (frames.isEmpty())
        return -1;
    const int containing = ScreenCoordinates::indexOfFrameContaining(centre, frames);
    if (containing >= 0)
        return containing;
    // play passes -1 when the main screen is not in its list; that, like any index out of range,
    // falls through to the first frame.
    if (mainIndex >= 0 && mainIndex < frames.size())
        return mainIndex;
    return 0;
}

void CrushToTrashAnimator::play(const QRectF &from, const QColor &paperColor, bool reduceMotion,
                                std::function<void()> completion, const QImage &picture)
{
    // Holds `completion` by reference, so it may be called only before the move into the scheduled
    // step further down.
    const auto finishNow = [&completion] {
        if (completion)
            completion();
    };
    // A rectangle that is not finite cannot be flown from; it counts as too small.
    if (reduceMotion || !isFinite(from) || !(from.width() > 1) || !(from.height() > 1))
        return finishNow();

    const Services services = installed();
    const QList<QScreen *> screens = services.screens();
    if (screens.isEmpty())
        return finishNow();
    // Translucency needs a compositor; without one the overlay would black out the screen.
    if (!services.compositorActive())
        return finishNow();

    // Kept in the order of `screens`, so that one index serves both lists.
    QList<QRectF> frames;
    for (const QScreen *screen : screens)
        frames.append(ScreenCoordinates::frame(screen));
    const int index = chosenScreenIndex(from.center(), frames, int(screens.indexOf(services.mainScreen())));
    QScreen *screen = screens.at(index);

    QPointer<CrushOverlayWindow> overlay = new CrushOverlayWindow(screen);
    overlay->show();
    overlay->raise();

    QRectF trash = services.trashFrame(screen);
    if (!isFinite(trash))
        trash = QRectF();
    const CrushGeometry geometry = CrushGeometry::make(from, frames.at(index), trash, paperColor);
    // The start lies 10 ms ahead on the same clock the overlay is given; with two different clocks
    // the flight would begin at an arbitrary point.
    CrushTimeline timeline(geometry, services.mediaTime() + 0.01);
    overlay->play(CrushStage(std::move(timeline), screen->devicePixelRatio(), picture), services.mediaTime);

    // The completion is not tied to the overlay: it runs once at fade even if the overlay
    // was closed early.
    services.schedule(geometry.land, services.landingFeedback);
    services.schedule(geometry.fade, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
    // The overlay stays 50 ms past the timeline's total. The guarded pointer reads null if the
    // window was destroyed earlier, and the step then does nothing.
    services.schedule(geometry.total + 0.05, [overlay] {
        if (overlay)
            overlay->dismiss();
    });
}
