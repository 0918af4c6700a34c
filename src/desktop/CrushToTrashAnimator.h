#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>

class QScreen;

// The one visual of finishing a note: the note's card crumples into a paper ball that flies
// along an arc into the Trash, on an input-transparent overlay over the whole screen.
// Never reads or changes the note; callers hide their own card or window and apply the
// crush in the completion.
class CrushToTrashAnimator {
public:
    CrushToTrashAnimator() = delete;

    // What a crush needs of the desktop. Tests install their own; an empty member falls
    // back to the real one, but for the landing's feedback, which the shell installs.
    struct Services {
        // Translucent windows are composited; without it the flight cannot be seen.
        std::function<bool()> compositorActive;
        // The screens in the system's order, and the screen of the active window (else the
        // primary one).
        std::function<QList<QScreen *>()> screens;
        std::function<QScreen *()> mainScreen;
        // The Trash icon's frame in up space (origin bottom-left of the primary screen).
        std::function<QRectF(QScreen *)> trashFrame;
        // Monotonic seconds that drive the overlay's frames.
        std::function<double()> mediaTime;
        // Runs `step` on the main thread after `seconds`.
        std::function<void(double seconds, std::function<void()> step)> schedule;
        // The landing: a level-change haptic tap, then the system sound "Pop".
        std::function<void()> landingFeedback;
    };

    // `from` in up space (points, origin bottom-left of the primary screen, y upwards).
    // The completion runs exactly once: before play returns when reduceMotion is set, the
    // rectangle is 1 point or less wide or high, there is no screen, or nothing composites
    // the overlay; otherwise when the ball has vanished into the Trash (at fade).
    // `picture`, when given, is what stood in `from` (a desktop note's window as drawn): the
    // card that crumples is that picture instead of a plain card of the paper colour.
    static void play(const QRectF &from, const QColor &paperColor, bool reduceMotion, std::function<void()> completion,
                     const QImage &picture = {});

    static void setServices(Services services);
    static void resetServices();

    // The screen a crush plays on: the first frame that holds `centre` (mouse-in-rect rule),
    // else `mainIndex`, else the first; -1 without frames. Frames in up space.
    static int chosenScreenIndex(const QPointF &centre, const QList<QRectF> &frames, int mainIndex);
};
